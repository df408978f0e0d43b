#include "virtualphone/sarvel/syncagent.h"

#include "virtualphone/core/heap.h"

#include <condition_variable>

namespace virtualphone {
namespace {

using namespace phone;
using namespace std::chrono;

constexpr milliseconds kNotifyInterval{kNotifyIntervalMilliseconds};
/// How often a waiting get looks whether the phone is still there.
constexpr milliseconds kLookAgain{100};

/// Calls the notify callback at its interval until stopped, and stops `call` when it refuses.
class Notifier
{
public:
    Notifier(SANotifyCallback callback, std::uint32_t parameter, std::stop_source call)
    {
        if (!callback)
            return;
        m_thread = std::jthread([=, this](std::stop_token own) mutable {
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            while (!own.stop_requested()) {
                wake.wait_for(lock, own, kNotifyInterval, [] { return false; });
                if (own.stop_requested())
                    break;
                lock.unlock();
                const Code answer = callback(kNotifyWaiting, parameter, 0, 0);
                lock.lock();
                if (answer == ESARV_CANCELLED)
                    call.request_stop();
            }
        });
    }

private:
    std::jthread m_thread;
};

/// The changes of the server that the session's phone took so far.
int changesTaken(const syncml::ClientSession& session)
{
    int taken = 0;
    for (const syncml::StoreReport& store : session.report())
        taken += store.received;
    return taken;
}

} // namespace

SyncAgent::SyncAgent(std::shared_ptr<PhoneLink> link)
    : m_link(std::move(link))
{}

Code SyncAgent::setNotify(std::uint32_t action, SANotifyCallback callback)
{
    if (action != kAgentRegister && action != kAgentUnregister)
        return ESARV_INVALID_PARAMETER;
    if (action == kAgentRegister && !callback)
        return ESARV_INVALID_POINTER;
    const std::lock_guard lock(m_mutex);
    m_notify = action == kAgentRegister ? callback : nullptr;
    return SARV_OK;
}

Code SyncAgent::put(QByteArrayView package, std::uint32_t)
{
    const std::lock_guard call(m_callMutex);
    return block(kNotifyParameterPut, [&](std::stop_token stop) {
        const Code code = m_link->enter("SARVSAPutPackage", stop);
        if (failed(code))
            return code;
        bool changedItems = false;
        const Code taken = takePackage(package, changedItems);
        // A slow phone holds a package that changed its items as long again once they are
        // stored, so that a test that counts them sees them stored while the session goes on.
        // The package is taken whatever becomes of that wait.
        if (changedItems)
            m_link->proceed("SARVSAPutPackage", stop);
        return taken;
    });
}

Code SyncAgent::get(std::uint32_t* length, std::uint8_t** package, std::uint32_t timeout)
{
    if (!length || !package)
        return ESARV_INVALID_POINTER;
    *length = 0;
    *package = nullptr;
    const std::lock_guard call(m_callMutex);
    QByteArray reply;
    const Code code = block(kNotifyParameterGet, [&](std::stop_token stop) {
        const Code entered = m_link->enter("SARVSAGetPackage", stop);
        return failed(entered) ? entered : waitForReply(stop, seconds(timeout), reply);
    });
    if (failed(code))
        return code;
    *package = static_cast<std::uint8_t*>(heap::tryAllocate(std::size_t(reply.size()) + 1));
    if (!*package)
        return ESARV_NOT_ENOUGH_MEMORY;
    std::memcpy(*package, reply.constData(), std::size_t(reply.size()));
    *length = std::uint32_t(reply.size());
    return SARV_OK;
}

Code SyncAgent::cancel()
{
    const std::lock_guard lock(m_mutex);
    for (std::stop_source* call : m_blocking)
        call->request_stop();
    m_changed.notify_all();
    return SARV_OK;
}

void SyncAgent::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_isClosed = true;
    }
    cancel();
    // A call under way holds the call lock until it has seen the close.
    const std::lock_guard call(m_callMutex);
}

Code SyncAgent::block(std::uint32_t parameter, const Work& work)
{
    std::stop_source stop;
    SANotifyCallback notify = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (m_isClosed)
            return ESARV_INVALID_HANDLE;
        m_blocking.insert(&stop);
        notify = m_notify;
    }
    Code code = SARV_OK;
    {
        const Notifier notifier(notify, parameter, stop);
        code = work(stop.get_token());
    }
    const std::lock_guard lock(m_mutex);
    m_blocking.erase(&stop);
    return code;
}

Code SyncAgent::takePackage(QByteArrayView package, bool& changedItems)
{
    if (!m_session || m_session->hasEnded()) {
        const PhoneLink::State state = m_link->state();
        m_session =
            std::make_unique<syncml::ClientSession>(*state, syncml::ClientSettings::of(*state));
        const std::lock_guard lock(m_mutex);
        m_replies.clear();
        m_failure = SARV_OK;
    }
    const bool isFirst = m_session->sentMessages() == 0;
    const int takenBefore = changesTaken(*m_session);
    const syncml::ClientSession::Reply reply =
        isFirst ? m_session->startAlerted(package) : m_session->receive(package);
    changedItems = changesTaken(*m_session) > takenBefore;

    const std::lock_guard lock(m_mutex);
    if (!reply) {
        m_failure = reply.error();
        m_changed.notify_all();
        return reply.error();
    }
    if (*reply)
        m_replies.push_back(**reply);
    m_changed.notify_all();
    return SARV_OK;
}

Code SyncAgent::waitForReply(std::stop_token stop, std::chrono::seconds timeout, QByteArray& reply)
{
    const auto deadline = steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    while (m_replies.empty()) {
        if (m_isClosed || stop.stop_requested())
            return ESARV_CANCELLED;
        if (failed(m_failure))
            return m_failure;
        if (m_link->isLost())
            return ESARV_CONNECTION_LOST;
        if (steady_clock::now() >= deadline)
            return ESARV_FAILED_TIMEOUT;
        m_changed.wait_for(lock, kLookAgain);
    }
    reply = std::move(m_replies.front());
    m_replies.pop_front();
    return SARV_OK;
}

} // namespace virtualphone
