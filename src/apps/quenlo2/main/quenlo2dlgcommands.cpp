// The main window's commands, from its buttons, the tray menu, the trigger and the automation
// objects.

#include "quenlo2/main/quenlo2dlg.h"

#include "quenlo2/app/applicationlock.h"
#include "quenlo2/app/commandline.h"
#include "quenlo2/automation/accesssession.h"
#include "quenlo2/automation/automationcodes.h"
#include "quenlo2/automation/taskaccess.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/run/synchhelper.h"
#include "quenlo2/run/synchsupport.h"
#include "quenlo2/transport/connectionhandler.h"

#include "ostrel/dialogs/commonaboutdlg.h"
#include "platform/messages/windowmessages.h"
#include "syncapi/progress3.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/showhelp.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QCoreApplication>

namespace quenlo2 {

using syncmodel::E_FAIL;
using syncmodel::E_PENDING;
using syncmodel::S_OK;

namespace {

constexpr std::uint32_t kMainHelpTopic = 1026;
constexpr std::uint32_t kAboutCaption = 20005;
constexpr std::uint32_t kApplicationTitle = 20000;
constexpr std::uint32_t kAboutBottomLine = 20072;
constexpr std::uint32_t kAboutCaptionIcon = 17310;
constexpr std::uint32_t kAboutPicture = 5043;
/// The reason given to an open configuration that the program closes.
constexpr int kCloseForExit = 5;

// Run flags of the runs that the window starts.
constexpr std::int16_t kRunByAutomation = 0x100;
constexpr std::int16_t kRunWithoutMainWindow = 0x200;
constexpr std::int16_t kRunFromMainWindow = 0x800;
// Equals 0x800 | 0x100 | 0x4, so it contains the bits of kRunFromMainWindow and kRunByAutomation.
constexpr std::int16_t kRunAutomatic = 0x904;

} // namespace

bool CQuenlo2Dlg::OnCommand(std::uint32_t id, std::uint16_t code)
{
    switch (id) {
    // Both buttons lead to the same toggle, which goes by m_nState and not by the button pressed.
    // kCommandSynchronise below can only start a run.
    case kSynchroniseButton:
    case kStopButton:
        OnStartOrStop();
        return true;
    case kShowLogButton:
    case kCommandShowLog:
        OnShowLog();
        return true;
    case kConfigureButton:
    case kCommandConfigure:
        OnConfigure(0, true);
        return true;
    case kSelectPhoneButton:
    case kCommandSelectPhone:
        OnSelectPhone();
        return true;
    case kCloseButton:
        // Queued, so that the button's click is dealt with before OnCancel hides the window under
        // it.
        QMetaObject::invokeMethod(
            this, [this] { OnCancel(); }, Qt::QueuedConnection);
        return true;
    case kCommandAbout:
        OnAbout();
        return true;
    case kCommandSynchronise:
        OnSynchronise();
        return true;
    case kCommandRunAtStartup:
        OnRunAtStartup();
        return true;
    case kCommandHelp:
        syncdialogs::ShowHelp(kMainHelpTopic, syncdialogs::kHelpTopic, window());
        return true;
    case kCommandExit:
        OnExit();
        return true;
    case kCommandAdvancedConfiguration:
        // The level is tested here too, since PostCommand and RunCommand can bring this id without
        // the test menu. It counts as handled either way.
        if (GetEnvironmentControl().GetTestingLevel() & kTestingMenuLevels)
            OnConfigure(1, false);
        return true;
    case kCommandAutomaticSync:
        OnAutomaticSync();
        return true;
    case kCommandResetPartnership:
        ResetPartnership();
        return true;
    default:
        return CKavrelDialog::OnCommand(id, code);
    }
}

bool CQuenlo2Dlg::IsPhoneConnected() const
{
    return m_pSynchHelper && m_pSynchHelper->IsConnected();
}

std::int16_t CQuenlo2Dlg::RunFlags() const
{
    // Gives 0x800 for a normal start, 0x100 for one by automation, and 0x300 when the IMEI bit is
    // set as well.
    if (!(m_nStartFlags & START_AUTOMATION))
        return kRunFromMainWindow;
    return std::int16_t(kRunByAutomation
                        | (m_nStartFlags & kStartedByImeiFlag ? kRunWithoutMainWindow : 0));
}

void CQuenlo2Dlg::OnStartOrStop()
{
    if (!(m_nState & STATE_SYNCHRONISING)) {
        OnSynchronise();
        return;
    }
    DisableFocusedButton(kStopButton);
    AbortRun();
}

void CQuenlo2Dlg::AbortRun()
{
    // Both flags are set before Abort, so that whatever reads them during that call already sees
    // the stop. They are set even when there is no sink.
    m_bAbortRequested = true;
    m_bStopChosen = true;
    // The sink also signals the event that the phone transport's waits watch, so that a phone
    // that has stopped answering does not hold the run.
    if (IProgress3* sink = m_pSynchHelper ? m_pSynchHelper->CurrentSink() : nullptr)
        sink->Abort();
}

void CQuenlo2Dlg::OnSynchronise()
{
    if (!IsPhoneConnected() || (m_nState & (STATE_SYNCHRONISING | STATE_CONFIGURING)))
        return;
    // While EnsureConfigured runs, this bit turns away another Synchronise, Configure, automatic
    // run or partnership reset.
    m_nState |= STATE_CONFIGURING;
    const std::int16_t flags = RunFlags();
    int synchroniseNow = 1;
    const HRESULT configured = m_pSynchHelper->EnsureConfigured(window(), &synchroniseNow);
    m_nState &= ~STATE_CONFIGURING;
    // Starts out as a failure, so that a configuration that failed or left synchroniseNow at 0
    // also reaches the posted WM_SYNCH_FINISHED below.
    HRESULT started = E_FAIL;
    if ((configured == 0 || configured == 1) && synchroniseNow && m_pSynchHelper)
        started = m_pSynchHelper->StartSync(1, flags);
    // A run that failed has told of its end already; only a run that never began needs one.
    if (started < 0 && m_pSynchHelper && !m_pSynchHelper->IsRunning())
        platform::postMessage(m_pSynchHelper->handle(), WM_SYNCH_FINISHED, 0, E_FAIL);
}

void CQuenlo2Dlg::OnConfigure(int mode, bool clearNewTask)
{
    if (!m_pSynchHelper || (m_nState & (STATE_CONFIGURING | STATE_SYNCHRONISING)))
        return;
    m_nState |= STATE_CONFIGURING;
    CConnectionHandler* handler = m_pSynchHelper->GetConnectionHandler();
    // The connection is switched off while the configuration is open; its state is read first, so
    // that it can be put back afterwards.
    const bool enabled = handler && handler->IsConnectionEnabled();
    if (handler)
        handler->EnableConnection(0);
    int synchroniseNow = 0;
    m_pSynchHelper->Configure(window(), mode != 0 || m_bNewTask != 0, true, &synchroniseNow);
    // The handler is fetched again, so that nothing relies on the pointer from before Configure.
    // If there was none then, enabled is false and a handler found now gets 0.
    if (CConnectionHandler* after =
            m_pSynchHelper ? m_pSynchHelper->GetConnectionHandler() : nullptr)
        after->EnableConnection(enabled ? 1 : 0);
    // Cleared only after Configure has been given the flag. The advanced command passes false and
    // leaves it set.
    if (clearNewTask)
        m_bNewTask = 0;
    // The bit has to go before the commands are worked out from the state, and before a posted
    // kCommandSynchronise arrives, which OnSynchronise would otherwise refuse.
    m_nState &= ~STATE_CONFIGURING;
    UpdateCommandsFromState();
    if (!synchroniseNow)
        return;
    // In an automation session the wish to synchronise is left with the task access object;
    // otherwise it is queued as an ordinary command.
    if (IsAccessSessionActive() && (m_nStartFlags & START_AUTOMATION))
        CTaskAccess::SetSynchroniseNowRequestedOfFirst();
    else
        PostCommand(kCommandSynchronise);
}

void CQuenlo2Dlg::OnShowLog()
{
    if (!m_pSynchHelper || (m_nState & STATE_SYNCHRONISING))
        return;
    if (!m_pSynchHelper->GetSupport())
        m_pSynchHelper->RecreateSupport();
    // Asked for again, because there may be no support object even after RecreateSupport.
    if (CSynchSupport* support = m_pSynchHelper->GetSupport())
        support->DisplayLog();
}

void CQuenlo2Dlg::OnRunAtStartup()
{
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    environment.SetRunAtStartup(!environment.IsRunAtStartup(),
                                QCoreApplication::applicationFilePath());
}

bool CQuenlo2Dlg::CanExit() const
{
    // A normal start can always exit. One by automation also needs CanExitApplication() to agree
    // and no run to be going on.
    if (!(m_nStartFlags & START_AUTOMATION))
        return true;
    return CanExitApplication() && !(m_nState & STATE_SYNCHRONISING);
}

void CQuenlo2Dlg::OnExit()
{
    // Exit during a run only asks the run to stop: m_bClosing stays unset and the window is not
    // ended here.
    if (m_nState & STATE_SYNCHRONISING) {
        AbortRun();
        return;
    }
    if (!CanExit()) {
        HideWindow();
        return;
    }
    // From here on eventFilter lets close events through, and IsClosing() answers true, so this
    // comes before the closing steps.
    m_bClosing = true;
    // A notice still open over the hidden window would otherwise hold the program until it
    // is answered.
    closeChild();
    syncdialogs::ShowHelp(0, syncdialogs::kHelpCloseAll, nullptr);
    if (m_pSynchHelper) {
        // A set STATE_CONFIGURING bit means that a call such as OnConfigure has not returned yet,
        // so its configuration is told to close before the window ends.
        m_pSynchHelper->CloseConnection();
        if (m_nState & STATE_CONFIGURING)
            m_pSynchHelper->CloseConfiguration(kCloseForExit);
    }
    EndDialog(syncdialogs::IDOK);
}

void CQuenlo2Dlg::OnSelectPhone()
{
    if (!m_pSynchHelper || !m_pSynchHelper->SupportsDeviceSelection()
        || (m_nState & STATE_SYNCHRONISING))
        return;
    m_pSynchHelper->SelectPhone(true);
}

void CQuenlo2Dlg::OnAutomaticSync()
{
    // An automatic run gives way to automation, to an open configuration and to a running run. It
    // goes straight to StartSync, without the EnsureConfigured step of OnSynchronise.
    if ((m_nStartFlags & START_AUTOMATION) || !m_pSynchHelper
        || (m_nState & (STATE_CONFIGURING | STATE_SYNCHRONISING)))
        return;
    m_pSynchHelper->StartSync(1, kRunAutomatic);
}

HRESULT CQuenlo2Dlg::ResetPartnership()
{
    // Each refusal has its own answer: E_FAIL without helper or support, kRunning during a run,
    // kConfiguring during a configuration.
    if (!m_pSynchHelper || !m_pSynchHelper->GetSupport())
        return E_FAIL;
    if (m_nState & STATE_SYNCHRONISING)
        return kRunning;
    if (m_nState & STATE_CONFIGURING)
        return kConfiguring;
    // The reset borrows the configuring bit, so that OnSynchronise and OnConfigure do nothing
    // until it returns.
    m_nState |= STATE_CONFIGURING;
    const HRESULT result = m_pSynchHelper->ResetPartnership();
    m_nState &= ~STATE_CONFIGURING;
    return result;
}

void CQuenlo2Dlg::OnAbout()
{
    // The box runs modally while messages still arrive, so the command can come again; the bit
    // keeps a second box from opening.
    if (m_nState & STATE_ABOUT)
        return;
    m_nState |= STATE_ABOUT;
    UpdateCommandsFromState();
    ostrel::ABOUTBOXPARAMS params;
    params.hStringInstance = syncdialogs::LanguageLibrary();
    params.hImageInstance = syncdialogs::ThemeLibrary();
    params.hParent = window();
    params.nCaptionStringId = kAboutCaption;
    params.nTitleStringId = kApplicationTitle;
    params.nBottomLineStringId = kAboutBottomLine;
    params.nCaptionIconBitmapId = kAboutCaptionIcon;
    params.nAppBitmapId = kAboutPicture;
    ostrel::CCommonAboutDlg about;
    // Passed by address, so params has to stay alive until DoModal returns.
    about.SetAboutBoxParams(&params);
    about.DoModal();
    m_nState &= ~STATE_ABOUT;
    UpdateCommandsFromState();
}

HRESULT CQuenlo2Dlg::SelectDevice(int id)
{
    if (!m_pSynchHelper)
        return E_FAIL;
    if (!m_pSynchHelper->GetConnectionHandler())
        return E_PENDING;
    if (m_pSynchHelper->CurrentDeviceId() == id)
        return S_OK;
    // Selecting takes several calls: while another phone is connected, a call only disconnects it
    // and answers E_PENDING. The choice itself is made by a later call that finds none connected.
    if (m_pSynchHelper->IsConnected()) {
        m_pSynchHelper->DisconnectDevice();
        return E_PENDING;
    }
    const HRESULT selected = m_pSynchHelper->SelectDeviceById(id);
    const int current = m_pSynchHelper->CurrentDeviceId();
    // kAnyDevice is met by any current id but -1: id -2 with current 3 gives S_OK. With id 5 and
    // current 3 the answer is E_PENDING if SelectDeviceById succeeded, else E_FAIL.
    if ((id == kAnyDevice && current != -1) || current == id)
        return S_OK;
    return selected >= 0 ? E_PENDING : E_FAIL;
}

int CQuenlo2Dlg::SaveDeviceSelection()
{
    m_nSavedDeviceId = m_pSynchHelper ? m_pSynchHelper->CurrentDeviceId() : -1;
    return 0;
}

int CQuenlo2Dlg::RestoreDeviceSelection()
{
    // When the saved phone is still the current one, its connection is left alone instead of being
    // dropped and made again.
    if (!m_pSynchHelper || m_pSynchHelper->CurrentDeviceId() == m_nSavedDeviceId)
        return 0;
    m_pSynchHelper->DisconnectDevice();
    m_pSynchHelper->PostSelectDevice(m_nSavedDeviceId);
    return 0;
}

} // namespace quenlo2
