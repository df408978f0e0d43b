/*
 * Watches a phone's change log and tells registered listeners of changes to one kind of item, or
 * of a lost link. Registering starts a watcher, which calls report(); that reads the changes after
 * the last known position and sends a notice for each that matters. The reader is shared with the
 * watcher's callback, so it can outlast the notifier.
 */
#include "virtualphone/mirelda/notifier.h"

#include "phone/api/conversions.h"
#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/listenerlist.h"

namespace virtualphone {

using namespace phone;

/// What the thread works with; it outlives a handle that a listener closes.
class Notifier::LogReader
{
public:
    LogReader(std::shared_ptr<PhoneLink> link, Kind kind)
        : m_link(std::move(link))
        , m_kind(kind)
    {}

    ListenerList<ICANotify*> listeners;

    /// Passes over all that has happened until now.
    void skipToPresent()
    {
        // The store is first made here, which is why a registration must come through this before
        // the watcher exists: report() uses the store without testing for it.
        const std::lock_guard lock(m_mutex);
        if (!m_store)
            m_store.emplace(m_link->serial());
        m_position = m_store->reading([&] { return m_store->lastChangePosition(); }).valueOr(0);
    }

    void report()
    {
        // A lost link is told once, and the log is no longer read while it is lost.
        if (m_link->isLost()) {
            if (!std::exchange(m_hasReportedLoss, true))
                tell(CA_REASON_CONNECTION_LOST, nullptr);
            return;
        }
        for (const LoggedChange& change : newChanges()) {
            // Changes of other kinds move the position too, or they would look like gaps. From
            // position 5, a change at 8 means that 6 and 7 are gone from the log.
            const qint64 previous = advanceTo(change.position);
            if (change.position > previous + 1)
                tell(CA_REASON_ITEM_UPDATED,
                     nullptr); // the log has forgotten some: read it all again
            // The lock was free since the changes were read, so skipToPresent() may have moved
            // past this one; it is then old and goes untold.
            if (change.position > previous && change.place.kind == m_kind)
                tellOf(change);
        }
    }

private:
    std::vector<LoggedChange> newChanges()
    {
        const std::lock_guard lock(m_mutex);
        return m_store->reading([&] { return m_store->changesAfter(m_position); }).valueOr({});
    }

    /// Answers the position before.
    qint64 advanceTo(qint64 position)
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_position, std::max(m_position, position));
    }

    void tellOf(const LoggedChange& change)
    {
        // Every notice names the item, so that a listener reads just that one.
        CA_ITEM_ID id{.folderId = change.place.folderId, .status = change.place.status};
        // Held in a local, so that the bytes last until the listeners have returned.
        const QByteArray uid = m_store->uidOf(change.place.number);
        id.temporaryId = std::uint32_t(change.place.number);
        id.uidLength = std::uint32_t(uid.size());
        id.uid = bytesOf(uid);
        tell(change.reason, &id);
    }

    void tell(std::uint32_t reason, const CA_ITEM_ID* id)
    {
        listeners.notify([&](ICANotify* listener) { listener->OnCANotify(reason, 0, id); });
    }

    const std::shared_ptr<PhoneLink> m_link;
    const Kind m_kind;
    std::mutex m_mutex;
    std::optional<ItemStore> m_store;
    qint64 m_position = 0;
    bool m_hasReportedLoss = false;
};

Notifier::Notifier(std::shared_ptr<PhoneLink> link, Kind kind)
    : m_reader(std::make_shared<LogReader>(std::move(link), kind))
{}

Notifier::~Notifier()
{
    stop();
}

Code Notifier::apply(std::uint32_t action, ICANotify* listener)
{
    if (action != kRegister)
        return m_reader->listeners.apply(action, listener);

    const std::lock_guard lock(m_mutex);
    // Skips just when nobody listens yet; with others registered, it would swallow changes they
    // have not been told of.
    if (m_reader->listeners.isEmpty())
        m_reader->skipToPresent();
    const Code code = m_reader->listeners.apply(action, listener);
    if (!m_watcher)
        m_watcher = std::make_unique<ChangeWatcher>([reader = m_reader] { reader->report(); });
    return code;
}

void Notifier::stop()
{
    m_reader->listeners.clear();
    std::unique_lock lock(m_mutex);
    // Taken out under the lock but destroyed after the unlock, so that its end does not hold up a
    // thread that wants m_mutex in apply(). A second stop(), as from the destructor after a close,
    // finds no watcher and does no harm.
    const std::unique_ptr<ChangeWatcher> watcher = std::move(m_watcher);
    lock.unlock();
}

} // namespace virtualphone
