#include "phone/binder/apiwatcherthread.h"

#include "platform/event.h"

#include <QString>

namespace phone::binder {
namespace {

constexpr std::chrono::seconds kPatience{1};
/// Catches a signal that came and went just before a wait began.
constexpr std::chrono::seconds kLookAgain{2};

class WatchedEvent
{
public:
    WatchedEvent(QStringView name, std::function<void()> handler)
        : m_event(name.toString())
        , m_seen(m_event.generation())
        , m_handler(std::move(handler))
    {}

    platform::Event* event() { return &m_event; }

    /// Whether there was a signal.
    bool handle()
    {
        const std::uint32_t now = m_event.generation();
        const bool signalled = std::exchange(m_seen, now) != now;
        if (signalled)
            m_handler();
        m_event.reset();
        return signalled;
    }

private:
    platform::NamedEvent m_event;
    std::uint32_t m_seen;
    std::function<void()> m_handler;
};

void watch(WatchedEvent& unload, WatchedEvent& reload, const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        if (!unload.handle() && !reload.handle())
            platform::Event::waitForAny({unload.event(), reload.event()}, kLookAgain, stop);
    }
}

} // namespace

ApiWatcherThread::ApiWatcherThread(std::function<void()> unload, std::function<void()> reload)
{
    std::packaged_task<void(std::stop_token)> task(
        [unloading = std::make_unique<WatchedEvent>(kUnloadEvent, std::move(unload)),
         reloading = std::make_unique<WatchedEvent>(kReloadEvent, std::move(reload))](
            const std::stop_token& stop) { watch(*unloading, *reloading, stop); });
    m_ended = task.get_future();
    m_thread = std::jthread(std::move(task));
}

ApiWatcherThread::~ApiWatcherThread()
{
    m_thread.request_stop();
    if (m_ended.wait_for(kPatience) != std::future_status::ready)
        m_thread.detach();
}

} // namespace phone::binder
