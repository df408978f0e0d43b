#include "platform/threads/pumpingwait.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/heldmessages.h"

#include <QEventLoop>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

/// One waitPumping() of a thread, and the messages that it holds back.
struct WaitFrame
{
    const Deferral* deferral;
    std::vector<std::unique_ptr<MessageEvent>> held;
};

/// The waits of this thread, the innermost last.
thread_local std::vector<WaitFrame*> t_frames;

/// Registers a frame for as long as it lives, and posts what it held when it goes.
class FrameScope
{
public:
    explicit FrameScope(const Deferral& deferral)
        : m_frame{deferral ? &deferral : nullptr, {}}
    {
        t_frames.push_back(&m_frame);
    }

    ~FrameScope()
    {
        t_frames.pop_back();
        for (const auto& message : m_frame.held)
            postMessage(message->receiver(), message->message(), message->wParam(),
                        message->lParam());
    }

    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    WaitFrame m_frame;
};

/// Ends `loop` from any thread; it must outlive the calls.
void quitSoon(QEventLoop& loop)
{
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
}

/// A thread that waits for one event at a time on behalf of the pumping waits of one thread, since
/// the nested loop cannot see the event. Each depth of nested waits keeps its own for the life of
/// the waiting thread, so that a wait starts no thread.
class EventWatcher
{
public:
    EventWatcher()
        : m_thread([this](std::stop_token end) { serve(end); })
    {}

    /// Also while a watch goes on: a thread may end its process from inside a wait, and the
    /// watcher must not hold the process's exit up waiting for an event that no one will set.
    ~EventWatcher()
    {
        {
            const std::lock_guard guard(m_lock);
            m_cancel.request_stop();
        }
        m_thread.request_stop();
        m_thread.join();
    }

    EventWatcher(const EventWatcher&) = delete;
    EventWatcher& operator=(const EventWatcher&) = delete;

    /// Ends `loop` once `event` is taken; both must outlive the next finish().
    void start(Event& event, QEventLoop& loop)
    {
        const std::lock_guard guard(m_lock);
        m_event = &event;
        m_loop = &loop;
        m_cancel = std::stop_source();
        m_done = false;
        m_changed.notify_all();
    }

    /// Stops the watch and tells whether it took the event, also when the wait ended otherwise.
    bool finish()
    {
        std::unique_lock lock(m_lock);
        m_cancel.request_stop();
        m_changed.wait(lock, [this] { return m_done; });
        return m_seen;
    }

private:
    void serve(std::stop_token end)
    {
        std::unique_lock lock(m_lock);
        while (m_changed.wait(lock, end, [this] { return m_event != nullptr; })) {
            Event& event = *std::exchange(m_event, nullptr);
            QEventLoop& loop = *m_loop;
            const std::stop_token cancel = m_cancel.get_token();

            lock.unlock();
            const bool seen = event.wait(kForever, cancel);
            if (seen)
                quitSoon(loop);
            lock.lock();

            m_seen = seen;
            m_done = true;
            m_changed.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable_any m_changed;
    Event* m_event = nullptr;
    QEventLoop* m_loop = nullptr;
    std::stop_source m_cancel;
    bool m_done = true;
    bool m_seen = false;
    std::jthread m_thread;
};

/// The watchers of this thread's waits, the outermost first.
thread_local std::vector<std::unique_ptr<EventWatcher>> t_watchers;
thread_local std::size_t t_watchDepth = 0;

/// Lends the watcher of the current depth to one wait.
class EventWatch
{
public:
    EventWatch(Event& event, QEventLoop& loop)
        : m_watcher(watcherOfDepth(t_watchDepth++))
    {
        m_watcher.start(event, loop);
    }

    ~EventWatch()
    {
        if (!m_finished)
            m_watcher.finish();
        --t_watchDepth;
    }

    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    bool seen()
    {
        m_finished = true;
        return m_watcher.finish();
    }

private:
    static EventWatcher& watcherOfDepth(std::size_t depth)
    {
        if (depth == t_watchers.size())
            t_watchers.push_back(std::make_unique<EventWatcher>());
        return *t_watchers[depth];
    }

    EventWatcher& m_watcher;
    bool m_finished = false;
};

bool pumpUntilSeen(Event& event, Timeout timeout, std::stop_token stop)
{
    QEventLoop loop;
    QTimer timer;
    if (timeout != kForever) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeout);
    }

    EventWatch watch(event, loop);
    {
        const std::stop_callback onStop(stop, [&loop] { quitSoon(loop); });
        if (!stop.stop_requested())
            loop.exec();
    }
    return watch.seen();
}

} // namespace

bool holdBackInPumpingWait(const MessageEvent& message)
{
    for (auto frame = t_frames.rbegin(); frame != t_frames.rend(); ++frame) {
        if ((*frame)->deferral && (*(*frame)->deferral)(message)) {
            (*frame)->held.emplace_back(message.clone());
            return true;
        }
    }
    return false;
}

bool waitPumping(Event& event, Timeout timeout, std::stop_token stop, const Deferral& deferral)
{
    if (event.wait(Timeout::zero()))
        return true;
    if (stop.stop_requested())
        return false;

    const FrameScope frame(deferral);
    return pumpUntilSeen(event, timeout, std::move(stop));
}

} // namespace platform
