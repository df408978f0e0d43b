#include "platform/threads/callonthread.h"

#include "platform/threads/threadport.h"

#include <QObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace platform {
namespace {

/// How often a waiting caller looks whether the thread it waits for has ended meanwhile.
constexpr Timeout kLookForEnd{100};

/// The threads whose calls this thread is running, the innermost last.
thread_local std::vector<std::thread::id> t_callers;

/// Notes for as long as it lives that this thread runs a call of `caller`.
class ServedCall
{
public:
    explicit ServedCall(std::thread::id caller) { t_callers.push_back(caller); }
    ~ServedCall() { t_callers.pop_back(); }

    ServedCall(const ServedCall&) = delete;
    ServedCall& operator=(const ServedCall&) = delete;
};

/// Waits until the call is `done`, running the calls that reach this thread meanwhile.
void waitServing(const std::atomic<bool>& done, QThread* target, ThreadPort& targetPort,
                 ThreadPort& ownPort)
{
    while (!done) {
        if (!ownPort.callArrived().wait(kLookForEnd)) {
            if (target->isFinished())
                targetPort.close();
            continue;
        }
        ownPort.serveCalls();
    }
}

bool callOnOtherThread(QThread* thread, const std::function<void()>& function)
{
    const std::shared_ptr<ThreadPort> targetPort = ThreadPort::of(thread);
    const std::shared_ptr<ThreadPort> ownPort = ThreadPort::current();
    if (!targetPort || !ownPort)
        return false;

    std::atomic<bool> done = false;
    auto call = std::make_shared<PendingCall>();
    call->function = [function, caller = std::this_thread::get_id()] {
        const ServedCall serving(caller);
        function();
    };
    call->finished = [&done, ownPort](PendingCall&) {
        done = true;
        ownPort->callArrived().set();
    };
    if (!targetPort->call(call))
        return false;

    waitServing(done, thread, *targetPort, *ownPort);
    if (call->state != PendingCall::State::Ran)
        return false;
    if (call->error)
        std::rethrow_exception(call->error);
    return true;
}

} // namespace

bool callOnThread(QThread* thread, const std::function<void()>& function)
{
    if (!thread)
        return false;
    if (thread == QThread::currentThread()) {
        function();
        return true;
    }
    return callOnOtherThread(thread, function);
}

bool callOnThread(const QObject* context, const std::function<void()>& function)
{
    return context && callOnThread(context->thread(), function);
}

bool postCallToThread(QThread* thread, std::function<void()> function)
{
    if (!thread)
        return false;
    if (thread == QThread::currentThread()) {
        function();
        return true;
    }
    const std::shared_ptr<ThreadPort> port = ThreadPort::of(thread);
    if (!port)
        return false;
    auto call = std::make_shared<PendingCall>();
    call->function = [function = std::move(function), caller = std::this_thread::get_id()] {
        const ServedCall serving(caller);
        function();
    };
    call->unwaited = true;
    return port->call(std::move(call));
}

bool isServingCallOf(std::thread::id caller)
{
    return std::ranges::find(t_callers, caller) != t_callers.end();
}

} // namespace platform
