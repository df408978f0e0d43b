/*
 * Lets another program take over the main window, synchronise a phone and give the window back.
 * The expected order is Init, the Synchronise methods, then Term; SynchroniseByIMEI finds the
 * device and goes through SynchroniseByID2 and SynchroniseByID to synchronise, which selects,
 * waits for the connection, configures and runs. The waits serve the thread's events, so the main
 * window can close in the middle of a call. ClearMainWindowOfAll then nulls the pointer in the
 * live objects, which is why code after a wait tests it again.
 */
#include "quenlo2/automation/quenlo2dlgautoproxy.h"

#include "quenlo2/app/applicationlock.h"
#include "quenlo2/automation/accesssession.h"
#include "quenlo2/automation/automationcodes.h"
#include "quenlo2/automation/automationwait.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/run/synchhelper.h"

#include "platform/threads/pumpingwait.h"

#include <QElapsedTimer>

#include <exception>
#include <vector>

namespace quenlo2 {

using namespace syncmodel;

namespace {

constexpr int kConnectionSliceMs = 10;
constexpr int kRunSliceMs = 100;
/// How often a wait for a connection asks the layer whether the phone is still listed.
constexpr int kDeviceListCheckMs = 500;

// Plain pointers that own nothing: the constructor adds an object and the destructor takes it out,
// so the list names living objects only.
std::vector<CQuenlo2DlgAutoProxy*>& liveObjects()
{
    static std::vector<CQuenlo2DlgAutoProxy*> objects;
    return objects;
}

} // namespace

CQuenlo2DlgAutoProxy::CQuenlo2DlgAutoProxy(IMainDialog* mainWindow)
    : m_pMainWindow(mainWindow)
{
    LockApplication();
    liveObjects().push_back(this);
}

CQuenlo2DlgAutoProxy::~CQuenlo2DlgAutoProxy()
{
    std::erase(liveObjects(), this);
    UnlockApplication();
}

// A method that comes back from an event-serving wait would otherwise call a window that is gone.
void CQuenlo2DlgAutoProxy::ClearMainWindowOfAll()
{
    for (CQuenlo2DlgAutoProxy* object : liveObjects())
        object->m_pMainWindow = nullptr;
}

// Each refusal returns before the window is hidden or the session is marked, so a refused client
// leaves both as they were.
HRESULT CQuenlo2DlgAutoProxy::Init()
{
    // -1 stands for no known device, so the first IMEI of a session is looked up afresh.
    m_strImei.clear();
    m_nDeviceId = -1;
    if (!m_pMainWindow)
        return E_POINTER;
    try {
        if (IsAccessSessionActive())
            return kSessionActive;
        if (m_pMainWindow->GetState() & IMainDialog::STATE_SYNCHRONISING)
            return kRunning;
        if (m_pMainWindow->GetState() & IMainDialog::STATE_CONFIGURING)
            return kConfiguring;
        if (m_pMainWindow->SaveDeviceSelection() != 0)
            return E_FAIL;
        m_pMainWindow->HideMainWindow();
        BeginAccessSession();
        return 0;
    } catch (const std::exception&) {
        return kServerFault;
    }
}

// The session ends only after the earlier device is selected again. During a run, or when that
// selection fails, it stays held and the client can call again; the remembered IMEI is dropped
// either way.
HRESULT CQuenlo2DlgAutoProxy::Term()
{
    HRESULT result = 0;
    try {
        if (!m_pMainWindow)
            result = E_POINTER;
        else if (m_pMainWindow->GetState() & IMainDialog::STATE_SYNCHRONISING)
            result = E_FAIL;
        else if (m_pMainWindow->RestoreDeviceSelection() != 0)
            result = E_FAIL;
        else
            EndAccessSession();
    } catch (const std::exception&) {
        result = kDispatchException;
    }
    m_strImei.clear();
    m_nDeviceId = -1;
    return result;
}

HRESULT CQuenlo2DlgAutoProxy::SynchroniseByID(std::int32_t deviceId)
{
    try {
        return synchronise(deviceId);
    } catch (const std::exception&) {
        return kDispatchException;
    }
}

// Asks the device layer anew on each call, so waitForConnection calls it about twice a second and
// not in each 10 ms slice. The window tests come first and spare that query when the program
// closes.
bool CQuenlo2DlgAutoProxy::phoneHasLeft(std::int32_t deviceId) const
{
    return !m_pMainWindow || m_pMainWindow->IsClosing()
           || !CKavrelHelper().IsDeviceListed(deviceId);
}

/// Waits until the helper has the phone connected; false when the phone left the layer's
/// device list or the program began to close first.
bool CQuenlo2DlgAutoProxy::waitForConnection(std::int32_t deviceId)
{
    // Nothing sets this event: it only gives each pass up to 10 ms of event serving, in which the
    // connection can come up or the window can close.
    platform::Event never;
    QElapsedTimer sinceCheck;
    sinceCheck.start();
    for (;;) {
        // Fetched again in each pass, because the events served at its end may have cleared the
        // window pointer.
        CSynchHelper* helper = m_pMainWindow ? m_pMainWindow->GetSynchHelper() : nullptr;
        // Connected, and the main window has made the phone's run support.
        if (helper && helper->IsConnected() && helper->CurrentDeviceId() == deviceId
            && helper->GetSupport())
            return true;
        if (!m_pMainWindow || m_pMainWindow->IsClosing())
            return false;
        if (sinceCheck.elapsed() >= kDeviceListCheckMs) {
            if (phoneHasLeft(deviceId))
                return false;
            sinceCheck.restart();
        }
        platform::waitPumping(never, platform::Timeout(kConnectionSliceMs));
    }
}

/// Runs the main window's Synchronise command and waits until the main window signals the end
/// of the run; false when the command started no run or the program began to close first.
bool CQuenlo2DlgAutoProxy::waitForRun()
{
    // Made and reset before the command runs; made later, it could miss the signal of a short run
    // or wipe it out.
    std::unique_ptr<platform::NamedEvent> finished = CreateFinishedEvent();
    if (!finished)
        return false;
    m_pMainWindow->RunCommand(kCommandSynchronise);
    const auto abandoned = [this] {
        if (!m_pMainWindow || m_pMainWindow->IsClosing())
            return true;
        // A command that started no run (a partnership that could not be configured) would
        // otherwise keep the client waiting for ever.
        CSynchHelper* helper = m_pMainWindow->GetSynchHelper();
        // Gives up only when neither the window's state nor the helper shows a run. WaitServing
        // tests the event before it asks this, so a run that has signalled its end still counts as
        // finished.
        return !(m_pMainWindow->GetState() & IMainDialog::STATE_SYNCHRONISING)
               && !(helper && helper->IsRunning());
    };
    return WaitServing(*finished, kRunSliceMs, abandoned) == WaitEnd::Signalled;
}

HRESULT CQuenlo2DlgAutoProxy::synchronise(std::int32_t deviceId)
{
    if (!m_pMainWindow)
        return E_POINTER;
    const HRESULT selected = m_pMainWindow->SelectDevice(deviceId);
    // E_PENDING is passed on so that the client can try again; another failure, such as E_FAIL for
    // a device that cannot be made current, reaches it as E_INVALIDARG.
    if (failed(selected))
        return selected == E_PENDING ? E_PENDING : E_INVALIDARG;
    if (!waitForConnection(deviceId))
        return E_FAIL;
    // The window pointer needs no test here: waitForConnection answers true only right after using
    // it, with no events served in between.
    CSynchHelper* helper = m_pMainWindow->GetSynchHelper();
    if (!helper)
        return E_FAIL;
    const HRESULT configured = helper->Configure(nullptr, false, false, nullptr);
    // A nonzero outcome of the configuration ends the call with 0 and without a run, so 0 does not
    // prove to the client that a run took place.
    if (configured != 0)
        return 0;
    // Tested again in case the window closed during the configuration.
    if (!m_pMainWindow)
        return E_FAIL;
    // The flag is meant for this run, so the earlier flags are put back afterwards. Coming from
    // SynchroniseByIMEI with flags 0 at first, the saved value is 0x10, the run sees 0x18, this
    // method puts back 0x10 and the caller then 0.
    const int startFlags = m_pMainWindow->GetStartFlags();
    m_pMainWindow->SetStartFlags(startFlags | IMainDialog::kStartedByAutomation);
    const bool finished = waitForRun();
    if (m_pMainWindow)
        m_pMainWindow->SetStartFlags(startFlags);
    return finished ? 0 : E_FAIL;
}

HRESULT CQuenlo2DlgAutoProxy::SynchroniseByID2(std::int32_t deviceId, const QString& name)
{
    try {
        CSynchHelper* helper = m_pMainWindow ? m_pMainWindow->GetSynchHelper() : nullptr;
        if (helper)
            helper->SetRunName(name);
        const HRESULT result = SynchroniseByID(deviceId);
        // The run has served events, so the helper is fetched again before the name is cleared; a
        // name left in place would stay for a later run. SynchroniseByID turns standard exceptions
        // into a code, so this step is reached after them too.
        helper = m_pMainWindow ? m_pMainWindow->GetSynchHelper() : nullptr;
        if (helper)
            helper->SetRunName({});
        return result;
    } catch (const std::exception&) {
        return kDispatchException;
    }
}

HRESULT CQuenlo2DlgAutoProxy::SynchroniseByIMEI(const QString& imei, const QString& name)
{
    try {
        CSynchHelper* helper = m_pMainWindow ? m_pMainWindow->GetSynchHelper() : nullptr;
        CConnectionHandler* handler = helper ? helper->GetConnectionHandler() : nullptr;
        // Until the connection handler has started no lookup is made, and the client is asked to
        // try again.
        if (!handler || !handler->IsStarted())
            return E_PENDING;
        // The same IMEI reuses the identifier found before, but a lookup that gave -1 is repeated,
        // so a phone that turns up later in the session is found.
        if (imei != m_strImei || m_nDeviceId == -1) {
            m_strImei = imei;
            m_nDeviceId = CKavrelHelper().GetDeviceConnectionValue(imei);
        }
        if (m_nDeviceId == -1)
            return E_FAIL;
        const int startFlags = m_pMainWindow->GetStartFlags();
        m_pMainWindow->SetStartFlags(startFlags | IMainDialog::kStartedByImei);
        const HRESULT result = SynchroniseByID2(m_nDeviceId, name);
        if (m_pMainWindow)
            m_pMainWindow->SetStartFlags(startFlags);
        return result;
    } catch (const std::exception&) {
        return kDispatchException;
    }
}

// The return value tells only whether the call was dispatched; the member's own code travels in
// `result`. An Init refused with kRunning therefore returns 0 here and puts kRunning in `result`.
// Argument counts must match exactly.
platform::HResult CQuenlo2DlgAutoProxy::invoke(std::int32_t member,
                                               const QList<platform::Variant>& arguments,
                                               platform::Variant& result)
{
    const auto needs = [&](qsizetype count) { return arguments.size() == count; };
    HRESULT answer = 0;
    switch (member) {
    case kInit:
        if (!needs(0))
            return platform::DISP_E_BADPARAMCOUNT;
        answer = Init();
        break;
    case kSynchroniseByID:
        if (!needs(1))
            return platform::DISP_E_BADPARAMCOUNT;
        answer = SynchroniseByID(arguments[0].toInt32());
        break;
    case kTerm:
        if (!needs(0))
            return platform::DISP_E_BADPARAMCOUNT;
        answer = Term();
        break;
    case kSynchroniseByID2:
        if (!needs(2))
            return platform::DISP_E_BADPARAMCOUNT;
        answer = SynchroniseByID2(arguments[0].toInt32(), arguments[1].toText());
        break;
    case kSynchroniseByIMEI:
        if (!needs(2))
            return platform::DISP_E_BADPARAMCOUNT;
        answer = SynchroniseByIMEI(arguments[0].toText(), arguments[1].toText());
        break;
    default:
        return platform::DISP_E_MEMBERNOTFOUND;
    }
    result = platform::Variant(std::int32_t(answer));
    return 0;
}

} // namespace quenlo2
