#include "quenlo2/triggers/deskstandeventtrigger.h"

#include "platform/componentfactory.h"

namespace quenlo2 {

namespace {

constexpr std::int32_t kNoInterface = std::int32_t(0x80004002u);

} // namespace

CDeskStandEventTrigger::CDeskStandEventTrigger(platform::WindowHandle window, std::uint32_t message)
    : CEventTrigger(window, message)
{}

CDeskStandEventTrigger::~CDeskStandEventTrigger()
{
    Stop();
}

std::int32_t CDeskStandEventTrigger::Start()
{
    const auto server = platform::createComponent(phone::kDeskStandClass).as<phone::IDeskStand>();
    if (!server)
        return 0;
    if (m_cookie != 0)
        return 1;
    m_server = server;
    m_connectionPoint = m_server.as<phone::IDeskStandEvents>();
    if (!m_connectionPoint)
        return kNoInterface;
    const std::int32_t advised = m_connectionPoint->advise(&m_sink, &m_cookie);
    if (advised == 0)
        m_server->startNotifications();
    return advised;
}

std::int32_t CDeskStandEventTrigger::Stop()
{
    if (m_server)
        m_server->stopNotifications();
    if (m_connectionPoint) {
        m_connectionPoint->unadvise(m_cookie);
        m_connectionPoint = {};
        m_cookie = 0;
    }
    m_server = {};
    return 0;
}

void* CDeskStandEventTrigger::XDeskStandObj::queryInterface(const platform::Guid& interfaceId)
{
    return interfaceId == phone::IGarbageNotify::kInterfaceId ? this : nullptr;
}

std::int32_t CDeskStandEventTrigger::XDeskStandObj::notify()
{
    m_trigger.Fire();
    return 0;
}

} // namespace quenlo2
