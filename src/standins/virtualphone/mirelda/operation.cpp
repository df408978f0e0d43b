/*
 * Collects the changes made on an operation handle and carries them out at a commit. The caller
 * first empties the queue with takeQueue and then passes what it got to commit, which does not
 * look at the queue itself. The commit first goes through a transfer stage that reports progress
 * and can be cancelled, and then applies the changes in one transaction.
 */
#include "virtualphone/mirelda/operation.h"

namespace virtualphone {

using namespace phone;

Operation::Operation(std::shared_ptr<ContentSession> session)
    : m_session(std::move(session))
    , m_ticket(m_session->link().serial(), "operation")
{}

void Operation::queue(Change change)
{
    const std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(change));
}

std::vector<Operation::Change> Operation::takeQueue()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_queue, {});
}

Result<std::vector<Operation::Outcome>> Operation::commit(const std::vector<Change>& changes)
{
    std::vector<Outcome> outcomes;
    if (changes.empty())
        return outcomes;
    if (const Code code = transfer(changes.size()); failed(code))
        return code;

    const std::vector<ItemFault> faults = m_session->link().takeItemFaults();
    const PhoneLink::State phone = m_session->link().state();
    const Code code = m_session->transact([&](ItemStore& store) {
        Editor editor(store, *phone);
        for (const Change& change : changes) {
            // Each turn adds one outcome, so the size is the index of this change: the third asks
            // for index 2. A change that meets a fault is not applied.
            const Code fault = itemFaultAt(faults, outcomes.size());
            const Result<ItemPlace> place = fault != SARV_OK ? fault : change.apply(editor);
            outcomes.push_back(place ? Outcome{*place} : Outcome{change.target, place.error()});
        }
        return SARV_OK;
    });
    if (failed(code))
        return code;
    // The answer is ignored, since the transaction is over and nothing is left to cancel.
    reportProgress(changes.size(), changes.size());
    return outcomes;
}

/// The part of a commit that takes a phone's time. It comes before the transaction, so that a
/// listener may block or call back in without holding up the store.
Code Operation::transfer(std::size_t count)
{
    for (std::size_t done = 0; done < count; ++done) {
        if (!reportProgress(done, count))
            return ESARV_CANCELLED;
        if (const Code code = m_session->proceed("CACommitOperations"); failed(code))
            return code;
    }
    return SARV_OK;
}

bool Operation::reportProgress(std::size_t done, std::size_t total)
{
    // Goes from true to false and not back, so a listener that answers 0 cannot undo another's
    // cancel.
    bool goesOn = true;
    m_listeners.notify([&](ICAOperationNotify* listener) {
        // commit returns early without changes, so total is not 0 here. 1 of 3 gives 33.
        const auto percent = std::uint32_t(done * 100 / total);
        if (listener->OnCAOperationNotify(0, std::uint32_t(done), std::uint32_t(total), percent, 0)
            != 0)
            goesOn = false;
    });
    return goesOn;
}

} // namespace virtualphone
