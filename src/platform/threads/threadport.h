#pragma once

#include "platform/event.h"

#include <QObject>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace platform {

/// One call of callOnThread(), or a send from another process, waiting for its thread.
struct PendingCall
{
    enum class State { Waiting, Ran, Refused };

    std::function<void()> function;
    /// Runs once the call has run, on its thread, or was refused; may be empty.
    std::function<void(PendingCall&)> finished;
    std::exception_ptr error;
    State state = State::Waiting;
};

/// What reaches one thread from others: calls, which it runs in any of its event loops and while
/// it waits for a call of its own, and tasks, which it runs in its event loops only.
class ThreadPort : public QObject
{
public:
    /// The port of a running thread; null once the thread has ended.
    static std::shared_ptr<ThreadPort> of(QThread* thread);
    static std::shared_ptr<ThreadPort> current();

    /// False when the thread has ended; the call is then refused, and nothing runs.
    bool call(std::shared_ptr<PendingCall> call);
    /// Runs `task` from the thread's event loop. False when the thread has ended.
    bool post(std::function<void()> task);

    /// Runs the calls that have arrived. On the port's thread only.
    void serveCalls();
    /// Set whenever a call arrives.
    Event& callArrived() { return m_callArrived; }

    /// Refuses every call, those waiting and those to come.
    void close();
    bool isClosed() const;

    bool event(QEvent* event) override;

private:
    ThreadPort() = default;
    friend class ThreadPorts;

    mutable std::mutex m_lock;
    std::deque<std::shared_ptr<PendingCall>> m_calls;
    bool m_closed = false;
    Event m_callArrived{Reset::Automatic};
};

} // namespace platform
