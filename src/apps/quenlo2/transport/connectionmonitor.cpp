/*
 * Stands between the helper window and a borrowed handler, and keeps its own connected flag and
 * phone name. OnDeviceConnected and OnDeviceDisconnected maintain these two; StopHandler leaves
 * them as they are.
 */
#include "quenlo2/transport/connectionmonitor.h"

namespace quenlo2 {

using namespace syncmodel;

CConnectionMonitor::CConnectionMonitor(platform::WindowHandle owner)
    : m_owner(owner)
{}

CConnectionMonitor::~CConnectionMonitor()
{
    // The handler is still called here, so it has to outlive the monitor or be replaced with null
    // beforehand.
    StopHandler();
}

int CConnectionMonitor::SetHandler(CConnectionHandler* handler)
{
    m_handler = handler;
    return 0;
}

int CConnectionMonitor::Enable(bool enabled)
{
    m_enabled = enabled;
    return 0;
}

HRESULT CConnectionMonitor::StartHandler(CDeviceSupport* support, int selectNow)
{
    if (!m_handler)
        return S_OK;
    // Initialise comes first because a transport's Start can already need the window it stores.
    const HRESULT result = m_handler->Initialise(m_owner, support);
    if (failed(result))
        return result;
    return m_handler->Start(selectNow);
}

int CConnectionMonitor::StopHandler()
{
    if (m_handler) {
        m_handler->Stop();
        m_handler->Disconnect();
    }
    return 0;
}

HRESULT CConnectionMonitor::OnDeviceConnected(std::uint64_t, std::int64_t)
{
    if (!m_enabled) {
        // The handler may already count the phone as connected, so refusing it means disconnecting
        // there too.
        if (m_handler)
            m_handler->Disconnect();
        return E_ACCESSDENIED;
    }
    m_connected = true;
    UpdateDeviceText();
    return S_OK;
}

int CConnectionMonitor::OnDeviceDisconnected(std::uint64_t, std::int64_t)
{
    m_connected = false;
    m_deviceText.clear();
    return 0;
}

int CConnectionMonitor::UpdateDeviceText()
{
    const CConnectedDeviceObject* device = m_handler ? m_handler->GetDeviceObject() : nullptr;
    m_deviceText = device ? device->GetDisplayName() : QString();
    return m_deviceText.isEmpty() ? 1 : 0;
}

HRESULT CConnectionMonitor::OnDeviceServiceEvent(int event, int parameter)
{
    return m_handler ? m_handler->OnDeviceServiceEvent(event, parameter) : S_FALSE;
}

} // namespace quenlo2
