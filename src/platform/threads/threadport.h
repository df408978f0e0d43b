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
    /// Nobody waits for it: while calls keep arriving, it may be served with the next round of
    /// them, up to a round later, where each other call wakes the thread at once.
    bool unwaited = false;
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

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    ThreadPort() = default;
    friend class ThreadPorts;

    /// Serves the calls of a stream in rounds from now on, until a round finds none.
    void startRounds();

    mutable std::mutex m_lock;
    std::deque<std::shared_ptr<PendingCall>> m_calls;
    bool m_closed = false;
    /// An event that serves the calls is on its way to the thread.
    bool m_servingPosted = false;
    /// The thread serves the calls in rounds, by its timer: an unwaited call need not wake it.
    bool m_inRounds = false;
    int m_roundTimer = 0;
    Event m_callArrived{Reset::Automatic};
};

} // namespace platform
