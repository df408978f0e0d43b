#include "syncmodel/progress/progressonthread.h"

#include "platform/threads/callonthread.h"

#include <QThread>

namespace syncmodel {

namespace {

/// The members whose answer no caller reads: they report, and ask nothing.
bool answersNothing(ProgressMember member)
{
    switch (member) {
    case ProgressMember::Clear:
    case ProgressMember::SetSynchText:
    case ProgressMember::SetAppText:
    case ProgressMember::SetRange:
    case ProgressMember::SetValue:
    case ProgressMember::Log:
    case ProgressMember::SetMaxStages:
    case ProgressMember::SetStage:
    case ProgressMember::LogEx:
    case ProgressMember::SetStageState:
    case ProgressMember::SetStageText:
    case ProgressMember::SetStageRange:
    case ProgressMember::SetStageValue:
    case ProgressMember::SetStageComplete:
    case ProgressMember::SetFriendlyName:
        return true;
    default:
        return false;
    }
}

} // namespace

platform::ComponentPtr<IProgress3> CProgressOnThread::Marshal(IProgress3* sink, Delivery delivery)
{
    if (!sink)
        return {};
    return platform::ComponentPtr<IProgress3>(
        new CProgressOnThread(sink, QThread::currentThread(), delivery));
}

CProgressOnThread::CProgressOnThread(IProgress3* sink, QThread* thread, Delivery delivery)
    : m_sink(sink)
    , m_thread(thread)
    , m_delivery(delivery)
{}

CProgressOnThread::~CProgressOnThread()
{
    platform::ComponentPtr<IProgress3> sink = std::move(m_sink);
    if (QThread::currentThread() != m_thread)
        platform::callOnThread(m_thread, [&] { sink = {}; });
}

platform::Variant CProgressOnThread::Relay(ProgressMember member,
                                           const QList<platform::Variant>& arguments)
{
    throwPostedFailure();
    if (m_delivery == Delivery::Posted && answersNothing(member)) {
        // The sink is held by the call, which may run after the last reference here has gone.
        platform::postCallToThread(m_thread,
                                   [sink = m_sink, member, arguments, failure = m_postedFailure] {
                                       try {
                                           RelayTo(sink.get(), member, arguments);
                                       } catch (...) {
                                           failure->keep(std::current_exception());
                                       }
                                   });
        return {};
    }
    platform::Variant result;
    IProgress3* sink = m_sink.get();
    platform::callOnThread(m_thread, [&] { result = RelayTo(sink, member, arguments); });
    // The calls posted before this one have run by now.
    throwPostedFailure();
    return result;
}

void CProgressOnThread::WaitForPosted(IProgress3* sink)
{
    auto* marshalled = dynamic_cast<CProgressOnThread*>(sink);
    if (!marshalled || marshalled->m_delivery != Delivery::Posted)
        return;
    // Runs after every call posted before it; nothing to wait for once the thread has ended.
    platform::callOnThread(marshalled->m_thread, [] {});
    marshalled->throwPostedFailure();
}

/// A sink that failed in a call that was posted fails the next call made after it, as it would
/// have failed that call itself had it waited.
void CProgressOnThread::throwPostedFailure()
{
    if (std::exception_ptr failure = m_postedFailure->take())
        std::rethrow_exception(failure);
}

void CProgressOnThread::PostedFailure::keep(std::exception_ptr failure)
{
    const std::lock_guard lock(m_mutex);
    if (!m_failure)
        m_failure = std::move(failure);
}

std::exception_ptr CProgressOnThread::PostedFailure::take()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_failure, nullptr);
}

bool CProgressOnThread::Aborted()
{
    // Nobody is left to follow the run once the sink's thread has ended.
    const platform::Variant answer = Relay(ProgressMember::Aborted, {});
    return answer.isEmpty() || answer.toBool();
}

} // namespace syncmodel
