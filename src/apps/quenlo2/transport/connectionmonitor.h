#pragma once

#include "quenlo2/transport/connectionhandler.h"

namespace quenlo2 {

/// The helper window's gate in front of the handler: starts and stops it, accepts or refuses a
/// phone that connects, passes on the device-service events, and keeps the connected phone's
/// name.
class CConnectionMonitor
{
public:
    explicit CConnectionMonitor(platform::WindowHandle owner);
    ~CConnectionMonitor();
    CConnectionMonitor(const CConnectionMonitor&) = delete;
    CConnectionMonitor& operator=(const CConnectionMonitor&) = delete;

    /// Not owned.
    int SetHandler(CConnectionHandler* handler);
    CConnectionHandler* GetHandler() const { return m_handler; }
    /// While a run goes on, newly connected phones are refused.
    int Enable(bool enabled);
    HRESULT StartHandler(CDeviceSupport* support, int selectNow);
    int StopHandler();
    /// E_ACCESSDENIED, having disconnected the phone, while disabled.
    HRESULT OnDeviceConnected(std::uint64_t wParam, std::int64_t lParam);
    int OnDeviceDisconnected(std::uint64_t wParam, std::int64_t lParam);
    /// 1 when the phone has no name now, else 0.
    int UpdateDeviceText();
    HRESULT OnDeviceServiceEvent(int event, int parameter);

    bool IsConnected() const { return m_connected; }
    const QString& GetDeviceText() const { return m_deviceText; }

private:
    platform::WindowHandle m_owner;
    bool m_connected = false;
    QString m_deviceText;
    CConnectionHandler* m_handler = nullptr;
    bool m_enabled = true;
};

} // namespace quenlo2
