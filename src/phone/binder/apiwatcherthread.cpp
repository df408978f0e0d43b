#include "phone/binder/apiwatcherthread.h"

#include "platform/event.h"

#include <QString>

namespace phone::binder {
namespace {

class WatchedEvent
{
public:
    WatchedEvent(QStringView name, std::function<void()> handler)
        : m_event(name.toString())
        , m_seen(m_event.generation())
        , m_handler(std::move(handler))
    {}

    const platform::Event* event() const { return &m_event; }
    /// The generation of the last signal handled.
    std::uint32_t seen() const { return m_seen; }

    /// Whether there was a signal. One that comes while this looks stays for the next look.
    bool handle()
    {
        const std::uint32_t now = m_event.generation();
        const bool signalled = std::exchange(m_seen, now) != now;
        if (signalled)
            m_handler();
        m_event.resetUnlessSetSince(now);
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
        // A signal since the last look wakes the wait, even one that was reset at once.
        if (!unload.handle() && !reload.handle())
            platform::Event::waitForAnyNewGeneration({unload.event(), reload.event()},
                                                     {unload.seen(), reload.seen()},
                                                     platform::kForever, stop);
    }
}

} // namespace

ApiWatcherThread::ApiWatcherThread(std::function<void()> unload, std::function<void()> reload)
    : m_thread([unloading = std::make_unique<WatchedEvent>(kUnloadEvent, std::move(unload)),
                reloading = std::make_unique<WatchedEvent>(kReloadEvent, std::move(reload))](
                   const std::stop_token& stop) { watch(*unloading, *reloading, stop); })
{}

ApiWatcherThread::~ApiWatcherThread()
{
    m_thread.request_stop();
    // A handler that ends the watching runs on the thread itself, which cannot wait for itself;
    // it returns to the loop, which sees the stop and ends.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

} // namespace phone::binder
