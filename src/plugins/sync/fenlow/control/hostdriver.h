#pragma once

#include "syncapi/deviceconnection.h"

#include <cstdint>

namespace fenlow {

/// The caller's host object, borrowed without a reference: the task window tells it its handle.
class CHostDriver
{
public:
    void AttachDispatch(IDeviceConnection* host) { m_host = host; }
    void DetachDispatch() { m_host = nullptr; }
    /// The host's window member; nothing once detached.
    void SetHostWindow(std::int32_t window)
    {
        if (m_host)
            m_host->SetControlWindowHandle(window);
    }

private:
    IDeviceConnection* m_host = nullptr;
};

} // namespace fenlow
