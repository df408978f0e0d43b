#include "platform/threads/threadport.h"

#include <QCoreApplication>
#include <QThread>

#include <unordered_map>

namespace platform {
namespace {

const QEvent::Type kServeCalls = QEvent::Type(QEvent::registerEventType());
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
    bool first = false;
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return false;
        first = m_calls.empty();
        m_calls.push_back(std::move(call));
    }
    m_callArrived.set();
    // One event serves every call waiting when it comes: a call that finds others waiting is
    // served with them, so that a thread that posts many calls does not post an event for each.
    if (first)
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
        serveCalls();
        return true;
    }
    if (event->type() == kRunTask) {
        static_cast<TaskEvent*>(event)->task();
        return true;
    }
    return QObject::event(event);
}

} // namespace platform
