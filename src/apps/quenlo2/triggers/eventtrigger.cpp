#include "quenlo2/triggers/eventtrigger.h"

#include "platform/messages/windowmessages.h"

namespace quenlo2 {

namespace {

constexpr std::int32_t kFailed = std::int32_t(0x80004005u);

} // namespace

CEventTrigger::CEventTrigger(platform::WindowHandle window, std::uint32_t message)
    : m_window(window)
    , m_message(message)
{}

void CEventTrigger::SetParams(std::uint32_t wParam, std::uint32_t lParam)
{
    m_wParam = wParam;
    m_lParam = lParam;
}

std::int32_t CEventTrigger::Fire()
{
    return platform::postMessage(m_window, m_message, m_wParam, std::int32_t(m_lParam)) ? 0
                                                                                        : kFailed;
}

} // namespace quenlo2
