/*
 * Connects phones that a device service reports. The listener stores the texts of each callback
 * under a lock and posts an event to the helper window; OnDeviceServiceEvent later acts on it with
 * a fresh copy of the texts. An attached phone is matched against the SyncML and proprietary
 * lists, given a device object and connected, unless its desktop-sync setting forbids it. Start
 * has to succeed before events or selections have an effect, and Stop terminates the service.
 * Opening a proprietary session can also hold a session with the local session server until the
 * connection session closes.
 */
#include "quenlo2/transport/csdconnectionhandler.h"

#include "quenlo2/devices/capabilityupdate.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/transport/messages.h"

#include "phone/api/sessionserver.h"
#include "phone/devicemanager.h"
#include "platform/componentfactory.h"
#include "platform/messages/windowmessages.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QMutexLocker>
#include <QWidget>

namespace quenlo2 {

using namespace syncmodel;

namespace {

const QString kSupportedDevices = u"Harvane"_qs;
const QString kDesktopSyncOff = u"0"_qs;
constexpr std::int32_t kSelectionMode = 2;
constexpr std::uint32_t kAppTitleString = 20000;
constexpr std::uint32_t kNotSupportedString = 20006;
constexpr std::uint32_t kDesktopSyncOffString = 20161;
constexpr int kInformationBox = 0x40;
const QString kManufacturerWithSessions = u"Kavrel"_qs;

/// Set while a selection by index or an attach event is handled, for the whole program.
bool s_busy = false;

/// Calls the service, taking anything it throws as a failure.
template<typename Call>
auto guarded(Call call, decltype(call()) onThrow) -> decltype(call())
{
    // The fallback has the call's own return type, so callers treat a throw like an ordinary
    // answer.
    try {
        return call();
    } catch (...) {
        return onThrow;
    }
}

template<typename Call>
void guarded(Call call)
{
    // A throw also skips the remaining statements of the call: in Start, a failing AddListener
    // leaves the selection mode and supported devices unset.
    try {
        call();
    } catch (...) {
    }
}

/// The phone's desktop-sync setting, "1" when it does not say.
QString desktopSyncSetting(const QString& serial)
{
    // The default goes in first and the call's outcome is not checked, so a value left untouched
    // counts as switched on.
    QString value = u"1"_qs;
    CKavrelHelper().GetDeviceServiceValue(serial, value);
    return value;
}

} // namespace

/// A session with the maker's local session server, held while a sync session is open.
class CPhoneSession
{
public:
    CPhoneSession()
        : m_server(
            platform::createComponent(phone::kSessionServerClass).as<phone::ISessionServer>())
        , m_status(m_server ? 0 : kCreateFailed)
    {}

    /// 1 on success, 0 otherwise.
    int Begin(std::int32_t deviceIdentifier)
    {
        if (!m_server)
            return fail(kNoInterface);
        // The identifier is narrowed to 16 bits: 5 stays 5, while -1 would go out as 65535. A
        // negative answer from the server is a failure.
        std::int32_t state = 0;
        return m_server->beginSession(std::uint16_t(deviceIdentifier), {}, &state) >= 0
                   ? 1
                   : fail(kBeginFailed);
    }

    int End()
    {
        if (!m_server)
            return fail(kNoInterface);
        std::int32_t state = 0;
        return m_server->endSession(&state) >= 0 ? 1 : fail(kEndFailed);
    }

private:
    static constexpr std::int32_t kCreateFailed = -7;
    static constexpr std::int32_t kEndFailed = -8;
    static constexpr std::int32_t kBeginFailed = -9;
    static constexpr std::int32_t kNoInterface = -10;

    int fail(std::int32_t status)
    {
        // Records the reason and returns 0, so that Begin and End can pass it straight on as their
        // own failure.
        m_status = status;
        return 0;
    }

    // Has to stay declared before m_status, whose initialiser in the constructor reads it.
    platform::ComponentPtr<phone::ISessionServer> m_server;
    std::int32_t m_status;
};

CLocalCSDWrapperListener::Texts CLocalCSDWrapperListener::GetTexts() const
{
    // Returns a copy, so the caller works on one consistent set of texts without holding the lock
    // while a callback may be changing them.
    const QMutexLocker locker(&m_lock);
    return m_texts;
}

void CLocalCSDWrapperListener::OnDeviceAttached(const QString& serial, const QString& model,
                                                const QString& name, const QString& connection,
                                                const QString& manufacturer)
{
    {
        // The inner block releases the lock before the event is posted. The model fills both the
        // type designator and the model name, and goneSerial keeps its former value.
        const QMutexLocker locker(&m_lock);
        m_texts.serialNumber = serial;
        m_texts.typeDesignator = model;
        m_texts.displayName = name;
        m_texts.modelName = model;
        m_texts.fifthText = manufacturer;
        Q_UNUSED(connection);
    }
    platform::postMessage(m_targetWindow, WM_DEVICE_SERVICE_EVENT, kServiceAttached, 0);
}

void CLocalCSDWrapperListener::OnUnsupportedDeviceAttached()
{
    {
        const QMutexLocker locker(&m_lock);
        // The callback names no phone, so the last attached one is reported as gone; if none has
        // been attached yet, there is nothing to report.
        if (m_texts.serialNumber.isEmpty())
            return;
        m_texts.goneSerial = m_texts.serialNumber;
    }
    platform::postMessage(m_targetWindow, WM_DEVICE_SERVICE_EVENT, kServiceGone, 0);
}

void CLocalCSDWrapperListener::OnDeviceDetached(const QString& serial)
{
    {
        const QMutexLocker locker(&m_lock);
        // An empty serial is stored as well but posts nothing; onGone, handling an earlier event
        // after that, finds it empty and keeps the connection.
        m_texts.goneSerial = serial;
    }
    if (!serial.isEmpty())
        platform::postMessage(m_targetWindow, WM_DEVICE_SERVICE_EVENT, kServiceGone, 0);
}

CCSDConnectionHandler::CCSDConnectionHandler(QWidget* mainWindow)
    : m_mainWindow(mainWindow)
{}

CCSDConnectionHandler::~CCSDConnectionHandler()
{
    m_session.reset();
}

HRESULT CCSDConnectionHandler::Start(int selectNow)
{
    // The window is set before the listener is registered, because the callbacks post to it.
    m_listener.SetTargetWindow(GetHelperWindow());
    guarded([&] {
        m_service.AddListener(&m_listener);
        m_service.SetSelectionMode(kSelectionMode);
        m_service.SetSupportedDevices(kSupportedDevices);
    });
    // Without a main window the handler makes a widget of its own, kept as a member so that the
    // owner given to the service outlives this call.
    QWidget* owner = m_mainWindow;
    if (!owner) {
        m_ownWindow = std::make_unique<QWidget>();
        owner = m_ownWindow.get();
    }
    HRESULT result = E_FAIL;
    try {
        result = m_service.Initialize(owner);
        // Set also when the service answered a failure: it has to be terminated all the same.
        m_serviceInitialised = true;
    } catch (...) {
        return E_FAIL;
    }
    if (failed(result))
        return result;
    // Not reached when the service fails, so a failed start does not pass through the base class's
    // Start.
    const HRESULT started = CSarvelConnectionHandler::Start(selectNow);
    if (succeeded(started) && selectNow)
        SelectDevice(0, -1);
    return result;
}

HRESULT CCSDConnectionHandler::Stop()
{
    CSarvelConnectionHandler::Stop();
    if (m_serviceInitialised) {
        try {
            // The flag is cleared only when Terminate returns, so after a throw a later Stop tries
            // again. The listener is removed either way.
            m_service.Terminate();
            m_serviceInitialised = false;
        } catch (...) {
        }
        guarded([&] { m_service.RemoveListener(&m_listener); });
    }
    return S_OK;
}

HRESULT CCSDConnectionHandler::SelectDevice(int ask, int index)
{
    if (!IsStarted() || !m_serviceInitialised)
        return S_FALSE;
    // Forgets an earlier pick, so that its "not supported" message cannot appear for this
    // selection.
    m_userPicked = false;
    // An explicit index skips the choice below; -1 means that no index is given. The answer is
    // S_OK even when the service fails.
    if (index != -1) {
        guarded([&] { return m_service.SelectDevice(index, 0); }, E_FAIL);
        return S_OK;
    }
    const int count = guarded([&] { return m_service.GetSupportedDeviceCount(); }, 0);
    // With ask 0, no phone or one phone is selected automatically, and a count that throws is
    // taken as 0. Two phones, or any other ask, leave the choice to the service's selection.
    const bool automatic = ask == 0 && count <= 1;
    // While this is set, OnDeviceServiceEvent ignores attach events that are handled before the
    // service's selection returns.
    m_choosing = !automatic;
    const HRESULT chosen =
        guarded([&] { return m_service.SelectDevice(automatic ? 1 : 0); }, E_FAIL);
    // Remembered until the next attach event, where onAttached tells the user if the picked phone
    // is not supported.
    if (chosen == S_OK && !automatic)
        m_userPicked = true;
    m_choosing = false;
    return S_OK;
}

HRESULT CCSDConnectionHandler::OnDeviceServiceEvent(int event, int parameter)
{
    if (!IsStarted())
        return S_FALSE;
    switch (event) {
    case kServiceSelectIndex:
        // A selection can lead to further events before it returns; the flag keeps a second one by
        // index from starting inside it, or while onAttached is at work.
        if (!s_busy) {
            s_busy = true;
            SelectDevice(0, parameter);
            s_busy = false;
        }
        break;
    case kServiceAttached:
        if (!m_choosing)
            onAttached();
        break;
    case kServiceGone:
        onGone();
        break;
    case kServiceNamesChanged:
        onNamesChanged();
        break;
    default:
        break;
    }
    return S_OK;
}

void CCSDConnectionHandler::onAttached()
{
    s_busy = true;
    const CLocalCSDWrapperListener::Texts texts = m_listener.GetTexts();
    const CConnectedDeviceObject* current = currentDeviceObject();
    // A different serial means another phone, so the old connection goes and the new phone is
    // connected below. The same serial with new names posts an event that updates the object
    // without reconnecting.
    if (IsConnected() && current) {
        if (current->serialNumber != texts.serialNumber)
            Disconnect();
        else if (current->displayName != texts.displayName || current->modelName != texts.modelName)
            platform::postMessage(GetHelperWindow(), WM_DEVICE_SERVICE_EVENT, kServiceNamesChanged,
                                  0);
    }
    if (!IsConnected() && deviceSupport()) {
        // No object means that neither list has the phone. The user hears of it only after picking
        // it, not when it was selected automatically.
        if (CConnectedDeviceObject* device = makeDeviceObject(texts))
            connectPhone(*device, texts);
        else if (m_userPicked)
            tell(kNotSupportedString);
    }
    m_userPicked = false;
    s_busy = false;
}

CConnectedDeviceObject*
CCSDConnectionHandler::makeDeviceObject(const CLocalCSDWrapperListener::Texts& texts)
{
    // Stays 0 unless the SyncML update below sets it, and 0 rules out a SyncML device object.
    int transportType = 0;
    UpdateCapabilities(deviceSupport(), kProprietaryList, texts.typeDesignator, texts.serialNumber,
                       nullptr);
    UpdateCapabilities(deviceSupport(), kOmaDsList, texts.typeDesignator, texts.serialNumber,
                       &transportType);
    keepCapabilityText(texts);
    // SyncML takes precedence: the proprietary list counts only when the transport type is not
    // above 0 or the SyncML list lacks the model.
    if (transportType > 0 && deviceSupport()->FindSupported(texts.typeDesignator, {}, kOmaDsList)) {
        CConnectedDeviceObject* device = CreateDeviceObject();
        device->kind = kKindOmaDs;
        device->SetSyncMLFlavour(transportType);
        return device;
    }
    if (deviceSupport()->FindSupported(texts.typeDesignator, {}, kProprietaryList)) {
        CConnectedDeviceObject* device = CreateDeviceObject();
        device->kind = kKindProprietary;
        return device;
    }
    return nullptr;
}

/// With the device items logged, the configuration server's text of the phone goes with its
/// model's SyncML record, to be logged at the start of each run.
void CCSDConnectionHandler::keepCapabilityText(const CLocalCSDWrapperListener::Texts& texts)
{
    if (!(GetEnvironmentControl().GetLoggingLevel() & kLogDeviceItems))
        return;
    if (CDeviceDetails* record =
            deviceSupport()->FindSupported(texts.typeDesignator, {}, kOmaDsList))
        record->capabilityText = CKavrelHelper().GetCapabilityText(texts.serialNumber);
}

void CCSDConnectionHandler::connectPhone(CConnectedDeviceObject& device,
                                         const CLocalCSDWrapperListener::Texts& texts)
{
    // Refused before Connect, so no connected message is posted and the handler stays unconnected.
    if (desktopSyncSetting(texts.serialNumber) == kDesktopSyncOff) {
        tell(kDesktopSyncOffString);
        return;
    }
    // The texts are filled in before Connect posts its message, since the monitor takes the
    // phone's display name from this object.
    device.displayName = texts.displayName;
    device.modelName = texts.modelName;
    device.typeDesignator = texts.typeDesignator;
    device.serialNumber = texts.serialNumber;
    // -1 stands for an identifier not yet known; one already filled in is kept.
    if (device.deviceIdentifier == -1)
        device.deviceIdentifier = CKavrelHelper().GetDeviceConnectionValue(texts.serialNumber);
    Connect(device.deviceIdentifier);
}

void CCSDConnectionHandler::onGone()
{
    const CLocalCSDWrapperListener::Texts texts = m_listener.GetTexts();
    if (!IsConnected() || texts.goneSerial.isEmpty())
        return;
    const CConnectedDeviceObject* current = currentDeviceObject();
    // When phone B has replaced phone A, a late event for A does not match B's serial and leaves B
    // connected. Without a device object there is nothing to compare, so the connection is
    // dropped.
    if (!current || current->serialNumber == texts.goneSerial)
        Disconnect();
}

void CCSDConnectionHandler::onNamesChanged()
{
    const CLocalCSDWrapperListener::Texts texts = m_listener.GetTexts();
    CConnectedDeviceObject* current = currentDeviceObject();
    // The event was posted earlier, so the phone may have gone or changed since; names of another
    // serial must not reach this object.
    if (!IsConnected() || !current || current->serialNumber != texts.serialNumber)
        return;
    current->displayName = texts.displayName;
    current->modelName = texts.modelName;
    platform::postMessage(GetHelperWindow(), WM_DEVICE_NAME_CHANGED, 0, 0);
}

void CCSDConnectionHandler::tell(std::uint32_t textId)
{
    CEnvironmentControl& environment = GetEnvironmentControl();
    const platform::ResourceModule* language = environment.LoadLanguageResources();
    // Without language resources or the text itself no box is shown; a missing title merely leaves
    // the caption empty.
    const std::optional<QString> text = language ? language->string(textId) : std::nullopt;
    if (!text)
        return;
    environment.ShowMessageBox(
        nullptr, *text, language->string(kAppTitleString).value_or(QString()), kInformationBox);
}

HRESULT CCSDConnectionHandler::OpenConnectionSession(std::int16_t kind, std::int16_t phoneInitiated)
{
    if (GetEnvironmentControl().GetCompanyName() == kManufacturerWithSessions
        && kind == kKindProprietary) {
        m_session = std::make_unique<CPhoneSession>();
        // A session that cannot begin is dropped and the connection session is opened regardless,
        // so the result comes from the base class alone.
        if (!m_session->Begin(deviceIdentifier()))
            m_session.reset();
    }
    return CSarvelConnectionHandler::OpenConnectionSession(kind, phoneInitiated);
}

HRESULT CCSDConnectionHandler::CloseConnectionSession()
{
    // Null for other kinds of session or after a failed Begin. The server's session ends before
    // the base class closes the connection, the reverse of the order of opening.
    if (m_session) {
        m_session->End();
        m_session.reset();
    }
    return CSarvelConnectionHandler::CloseConnectionSession();
}

} // namespace quenlo2
