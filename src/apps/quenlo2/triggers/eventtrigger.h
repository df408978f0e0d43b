#pragma once

#include "platform/messages/windowhandle.h"

#include <cstdint>

namespace quenlo2 {

/// Turns an outside event into a window message: when it fires, it posts its message with the
/// parameters set before it was started.
class CEventTrigger
{
public:
    CEventTrigger(platform::WindowHandle window, std::uint32_t message);
    virtual ~CEventTrigger() = default;
    CEventTrigger(const CEventTrigger&) = delete;
    CEventTrigger& operator=(const CEventTrigger&) = delete;

    virtual std::int32_t Start() { return 0; }
    virtual std::int32_t Stop() { return 0; }
    virtual void SetParams(std::uint32_t wParam, std::uint32_t lParam);

    /// 0 when the message was posted, E_FAIL when it could not be.
    std::int32_t Fire();

private:
    platform::WindowHandle m_window;
    std::uint32_t m_message;
    std::uint32_t m_lParam = 0;
    std::uint32_t m_wParam = 0;
};

} // namespace quenlo2
