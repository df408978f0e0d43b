/*
 * Passes device messages from a window of its own to the connection monitor, then to the
 * configuration, and then on to the parent window. Create makes the receiver and the monitor, and
 * the connection calls work through that monitor. Before Create and after Close there is none, and
 * those calls fall back to values such as 1, 0, -1, null or an empty text. A progress driver for a
 * run is made on demand and lives until it is dropped or the helper is closed.
 */
#include "quenlo2/run/taskhelper.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/progress/quenlo2dlgautoproxy2.h"
#include "quenlo2/transport/messages.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"

namespace quenlo2 {

using namespace syncmodel;

CTaskHelper::CTaskHelper()
    : m_deviceConnection(new CDeviceConnection)
{}

CTaskHelper::~CTaskHelper()
{
    Close();
}

int CTaskHelper::Create(platform::WindowHandle parent, CConfiguration* configuration,
                        CDeviceSupport* support)
{
    m_parent = parent;
    m_pConfiguration = configuration;
    m_pDeviceSupport = support;
    // The receiver comes first because the monitor is built on its window handle.
    m_receiver = std::make_unique<platform::MessageReceiver>(this, u"Message"_qs,
                                                             u"Task Helper Window"_qs, parent);
    m_pMonitor = std::make_unique<CConnectionMonitor>(m_receiver->handle());
    return 0;
}

// Can run twice, as the destructor calls it again after an explicit Close: each step tolerates
// what is already gone. The parent is cleared first, so nothing is passed on to it during the
// rest. The receiver stays, which is why the message handlers test the monitor.
int CTaskHelper::Close()
{
    m_parent = {};
    if (m_pConfiguration) {
        m_pConfiguration->Close();
        m_pConfiguration = nullptr;
    }
    m_pExternalSink = nullptr;
    DropProgressDriver();
    m_pDeviceSupport = nullptr;
    CloseConnection();
    m_pMonitor.reset();
    return 0;
}

int CTaskHelper::NotifyParent(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                              bool send)
{
    if (!m_parent)
        return 1;
    if (send)
        platform::sendMessage(m_parent, message, wParam, lParam);
    else
        platform::postMessage(m_parent, message, wParam, lParam);
    return 0;
}

int CTaskHelper::SetAccepting(bool accepting)
{
    if (!m_pMonitor)
        return 1;
    return m_pMonitor->Enable(accepting);
}

int CTaskHelper::SelectDeviceById(int id)
{
    if (!m_pMonitor)
        return 1;
    return m_pMonitor->OnDeviceServiceEvent(kServiceSelectIndex, id);
}

// Takes the same route as SelectDeviceById, but through the message queue. PostSelectDevice(3)
// returns 0 at once; later event() and OnMessage bring kServiceSelectIndex and 3 to
// OnDeviceServiceEvent, which refuses an id of -1.
int CTaskHelper::PostSelectDevice(int id)
{
    platform::postMessage(handle(), WM_DEVICE_SERVICE_EVENT, kServiceSelectIndex, id);
    return 0;
}

HRESULT CTaskHelper::StartConnection(bool userMode)
{
    // Having nothing to start counts as success, so 0 does not prove that a handler was started.
    if (!m_pMonitor || !m_pMonitor->GetHandler())
        return 0;
    return m_pMonitor->StartHandler(m_pDeviceSupport, userMode ? 1 : 0);
}

int CTaskHelper::CloseConnection()
{
    if (!m_pMonitor)
        return 1;
    return m_pMonitor->StopHandler();
}

void CTaskHelper::SetConnectionHandler(CConnectionHandler* handler)
{
    if (m_pMonitor)
        m_pMonitor->SetHandler(handler);
}

CConnectionHandler* CTaskHelper::GetConnectionHandler() const
{
    return m_pMonitor ? m_pMonitor->GetHandler() : nullptr;
}

HRESULT CTaskHelper::DisconnectDevice()
{
    CConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->Disconnect() : 0;
}

int CTaskHelper::SupportsDeviceSelection()
{
    CConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->SupportsDeviceSelection() : 0;
}

int CTaskHelper::CurrentDeviceId() const
{
    CConnectionHandler* handler = GetConnectionHandler();
    // A handler without a connected phone also gives -1.
    if (!handler || !handler->IsConnected())
        return -1;
    CConnectedDeviceObject* device = handler->GetDeviceObject();
    return device ? device->deviceIdentifier : -1;
}

HRESULT CTaskHelper::SelectPhone(bool accept)
{
    CConnectionHandler* handler = GetConnectionHandler();
    if (!handler)
        return E_FAIL;
    // The monitor has to accept phones before the handler starts the selection, or one that
    // connects during it would not be taken. Accepting stays on afterwards; with `accept` false
    // the setting is left as it was.
    if (accept)
        SetAccepting(true);
    return handler->SelectDevice(accept ? 1 : 0, -1);
}

bool CTaskHelper::IsConnected() const
{
    return m_pMonitor && m_pMonitor->IsConnected();
}

QString CTaskHelper::GetDeviceName() const
{
    return m_pMonitor ? m_pMonitor->GetDeviceText() : QString();
}

ISynchProgress3* CTaskHelper::EnsureProgressDriver()
{
    // An existing driver keeps the sink it was made with. A sink set later takes effect after
    // DropProgressDriver and a new call here.
    if (m_pProgressDriver)
        return m_pProgressDriver.get();
    m_pProgressDriver = std::make_unique<ISynchProgress3>(GetAbortQueryClock());
    if (m_pExternalSink) {
        m_pProgressDriver->AttachDispatch(m_pExternalSink, false);
    } else {
        m_ownSink = platform::ComponentPtr<IProgress3>(new CQuenlo2DlgAutoProxy2);
        m_pProgressDriver->AttachDispatch(m_ownSink.get(), false);
    }
    return m_pProgressDriver.get();
}

void CTaskHelper::DropProgressDriver()
{
    // Detach first, then delete the driver, then release its own sink: the driver was given a bare
    // pointer to that sink, which must outlive the attachment.
    if (m_pProgressDriver)
        m_pProgressDriver->DetachDispatch();
    m_pProgressDriver.reset();
    m_ownSink = {};
}

IProgress3* CTaskHelper::CurrentSink() const
{
    // IsAttached yields the attached sink itself, not a flag. An external sink that is set while
    // no driver exists is not reported.
    return m_pProgressDriver ? m_pProgressDriver->IsAttached() : nullptr;
}

bool CTaskHelper::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QObject::event(event);
    auto& message = static_cast<platform::MessageEvent&>(*event);
    std::int64_t result = 0;
    // The result is written just for messages that OnMessage knows, yet the event counts as
    // handled either way.
    if (OnMessage(message.message(), message.wParam(), message.lParam(), result))
        message.setResult(result);
    return true;
}

bool CTaskHelper::OnMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                            std::int64_t& result)
{
    switch (message) {
    case WM_DEVICE_CONNECTED:
        result = OnDeviceConnected(wParam, lParam);
        return true;
    case WM_DEVICE_DISCONNECTED:
        result = OnDeviceDisconnected(wParam, lParam);
        return true;
    case WM_DEVICE_NAME_CHANGED:
        result = OnDeviceNameChanged(wParam, lParam);
        return true;
    case WM_DEVICE_SERVICE_EVENT:
        result = OnDeviceServiceEvent(wParam, lParam);
        return true;
    default:
        return false;
    }
}

HRESULT CTaskHelper::OnDeviceConnected(std::uint64_t wParam, std::int64_t lParam)
{
    if (!m_pMonitor)
        return 1;
    // The monitor goes first, since the device object is asked of its handler afterwards. The
    // parent hears of the phone after Open was called, and not at all when the configuration, the
    // device lists or the device object is missing.
    const HRESULT result = m_pMonitor->OnDeviceConnected(wParam, lParam);
    if (failed(result))
        return result;
    CConnectionHandler* handler = m_pMonitor->GetHandler();
    CConnectedDeviceObject* device = handler ? handler->GetDeviceObject() : nullptr;
    if (m_pConfiguration && m_pDeviceSupport && device) {
        m_pConfiguration->Open(u"CTaskHelper::OnDeviceConnected()"_qs, device, m_pDeviceSupport,
                               false);
        NotifyParent(WM_DEVICE_CONNECTED, wParam, lParam, false);
    }
    return result;
}

int CTaskHelper::OnDeviceDisconnected(std::uint64_t wParam, std::int64_t lParam)
{
    if (!m_pMonitor)
        return 1;
    m_pMonitor->OnDeviceDisconnected(wParam, lParam);
    if (m_pConfiguration) {
        // Automatic synchronisation is stopped before the partnership closes. The pointer to the
        // configuration is kept, so that the next phone can open it again.
        m_pConfiguration->StopAutomaticSync();
        m_pConfiguration->Close();
    }
    NotifyParent(WM_DEVICE_DISCONNECTED, wParam, lParam, false);
    return 0;
}

int CTaskHelper::OnDeviceNameChanged(std::uint64_t wParam, std::int64_t lParam)
{
    // The text is refreshed before the parent is told, so GetDeviceName already gives the new name
    // when the posted message arrives.
    if (m_pMonitor)
        m_pMonitor->UpdateDeviceText();
    NotifyParent(WM_DEVICE_NAME_CHANGED, wParam, lParam, false);
    return 0;
}

HRESULT CTaskHelper::OnDeviceServiceEvent(std::uint64_t wParam, std::int64_t lParam)
{
    if (lParam == -1 || !m_pMonitor)
        return 1;
    return m_pMonitor->OnDeviceServiceEvent(int(wParam), int(lParam));
}

} // namespace quenlo2
