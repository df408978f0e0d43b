/*
 * Serves another program as a task provider, with invoke checking member, argument count and
 * session before it dispatches. Init claims the access session shared with the other automation
 * objects, SelectDevice is repeated until the phone is current, the task members then drive the
 * main window's commands, and Term gives everything back. Commands and waits can let the main
 * window close, so its pointer is tested again after them. The flag for an immediate run is set
 * from outside while a configuration command is still running inside configure.
 */
#include "quenlo2/automation/taskaccess.h"

#include "quenlo2/app/applicationlock.h"
#include "quenlo2/automation/accesssession.h"
#include "quenlo2/automation/automationcodes.h"
#include "quenlo2/automation/automationwait.h"
#include "quenlo2/automation/progressclient.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/progress/quenlo2dlgautoproxy2.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/run/synchhelper.h"

#include "syncmodel/environment/environmentcontrol.h"

#include <exception>
#include <vector>

namespace quenlo2 {

using namespace syncmodel;

namespace {

constexpr int kRunSliceMs = 100;
/// How long a serial number that no phone has is answered with "try again".
constexpr qint64 kSelectPatienceMs = 5000;
constexpr std::int32_t kSynchroniseNowAnswer = 3;
// A mask: one of the top four bits is enough, so a testing level of 0x1000 shows the result box
// and 0x0FFF does not.
constexpr std::uint16_t kTestingShowsResult = 0xF000;
constexpr int kYesNoQuestion = 0x24;
constexpr int IDYES = 6;

std::vector<CTaskAccess*>& liveObjects()
{
    static std::vector<CTaskAccess*> objects;
    return objects;
}

// Returns a reference so that the constructor and destructor can assign it. When the first object
// dies, those already alive do not move up; the next one constructed takes the place.
CTaskAccess*& firstObject()
{
    static CTaskAccess* first = nullptr;
    return first;
}

} // namespace

CTaskAccess::CTaskAccess(IMainDialog* mainWindow)
    : m_pMainWindow(mainWindow)
{
    LockApplication();
    liveObjects().push_back(this);
    if (!firstObject())
        firstObject() = this;
}

CTaskAccess::~CTaskAccess()
{
    std::erase(liveObjects(), this);
    if (firstObject() == this)
        firstObject() = nullptr;
    UnlockApplication();
}

void CTaskAccess::ClearMainWindowOfAll()
{
    for (CTaskAccess* object : liveObjects())
        object->m_pMainWindow = nullptr;
}

// The flag is read by configure once its command returns. With no first object the request is
// dropped.
void CTaskAccess::SetSynchroniseNowRequestedOfFirst()
{
    if (CTaskAccess* first = firstObject())
        first->m_bSynchroniseNow = true;
}

HRESULT CTaskAccess::Init(std::int32_t ownerWindow)
{
    // A repeated Init within a session changes nothing, not even the owner window.
    if (m_bInitialised)
        return 0;
    m_bSynchroniseNow = false;
    m_nOwnerWindow = ownerWindow;
    m_nDeviceId = -1;
    // An invalid timer makes the next SelectDevice begin a new lookup and a new waiting period,
    // whichever serial number it gets.
    m_cacheTime.invalidate();
    m_strSerialNumber.clear();
    HRESULT result = 0;
    try {
        if (!m_pMainWindow)
            result = E_POINTER;
        else if (IsAccessSessionActive())
            result = kSessionActive;
        else if (m_pMainWindow->GetState() & IMainDialog::STATE_SYNCHRONISING)
            result = kRunning;
        else if (m_pMainWindow->GetState() & IMainDialog::STATE_CONFIGURING)
            result = kConfiguring;
        else if (m_pMainWindow->SaveDeviceSelection() != 0)
            result = E_FAIL;
        else {
            BeginAccessSession();
            // Unlike the flag of a single run, this one stays for the whole session until Term
            // removes it. RunTask saves and restores the flags with it included.
            m_pMainWindow->SetStartFlags(m_pMainWindow->GetStartFlags()
                                         | IMainDialog::kStartedByAutomation);
            if (CSynchHelper* helper = m_pMainWindow->GetSynchHelper())
                helper->SuspendAutomaticSync(true);
        }
    } catch (const std::exception&) {
        result = kServerFault;
    }
    // Failure codes are negative, so a refused Init leaves the object without a session and invoke
    // keeps turning the task members away.
    m_bInitialised = result >= 0;
    return result;
}

HRESULT CTaskAccess::Term()
{
    if (!m_bInitialised)
        return 0;
    HRESULT result = 0;
    try {
        if (!m_pMainWindow)
            result = E_POINTER;
        else if (m_pMainWindow->GetState() & IMainDialog::STATE_SYNCHRONISING)
            result = E_FAIL;
        else if (m_pMainWindow->RestoreDeviceSelection() != 0)
            result = E_FAIL;
        else {
            if (CSynchHelper* helper = m_pMainWindow->GetSynchHelper())
                helper->SuspendAutomaticSync(false);
            m_pMainWindow->SetStartFlags(m_pMainWindow->GetStartFlags()
                                         & ~IMainDialog::kStartedByAutomation);
            EndAccessSession();
        }
    } catch (const std::exception&) {
        result = kDispatchException;
    }
    m_bSynchroniseNow = false;
    m_nDeviceId = -1;
    m_cacheTime.invalidate();
    m_strSerialNumber.clear();
    // A failed Term keeps the session, so that the client can call it again once the run is over.
    // The chosen phone is forgotten even then and has to be selected anew.
    m_bInitialised = result < 0;
    return result;
}

HRESULT CTaskAccess::SelectDevice(const QString& serialNumber)
{
    // Only a new serial number restarts the clock; repeated calls with the same one count from the
    // first.
    if (serialNumber != m_strSerialNumber || !m_cacheTime.isValid()) {
        m_strSerialNumber = serialNumber;
        m_nDeviceId = -1;
        m_cacheTime.start();
    }
    // Looked up again in each call until a device is found. With none, a call 1200 ms after the
    // first answers E_PENDING and one at 5000 ms E_FAIL; once found, the main window's own answer
    // is returned and this limit no longer matters.
    if (m_nDeviceId == -1)
        m_nDeviceId = CKavrelHelper().GetDeviceConnectionValue(serialNumber);
    if (m_nDeviceId != -1 && m_pMainWindow)
        return m_pMainWindow->SelectDevice(m_nDeviceId);
    return m_cacheTime.elapsed() < kSelectPatienceMs ? E_PENDING : E_FAIL;
}

// Without a window, helper or run support the summary is empty and the answer still 0, so 0 does
// not prove that there is a summary.
HRESULT CTaskAccess::GetTaskSummary(QString& summary)
{
    CSynchHelper* helper = m_pMainWindow ? m_pMainWindow->GetSynchHelper() : nullptr;
    CSynchSupport* support = helper ? helper->GetSupport() : nullptr;
    summary = support ? support->BuildTaskSummary() : QString();
    return 0;
}

HRESULT CTaskAccess::configure(bool newTask, std::int32_t* result)
{
    if (!m_pMainWindow)
        return E_POINTER;
    // The answer tells of this configuration only: an earlier request was for an earlier one.
    m_bSynchroniseNow = false;
    // Makes the client's window the owner of the dialogs for this command; the 0 set afterwards
    // keeps later dialogs from being tied to it.
    m_pMainWindow->SetTaskId(m_nOwnerWindow);
    if (newTask)
        m_pMainWindow->SetNewTask(1);
    m_pMainWindow->RunCommand(kCommandConfigure);
    if (m_pMainWindow) {
        m_pMainWindow->SetTaskId(0);
        m_pMainWindow->SetNewTask(0);
    }
    // Written only when the user asked for a run; otherwise the client's variable keeps the value
    // it had. `result` may be null.
    if (result && m_bSynchroniseNow)
        *result = kSynchroniseNowAnswer;
    return 0;
}

HRESULT CTaskAccess::NewTask(std::int32_t* result)
{
    return configure(true, result);
}

HRESULT CTaskAccess::EditTask(std::int32_t* result)
{
    return configure(false, result);
}

/// Waits until the main window signals the end of the run; false when the program began to
/// close first.
bool CTaskAccess::waitForRun()
{
    // Has to exist and be reset before the run starts, or the signal of a short run could be lost.
    std::unique_ptr<platform::NamedEvent> finished = CreateFinishedEvent();
    if (!finished)
        return false;
    m_pMainWindow->SetTaskId(m_nOwnerWindow);
    // Starts a run only when none goes on; otherwise the same call asks the running one to stop.
    m_pMainWindow->StartOrCancel();
    return WaitServing(*finished, kRunSliceMs,
                       [this] { return !m_pMainWindow || m_pMainWindow->IsClosing(); })
           == WaitEnd::Signalled;
}

HRESULT CTaskAccess::RunTask(platform::ComponentPtr<platform::IComponent> clientSink)
{
    if (!m_pMainWindow)
        return E_POINTER;
    CSynchHelper* helper = m_pMainWindow->GetSynchHelper();
    const int startFlags = m_pMainWindow->GetStartFlags();
    m_pMainWindow->SetStartFlags(startFlags | IMainDialog::kStartedByAutomation);

    // The helper reports to this object, which relays to the client. A client sink with IProgress3
    // is used directly, one with automation only is wrapped in CProgressClient, and one with
    // neither is not attached.
    platform::ComponentPtr<CQuenlo2DlgAutoProxy2> sink(new CQuenlo2DlgAutoProxy2);
    if (auto progress = clientSink.as<IProgress3>())
        sink->SetClientSink(progress);
    else if (auto automation = clientSink.as<platform::IAutomation>())
        sink->SetClientSink(platform::ComponentPtr<IProgress3>(new CProgressClient(automation)));
    // Handed over as a plain pointer, so `sink` must hold the object until the helper has been
    // given null below.
    if (helper)
        helper->SetExternalSink(sink.get());

    // The answer is not needed: the owner, flags and sink must be put back whether the run ended
    // or the program is closing.
    waitForRun();

    if (m_pMainWindow) {
        m_pMainWindow->SetTaskId(0);
        m_pMainWindow->SetStartFlags(startFlags);
        helper = m_pMainWindow->GetSynchHelper();
    }
    if (helper)
        helper->SetExternalSink(nullptr);
    sink = {};
    CSynchSupport* support = helper ? helper->GetSupport() : nullptr;
    const HRESULT result = support ? support->GetResult() : 0;
    if (support && (GetEnvironmentControl().GetTestingLevel() & kTestingShowsResult))
        showResult(result);
    return result;
}

void CTaskAccess::showResult(HRESULT result)
{
    // Eight digits with leading zeros: 0 gives 00000000 and kRunning gives 800106FF. The unsigned
    // cast keeps a negative code from being widened with its sign.
    const QString code = u"%1"_qs.arg(std::uint32_t(result), 8, 16, QChar(u'0')).toUpper();
    const QString text = u"CTaskAccess::RunTask() returning 0x%1 (%2)\n\nDisplay Log ?"_qs.arg(
        code, result < 0 ? u"Failed"_qs : u"Success"_qs);
    if (GetEnvironmentControl().DoMessageBox(text, kYesNoQuestion, 0) == IDYES)
        DisplayLog();
}

/// A reset that could not be saved is no success: the client hears why.
HRESULT CTaskAccess::ResetTask()
{
    return m_pMainWindow ? m_pMainWindow->ResetPartnership() : E_POINTER;
}

HRESULT CTaskAccess::DisplayLog()
{
    if (m_pMainWindow)
        m_pMainWindow->RunCommand(kCommandShowLog);
    return 0;
}

platform::HResult CTaskAccess::invoke(std::int32_t member,
                                      const QList<platform::Variant>& arguments,
                                      platform::Variant& result)
{
    // Indexed by member number, with entry 0 as a filler because members start at 1; SelectDevice,
    // 3, takes three arguments. The range test has to come before the table is read, and a new
    // member needs an entry here, a case below and a fitting upper bound.
    static constexpr int kArgumentCounts[] = {0, 1, 0, 3, 2, 2, 2, 2, 2, 1};
    if (member < kInit || member > kDisplayLog)
        return platform::DISP_E_MEMBERNOTFOUND;
    if (arguments.size() != kArgumentCounts[member])
        return platform::DISP_E_BADPARAMCOUNT;
    HRESULT answer = 0;
    // The call itself succeeds and kNoSession goes back as the result. It is positive, so a client
    // has to compare with it and not just test the sign.
    if (member != kInit && member != kTerm && !m_bInitialised) {
        result = platform::Variant(kNoSession);
        return 0;
    }
    try {
        switch (member) {
        case kInit:
            answer = Init(arguments[0].toInt32());
            break;
        case kTerm:
            answer = Term();
            break;
        case kSelectDevice:
            // Argument 0 is not read for the task members; the value or reference they use is
            // argument 1.
            answer = SelectDevice(arguments[1].toText());
            break;
        case kGetTaskSummary: {
            QString summary;
            answer = GetTaskSummary(summary);
            // An argument that yields no text reference gets no summary, while the answer stays
            // that of GetTaskSummary.
            if (QString* out = arguments[1].textReference())
                *out = summary;
            break;
        }
        case kNewTask:
            answer = NewTask(arguments[1].int32Reference());
            break;
        case kEditTask:
            answer = EditTask(arguments[1].int32Reference());
            break;
        case kRunTask:
            answer = RunTask(arguments[1].toObject());
            break;
        case kResetTask:
            answer = ResetTask();
            break;
        case kDisplayLog:
            answer = DisplayLog();
            break;
        }
    } catch (const std::exception&) {
        answer = kDispatchException;
    }
    result = platform::Variant(std::int32_t(answer));
    return 0;
}

} // namespace quenlo2
