#include "platform/threads/pumpingwait.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/heldmessages.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>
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

/// Waits for the event on a thread of its own, since the nested loop cannot see it.
class EventWatch
{
public:
    EventWatch(Event& event, QEventLoop& loop)
        : m_thread([this, &event, &loop](std::stop_token stop) {
            if (event.wait(kForever, stop)) {
                m_seen = true;
                quitSoon(loop);
            }
        })
    {}

    /// Also when the wait ended otherwise: the watch may have taken the event meanwhile.
    bool seen()
    {
        m_thread.request_stop();
        m_thread.join();
        return m_seen;
    }

private:
    std::atomic<bool> m_seen = false;
    std::jthread m_thread;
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
