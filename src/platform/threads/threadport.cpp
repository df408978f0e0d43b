#include "platform/threads/threadport.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>

#include <unordered_map>
#include <utility>

namespace platform {
namespace {

const QEvent::Type kServeCalls = QEvent::Type(QEvent::registerEventType());
/// How long an unwaited call may wait for the round that serves it while calls keep coming: a
/// thread that reports every item it carries wakes its receiver a hundred times a second, not
/// thousands, and what it reports is shown no later than a person would see.
constexpr int kRoundMilliseconds = 10;
const QEvent::Type kRunTask = QEvent::Type(QEvent::registerEventType());

class TaskEvent : public QEvent
{
public:
    explicit TaskEvent(std::function<void()> task)
        : QEvent(kRunTask)
        , task(std::move(task))
    {}

    std::function<void()> task;
};

void finish(PendingCall& call, PendingCall::State state)
{
    call.state = state;
    if (call.finished)
        call.finished(call);
}

} // namespace

/// The ports of all threads that have had one, closed when their thread finishes. Never destroyed,
/// so that threads that still run while the process exits find it.
class ThreadPorts
{
public:
    static ThreadPorts& instance()
    {
        static auto* ports = new ThreadPorts;
        return *ports;
    }

    std::shared_ptr<ThreadPort> of(QThread* thread)
    {
        std::lock_guard guard(m_lock);
        if (const auto found = m_ports.find(thread); found != m_ports.end())
            return found->second->isClosed() ? nullptr : found->second;
        if (thread->isFinished())
            return nullptr;

        std::shared_ptr<ThreadPort> port(new ThreadPort);
        port->moveToThread(thread);
        watch(thread, port);
        m_ports.emplace(thread, port);
        return port;
    }

private:
    void watch(QThread* thread, const std::shared_ptr<ThreadPort>& port)
    {
        const std::weak_ptr<ThreadPort> watched = port;
        QObject::connect(
            thread, &QThread::finished, thread,
            [watched] {
                if (const auto port = watched.lock())
                    port->close();
            },
            Qt::DirectConnection);
        QObject::connect(
            thread, &QObject::destroyed, thread,
            [this, thread] {
                std::lock_guard guard(m_lock);
                if (const auto found = m_ports.find(thread); found != m_ports.end()) {
                    found->second->close();
                    m_ports.erase(found);
                }
            },
            Qt::DirectConnection);
        // The signal may have gone out before the connection was made.
        if (thread->isFinished())
            port->close();
    }

    std::mutex m_lock;
    std::unordered_map<QThread*, std::shared_ptr<ThreadPort>> m_ports;
};

std::shared_ptr<ThreadPort> ThreadPort::of(QThread* thread)
{
    return thread ? ThreadPorts::instance().of(thread) : nullptr;
}

std::shared_ptr<ThreadPort> ThreadPort::current()
{
    return of(QThread::currentThread());
}

bool ThreadPort::call(std::shared_ptr<PendingCall> call)
{
    bool wake = false;
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return false;
        // One event serves every call waiting when it comes, and the rounds serve unwaited calls
        // that come after it: a thread that posts many calls does not wake the port's for each.
        wake = !m_servingPosted && (!call->unwaited || !m_inRounds);
        m_servingPosted = m_servingPosted || wake;
        m_calls.push_back(std::move(call));
    }
    m_callArrived.set();
    if (wake)
        QCoreApplication::postEvent(this, new QEvent(kServeCalls));
    return true;
}

bool ThreadPort::post(std::function<void()> task)
{
    if (isClosed())
        return false;
    QCoreApplication::postEvent(this, new TaskEvent(std::move(task)));
    return true;
}

void ThreadPort::serveCalls()
{
    for (;;) {
        std::shared_ptr<PendingCall> call;
        {
            std::lock_guard guard(m_lock);
            if (m_calls.empty())
                return;
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        try {
            call->function();
        } catch (...) {
            call->error = std::current_exception();
        }
        finish(*call, PendingCall::State::Ran);
    }
}

void ThreadPort::close()
{
    std::deque<std::shared_ptr<PendingCall>> refused;
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
        refused.swap(m_calls);
    }
    for (const auto& call : refused)
        finish(*call, PendingCall::State::Refused);
}

bool ThreadPort::isClosed() const
{
    std::lock_guard guard(m_lock);
    return m_closed;
}

bool ThreadPort::event(QEvent* event)
{
    if (event->type() == kServeCalls) {
        {
            std::lock_guard guard(m_lock);
            m_servingPosted = false;
        }
        serveCalls();
        startRounds();
        return true;
    }
    if (event->type() == kRunTask) {
        static_cast<TaskEvent*>(event)->task();
        return true;
    }
    return QObject::event(event);
}

void ThreadPort::startRounds()
{
    std::lock_guard guard(m_lock);
    if (m_inRounds || m_closed)
        return;
    m_roundTimer = startTimer(kRoundMilliseconds);
    m_inRounds = m_roundTimer != 0;
}

void ThreadPort::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_roundTimer)
        return QObject::timerEvent(event);
    {
        // Decided under the lock with the calls: one that comes once the rounds stop wakes the
        // thread itself.
        std::lock_guard guard(m_lock);
        if (m_calls.empty()) {
            killTimer(std::exchange(m_roundTimer, 0));
            m_inRounds = false;
            return;
        }
    }
    serveCalls();
}

} // namespace platform
