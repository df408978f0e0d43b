/*
 * Holds the state that phone transports share and gives neutral answers for the operations a
 * transport may override. Connect and Disconnect change that state and post the change to the
 * helper window, so Initialise, which stores the window, has to come first. GetDeviceObject builds
 * the phone's object on demand through CreateDeviceObject, which calls the virtual
 * FillDeviceObject so that a derived transport can supply the details. Disconnect drops the
 * object, the identifier and a package not yet taken.
 */
#include "quenlo2/transport/connectionhandler.h"

#include "quenlo2/transport/messages.h"

#include "phone/codenames.h"
#include "platform/messages/windowmessages.h"

namespace quenlo2 {

using namespace syncmodel;

namespace {

QString hex8(HRESULT code)
{
    // The cast turns a negative code into its 32-bit pattern, such as "80100020"; a small one is
    // padded, 1 to "00000001".
    return QString::number(std::uint32_t(code), 16).toUpper().rightJustified(8, u'0');
}

} // namespace

CConnectionHandler::CConnectionHandler() = default;

CConnectionHandler::~CConnectionHandler()
{
    // Overrides of a derived class are out of reach in this destructor, so a transport's own Stop
    // and Disconnect have to run earlier, as CConnectionMonitor::StopHandler does.
    if (m_started)
        CConnectionHandler::Stop();
    if (m_connected)
        CConnectionHandler::Disconnect();
}

std::unique_ptr<CByteStream> CConnectionHandler::ReceivePackage()
{
    return std::move(m_receivedPackage);
}

HRESULT CConnectionHandler::Initialise(platform::WindowHandle window, CDeviceSupport* support)
{
    m_helperWindow = window;
    m_hostWindow = window;
    m_deviceSupport = support;
    return S_OK;
}

HRESULT CConnectionHandler::Connect(std::int32_t deviceIdentifier)
{
    // While connected, a further call changes nothing and still answers S_OK, even for another
    // identifier; changing phones takes a Disconnect first.
    if (!m_connected) {
        m_connected = true;
        platform::postMessage(m_helperWindow, WM_DEVICE_CONNECTED, 0, deviceIdentifier);
        m_deviceIdentifier = deviceIdentifier;
    }
    return S_OK;
}

HRESULT CConnectionHandler::Disconnect()
{
    if (m_connected) {
        m_receivedPackage.reset();
        // Pointers obtained from GetDeviceObject are invalid from here on.
        m_deviceObject.reset();
        m_connected = false;
        m_deviceIdentifier = -1;
        platform::postMessage(m_helperWindow, WM_DEVICE_DISCONNECTED, 0, -1);
    }
    return S_OK;
}

HRESULT CConnectionHandler::Start(int)
{
    m_started = true;
    return S_OK;
}

HRESULT CConnectionHandler::Stop()
{
    m_started = false;
    return S_OK;
}

HRESULT CConnectionHandler::GetProgressOptions(std::uint16_t&)
{
    return S_FALSE;
}

HRESULT CConnectionHandler::FillDeviceObject(CConnectedDeviceObject* object)
{
    if (object)
        object->Reset();
    return S_OK;
}

HRESULT CConnectionHandler::OpenConnectionSession(std::int16_t, std::int16_t)
{
    return E_NOTIMPL;
}

HRESULT CConnectionHandler::CloseConnectionSession()
{
    return E_NOTIMPL;
}

QString CConnectionHandler::GetConnectionTimings()
{
    return {};
}

HRESULT CConnectionHandler::OnDeviceServiceEvent(int, int)
{
    return E_NOTIMPL;
}

HRESULT CConnectionHandler::SendPackage(std::unique_ptr<CByteStream>, std::int16_t)
{
    return E_NOTIMPL;
}

HRESULT CConnectionHandler::SelectDevice(int, int)
{
    return E_NOTIMPL;
}

int CConnectionHandler::SupportsDeviceSelection()
{
    return 0;
}

HRESULT CConnectionHandler::LaunchProprietaryInitiation(const QString&, std::int16_t& value)
{
    value = 0;
    return E_NOTIMPL;
}

std::int16_t CConnectionHandler::ConnectionSupportsPropInit()
{
    return 0;
}

bool CConnectionHandler::TerminateMessageRequired()
{
    return false;
}

CConnectedDeviceObject* CConnectionHandler::GetDeviceObject()
{
    if (m_connected && !m_deviceObject)
        return CreateDeviceObject();
    return m_deviceObject.get();
}

CConnectedDeviceObject* CConnectionHandler::CreateDeviceObject()
{
    // Replacing the object destroys the former one. No connection is needed, so a transport can
    // fill the object before it calls Connect.
    m_deviceObject = std::make_unique<CConnectedDeviceObject>();
    FillDeviceObject(m_deviceObject.get());
    return m_deviceObject.get();
}

void CConnectionHandler::SetLastError(const QString& function, HRESULT code,
                                      const QString& errorText)
{
    if (function.isEmpty())
        return;
    // The text takes precedence over the code. With neither a text nor a negative code, the
    // previous message stays.
    if (!errorText.isEmpty())
        m_lastErrorText = u"A problem was detected in the following function: %1\nThe returned "
                          u"error was %2"_qs.arg(function, errorText);
    else if (code < 0)
        m_lastErrorText = u"A problem was detected in the following function: %1\nThe returned "
                          u"error code was 0x%2"_qs.arg(function, hex8(code));
}

QString CConnectionHandler::FormatErrorCode(HRESULT code)
{
    return u"%1 (0x%2)"_qs.arg(phone::ConnectivityErrorName(code), hex8(code));
}

} // namespace quenlo2
