/*
 * Builds the main window, runs its event loop and sends incoming messages to their handlers.
 * DoModal creates the window, and OnInitDialog sets up the message receiver, menus, tray icon and
 * commands. Once the loop turns, OnKickIdle posts WM_CREATE_HELPERS, and OnCreateHelpers makes the
 * sync helper and the desk stand trigger. Both are given handle(), so the receiver has to exist
 * before them. Until then m_pSynchHelper is null, and code that uses it has to test it.
 */
#include "quenlo2/main/quenlo2dlg.h"

#include "quenlo2/app/commandline.h"
#include "quenlo2/app/registeredmessages.h"
#include "quenlo2/automation/quenlo2dlgautoproxy.h"
#include "quenlo2/automation/taskaccess.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/traymenu.h"
#include "quenlo2/progress/quenlo2dlgautoproxy2.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/run/synchhelper.h"
#include "quenlo2/transport/messages.h"
#include "quenlo2/triggers/deskstandeventtrigger.h"

#include "ostrel/dialogs/splashscreen.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/resources/resourcemodule.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

namespace quenlo2 {

using syncmodel::E_FAIL;

namespace {

constexpr std::uint32_t kProgramIcon = 2042;
constexpr std::uint32_t kSplashPicture = 5003;
constexpr std::uint32_t kMainPicture = 5044;
constexpr int kSplashFadeMs = 250;
constexpr std::uint32_t kCountFormat = 2117;
constexpr std::uint32_t kStopText = 20105;
constexpr std::uint32_t kNoPhoneTip = 20019;
constexpr std::uint32_t kNoPhoneIcon = 6001;
/// The minimise button of the skinned caption.
constexpr std::uint32_t kCaptionMinimize = 0x2;
constexpr std::uint32_t kSysCommand = 0x0112;

QIcon themeIcon(std::uint32_t id)
{
    const platform::ResourceModule* theme = syncdialogs::ThemeLibrary();
    const QString path = theme ? theme->path(platform::ResourceType::Png, id) : QString();
    return path.isEmpty() ? QIcon() : QIcon(path);
}

// One row of the button table: a control id and the two picture ids that RegisterControls hands to
// AddButton. kNoImage stands in where a button has no second picture.
struct ButtonPictures
{
    std::uint32_t id;
    std::uint32_t first;
    std::uint32_t second;
};

constexpr ButtonPictures kButtons[] = {
    {CQuenlo2Dlg::kSynchroniseButton, 9000, 9001},
    {CQuenlo2Dlg::kStopButton, 9016, 9001},
    {CQuenlo2Dlg::kShowLogButton, 9002, 9003},
    {CQuenlo2Dlg::kConfigureButton, 9004, 9005},
    {CQuenlo2Dlg::kSelectPhoneButton, 9006, 9007},
    {CQuenlo2Dlg::kHelpButton, 34015, syncdialogs::CKavrelControlConverter::kNoImage},
    {CQuenlo2Dlg::kCloseButton, 35008, syncdialogs::CKavrelControlConverter::kNoImage},
};

} // namespace

CQuenlo2Dlg::CQuenlo2Dlg(int startFlags)
    : CKavrelDialog(kTemplate, nullptr)
    , m_nStartFlags(startFlags)
    , m_hIcon(themeIcon(kProgramIcon))
{
    m_strCountFormat = syncdialogs::LoadResourceString(kCountFormat);
    QObject::connect(&m_nidTray, &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) { OnTrayActivated(reason); });
}

CQuenlo2Dlg::~CQuenlo2Dlg()
{
    m_nidTray.hide();
    // The application and the automation objects refer to this window, so they let go of it before
    // the helper, the menus and the trigger are released.
    ClearAutomationWindows();
    if (m_pSynchHelper)
        m_pSynchHelper.reset();
    m_pTrayMenu.reset();
    m_pTestMenu.reset();
    if (m_pTrigger) {
        m_pTrigger->Stop();
        m_pTrigger.reset();
    }
}

void CQuenlo2Dlg::ClearAutomationWindows()
{
    // Clears the application's pointer only if it names this window, so that another registered
    // window stays in place.
    if (GetApplicationMainWindow() == this)
        SetApplicationMainWindow(nullptr);
    if (CQuenlo2DlgAutoProxy2* sink = CQuenlo2DlgAutoProxy2::FirstSink())
        sink->ClearMainWindow();
    CQuenlo2DlgAutoProxy::ClearMainWindowOfAll();
    CTaskAccess::ClearMainWindowOfAll();
}

void CQuenlo2Dlg::RegisterControls()
{
    for (const ButtonPictures& button : kButtons)
        AddButton(button.id, button.first, button.second);
    AddStaticText(kStatusText, 2);
    AddStaticText(kDetailText, 0);
    AddStaticText(kCountText, 0);
    AddStaticBitmap(kPicture, kMainPicture);
    AddCaptionFlags(kCaptionMinimize);
}

bool CQuenlo2Dlg::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    QDialog* dialog = window();
    // Installed again, the base's filter comes before the skinned frame's, which would otherwise
    // take the system commands first.
    dialog->installEventFilter(this);
    // handle() gives an empty handle until this receiver exists.
    m_receiver = std::make_unique<platform::MessageReceiver>(
        dialog, u"Quenlo2Dlg"_qs, syncdialogs::LoadResourceString(kTemplate));
    m_iconHandler.Create(dialog, kTrayFramesPerSecond, &m_trayPicture);

    SetButtonText(kStopButton, kStopText);
    if (QWidget* stop = GetDlgItem(kStopButton))
        stop->setToolTip(syncdialogs::LoadResourceString(kStopText));
    ArrangeDialogButtons(dialog, int(kCloseButton));
    PlaceRightOf(dialog, kHelpButton, kConfigureButton);
    PlaceRightOf(dialog, kConfigureButton, kSelectPhoneButton);

    CreateMenus();
    if (QProgressBar* bar = progressBar())
        bar->setTextVisible(false);
    SetOverallRange(0, 0);
    // The bar shows only while a run goes on.
    HideOverallBar();

    std::unique_ptr<ostrel::CZeltSplashScreen> splash;
    // A hidden start shows no splash screen; the flag tells OnKickIdle to hide the window.
    if (m_nStartFlags & START_HIDDEN) {
        m_bHideAtIdle = true;
    } else {
        splash = std::make_unique<ostrel::CZeltSplashScreen>(syncdialogs::ThemeLibrary(),
                                                             kSplashPicture);
        splash->Show(kSplashFadeMs);
    }
    dialog->update();
    dialog->setWindowIcon(m_hIcon);

    // Qt expects a tray icon to have its picture before it is shown, so picture and tip are set
    // ahead of AddTrayIcon.
    m_nidTray.setIcon(themeIcon(kNoPhoneIcon));
    SetTrayState(kNoPhoneTip, {}, kNoPhoneIcon);
    AddTrayIcon();

    if (splash)
        splash->Hide(kSplashFadeMs);
    // With nothing to enable or disable, the offered set stays as it is; the call only brings menu
    // items and buttons in line with it.
    UpdateCommands(0, 0);
    // Registered once the window, menus and tray are set up; ClearAutomationWindows takes it back
    // in the destructor.
    SetApplicationMainWindow(this);
    return true;
}

void CQuenlo2Dlg::CreateMenus()
{
    const platform::ResourceModule* language = syncdialogs::LanguageLibrary();
    m_pTrayMenu = language ? language->menu(kTrayMenu) : std::nullopt;
    // The first item has to be a popup, because InsertTestMenu adds to that item. Any other menu
    // is dropped, and the method returns before m_nCommands is set.
    if (!m_pTrayMenu || m_pTrayMenu->items.empty() || !m_pTrayMenu->items.front().isPopup()) {
        m_pTrayMenu.reset();
        return;
    }
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    // One bit within 0xF000 is enough: level 0x1000 adds the test menu, level 0x0FFF does not.
    if (environment.GetTestingLevel() & kTestingMenuLevels)
        InsertTestMenu();
    m_nCommands = kOfferWithoutPhone;
}

void CQuenlo2Dlg::InsertTestMenu()
{
    const platform::ResourceModule* language = syncdialogs::LanguageLibrary();
    m_pTestMenu = language->menu(kTestMenu);
    if (!m_pTestMenu || m_pTestMenu->items.empty()) {
        m_pTestMenu.reset();
        return;
    }
    InsertSubmenuBefore(m_pTrayMenu->items.front(), m_pTestMenu->items.front(), kCommandHelp);
}

void CQuenlo2Dlg::AddTrayIcon()
{
    // Also runs when TaskbarCreatedMessage arrives, so that the icon comes back after the taskbar
    // was made anew.
    RefreshTray(true);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_nidTray.show();
}

int CQuenlo2Dlg::DoModal()
{
    // Answers -1 when the window cannot be created, otherwise the code that the finished signal
    // carried.
    if (!Create())
        return -1;
    QDialog* dialog = window();
    int result = syncdialogs::IDCANCEL;
    // QDialog::exec() would return as soon as the dialog is hidden. This window must go on working
    // from the tray while hidden, so a loop of its own waits for finished instead.
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, [&](int code) {
        result = code;
        loop.quit();
    });
    if (!(m_nStartFlags & START_HIDDEN))
        dialog->show();
    // The zero timer fires only once the loop runs, so OnKickIdle, and through it the making of
    // the helpers, comes after the window is set up.
    QTimer::singleShot(0, this, [this] { OnKickIdle(); });
    loop.exec();
    dialog->hide();
    m_nidTray.hide();
    return result;
}

void CQuenlo2Dlg::OnKickIdle()
{
    if (m_bHideAtIdle) {
        HideWindow();
        // The flag clears once the window is really hidden. A window minimised for want of a tray
        // still counts as visible in Qt, so the flag then stays set.
        m_bHideAtIdle = window()->isVisible();
    }
    if (!m_pSynchHelper)
        ostrel::postSkinMessage(window(), WM_CREATE_HELPERS);
}

void CQuenlo2Dlg::OnCreateHelpers()
{
    // What already exists is kept, so a second WM_CREATE_HELPERS makes no second helper or
    // trigger.
    if (!m_pSynchHelper) {
        m_pSynchHelper = std::make_unique<CSynchHelper>();
        m_pSynchHelper->Start(handle(), window(), !(m_nStartFlags & START_AUTOMATION));
    }
    if (!m_pTrigger) {
        m_pTrigger = std::make_unique<CDeskStandEventTrigger>(handle(), ostrel::WM_COMMAND);
        // The trigger is given the same command id that the tray menu uses, so OnSynchronise's
        // checks apply to the desk stand as well.
        m_pTrigger->SetParams(kCommandSynchronise, 0);
        m_pTrigger->Start();
    }
    UpdateCommands(0, 0);
    if (!(m_nStartFlags & START_HIDDEN))
        BringToForeground();
}

platform::WindowHandle CQuenlo2Dlg::handle() const
{
    return m_receiver ? m_receiver->handle() : platform::WindowHandle();
}

QWidget* CQuenlo2Dlg::Widget()
{
    return window();
}

void CQuenlo2Dlg::BringToForeground()
{
    if (QDialog* dialog = window()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

bool CQuenlo2Dlg::HasTray()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CQuenlo2Dlg::HideWindow()
{
    QDialog* dialog = window();
    if (!dialog)
        return;
    // Without a tray nothing would lead back to a hidden window: it goes to the taskbar instead.
    if (HasTray())
        dialog->hide();
    else
        dialog->showMinimized();
}

void CQuenlo2Dlg::ShowMainWindow()
{
    QDialog* dialog = window();
    if (!dialog)
        return;
    // Unlike show(), this also restores a window that HideWindow had minimised.
    dialog->showNormal();
    BringToForeground();
}

void CQuenlo2Dlg::PostCommand(std::uint32_t id)
{
    // Queues the command, so it runs after the caller has returned, whereas RunCommand runs it
    // within the call. Without a window the command is dropped.
    if (window())
        ostrel::postSkinMessage(window(), ostrel::WM_COMMAND, ostrel::commandParameter(id));
}

void CQuenlo2Dlg::RunCommand(std::uint32_t id)
{
    OnCommand(id, 0);
}

bool CQuenlo2Dlg::eventFilter(QObject* watched, QEvent* event)
{
    // Until OnExit sets m_bClosing, a close event is swallowed and handled as OnCancel. Passed on,
    // it would finish the dialog and with it the loop in DoModal.
    if (watched == window() && event->type() == QEvent::Close && !m_bClosing) {
        event->ignore();
        OnCancel();
        return true;
    }
    return CKavrelDialog::eventFilter(watched, event);
}

void CQuenlo2Dlg::OnTimer(int id)
{
    // The click timer's id goes on to the base afterwards, like the other ids.
    if (id == m_nClickTimer)
        OnClickTimer();
    CKavrelDialog::OnTimer(id);
}

bool CQuenlo2Dlg::OnMessage(platform::MessageEvent* message)
{
    const std::uint32_t id = message->message();
    const std::uint64_t wParam = message->wParam();
    const std::int64_t lParam = message->lParam();
    // These three ids come from function calls, and case labels need constants, so they are
    // compared ahead of the switch.
    if (id == ShowMainWindowMessage()) {
        ShowMainWindow();
        return true;
    }
    if (id == CloseDownMessage()) {
        // Posted, so that OnExit runs only after this message has been answered.
        PostCommand(kCommandExit);
        return true;
    }
    if (id == TaskbarCreatedMessage()) {
        AddTrayIcon();
        return true;
    }
    switch (id) {
    case WM_TRAY_NOTIFY:
        OnTrayNotify(lParam);
        return true;
    case WM_DEVICE_CONNECTED:
        OnDeviceConnected();
        return true;
    case WM_DEVICE_DISCONNECTED:
        OnDeviceDisconnected();
        return true;
    case WM_DEVICE_NAME_CHANGED:
        // Without a helper the sender learns from the result that nothing was done: -1 here,
        // E_FAIL for WM_SYNCH_STARTED.
        if (!m_pSynchHelper)
            message->setResult(-1);
        else
            OnDeviceNameChanged();
        return true;
    case WM_REFRESH_COMMANDS:
        OnRefreshCommands();
        message->setResult(1);
        return true;
    case WM_CREATE_HELPERS:
        OnCreateHelpers();
        return true;
    case WM_TRAYANIMATIONDONE:
        OnTrayAnimationDone(wParam, lParam);
        return true;
    case WM_SYNCH_STARTING:
        OnSynchStarting();
        return true;
    case WM_SYNCH_STARTED:
        if (!m_pSynchHelper)
            message->setResult(E_FAIL);
        else
            OnSynchStarted(wParam);
        return true;
    case WM_SYNCH_FINISHED:
        OnSynchFinished(lParam);
        return true;
    case kSysCommand:
        // Here OnSysCommand decides whether the message counts as handled; the cases above answer
        // true outright.
        return OnSysCommand(wParam);
    default:
        return CKavrelDialog::OnMessage(message);
    }
}

} // namespace quenlo2
