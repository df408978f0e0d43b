#include "virtualphone/core/changes.h"

#include <QString>

namespace virtualphone {
namespace {

constexpr std::chrono::milliseconds kLookAgain{500};

} // namespace

void announceChange()
{
    ChangeEvent().set();
}

ChangeEvent::ChangeEvent()
    : NamedEvent(u"virtual-phones-changed"_qs)
{}

ChangeWatcher::ChangeWatcher(std::function<void()> onChange)
    : m_thread([onChange = std::move(onChange)](const std::stop_token& stop) {
        const ChangeEvent changes;
        while (!stop.stop_requested()) {
            const std::uint32_t seen = changes.generation();
            onChange();
            changes.waitForNewGeneration(seen, kLookAgain, stop);
        }
    })
{}

ChangeWatcher::~ChangeWatcher()
{
    m_thread.request_stop();
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
}

} // namespace virtualphone
