#pragma once

#include "quenlo2/automation/maindialog.h"
#include "quenlo2/progress/progresswindow.h"
#include "quenlo2/tray/iconhandler.h"

#include "platform/resources/menu.h"
#include "syncdialogs/base/kavreldialog.h"

#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;

namespace platform {
class MessageReceiver;
}

namespace quenlo2 {

class CDeskStandEventTrigger;
class CSynchHelper;

/// The sync application's main window and its tray icon. It shows the connected phone and the
/// state of its partnership, offers Synchronise, Configure, Show log, Select phone, Help and
/// Close, shows a run's progress for the progress sink, and relays the automation objects'
/// requests to the sync helper, which it owns with the desk stand's trigger. Closing it only
/// hides it: the program goes on in the tray until Exit.
class CQuenlo2Dlg : public syncdialogs::CKavrelDialog, public IProgressWindow, public IMainDialog
{
public:
    static constexpr std::uint32_t kTemplate = 20500;

    enum State : std::uint16_t {
        STATE_ABOUT = 0x1,
        STATE_CONFIGURING = 0x2,
        STATE_SYNCHRONISING = 0x4,
    };

    /// What the window offers; each bit switches a tray menu item and a button.
    enum CommandBit : int {
        kOfferSynchronise = 0x01,
        kOfferConfigure = 0x02,
        kOfferShowLog = 0x04,
        kOfferSelectPhone = 0x08,
        kOfferAbout = 0x10,
        kOfferAll = 0x1F,
        /// What is offered without a phone.
        kOfferWithoutPhone = kOfferShowLog | kOfferSelectPhone | kOfferAbout,
        kOfferPhoneCommands = kOfferSynchronise | kOfferConfigure,
    };

    enum Command : std::uint32_t {
        kCommandAbout = 20532,
        kCommandConfigure = 20533,
        kCommandSynchronise = 20534,
        kCommandShowLog = 20535,
        kCommandRunAtStartup = 20536,
        kCommandHelp = 20537,
        kCommandExit = 20538,
        kCommandAdvancedConfiguration = 20539,
        kCommandSelectPhone = 20540,
        kCommandAutomaticSync = 20541,
        kCommandResetPartnership = 20542,
    };

    enum Control : std::uint32_t {
        kHelpButton = 9,
        kSynchroniseButton = 20622,
        kStopButton = 20825,
        kShowLogButton = 20648,
        kConfigureButton = 20659,
        kSelectPhoneButton = 20793,
        kCloseButton = 20794,
        kStatusText = 20791,
        kDetailText = 20792,
        kCountText = 20796,
        kPicture = 20700,
        kProgressBar = 20795,
    };

    // Private window messages.
    static constexpr std::uint32_t WM_TRAY_NOTIFY = 0x2400;
    static constexpr std::uint32_t WM_REFRESH_COMMANDS = 0x2409;
    static constexpr std::uint32_t WM_CREATE_HELPERS = 0x240A;
    /// The mouse messages that WM_TRAY_NOTIFY carries in lParam.
    enum TrayMouse : std::int64_t {
        WM_LBUTTONDOWN = 0x0201,
        WM_LBUTTONDBLCLK = 0x0203,
        WM_RBUTTONDOWN = 0x0204,
    };

    static constexpr std::uint32_t kTrayMenu = 20530;
    static constexpr std::uint32_t kTestMenu = 20531;
    static constexpr std::uint32_t kTrayIconId = 4096;
    static constexpr int kClickTimer = 4101;
    static constexpr int kTrayFramesPerSecond = 10;
    /// "TestingLevel" bits that add the test menu.
    static constexpr std::uint16_t kTestingMenuLevels = 0xF000;
    static constexpr int kRecentSessions = 8;
    /// SelectDevice: any phone will do.
    static constexpr int kAnyDevice = -2;
    /// The m_nStartFlags bit that the automation objects set for a run chosen by IMEI.
    static constexpr int kStartedByImeiFlag = kStartedByImei;
    /// The settings value that turns the closing notice off.
    static constexpr char16_t kWarnMinimize[] = u"WarnMinimize";

    /// `startFlags` are the application's (START_HIDDEN and the others).
    explicit CQuenlo2Dlg(int startFlags);
    ~CQuenlo2Dlg() override;

    /// Runs the window until Exit; with START_HIDDEN the window is made but not shown.
    int DoModal();

    // The progress sink's view of the window.
    void SetOverallRange(int low, int high) override;
    void SetProgressPosition(int position) override;
    void HideOverallBar() override;
    std::pair<int, int> ProgressRange() const override;
    void SetProgressRange(int low, int high) override;
    void SetProgressValue(int value) override;
    QString StatusText() const override;
    void SetStatusText(const QString& text) override;
    void SetDetailText(const QString& text) override;
    void SetCountText(const QString& text) override;
    void ResetProgress() override;
    int GetDisplayMode() const override { return m_nDisplayMode; }
    void SetDisplayMode(int mode) override { m_nDisplayMode = mode; }
    bool IsAbortRequested() const override { return m_bAbortRequested; }
    void SetAbortRequested(bool requested) override { m_bAbortRequested = requested; }
    bool IsStopChosen() const override { return m_bStopChosen; }
    void SetFirstFailure(const QString& text) override { m_firstFailure = text; }
    QWidget* Widget() override;
    void BringToForeground() override;

    // The automation objects' view of the window.
    HRESULT SelectDevice(int id) override;
    int SaveDeviceSelection() override;
    int RestoreDeviceSelection() override;
    std::uint16_t GetState() const override { return m_nState; }
    int GetStartFlags() const override { return m_nStartFlags; }
    void SetStartFlags(int flags) override { m_nStartFlags = flags; }
    void SetTaskId(int id) override { m_nTaskId = id; }
    void SetNewTask(int mode) override { m_bNewTask = mode; }
    void HideMainWindow() override { HideWindow(); }
    CSynchHelper* GetSynchHelper() override { return m_pSynchHelper.get(); }
    void PostCommand(std::uint32_t id) override;
    void RunCommand(std::uint32_t id) override;
    HRESULT ResetPartnership() override;
    void StartOrCancel() override { OnStartOrStop(); }
    bool IsClosing() const override { return m_bClosing; }

    /// Hides the window into the tray; without a tray it is minimised instead, never hidden.
    void HideWindow();
    /// Whether the desktop has a notification area for the icon.
    static bool HasTray();
    /// The window's receiver of messages, once the window is made.
    platform::WindowHandle handle() const;
    int GetCommands() const { return m_nCommands; }
    /// The tray menu as it is offered now; none when it could not be loaded.
    const std::optional<platform::Menu>& TrayMenu() const { return m_pTrayMenu; }
    QSystemTrayIcon& TrayIcon() { return m_nidTray; }
    CIconHandler& IconHandler() { return m_iconHandler; }

    /// Sets the enable bits, clears the disable bits, then switches menu items and buttons;
    /// answers the new set.
    int UpdateCommands(int enable, int disable);
    void UpdateCommandsFromState();

    int m_nDisplayMode = kMode4;
    int m_nTaskId = 0;
    int m_bNewTask = 0;
    int m_nStartFlags = 0;
    std::uint16_t m_nState = 0;
    bool m_bAbortRequested = false;
    bool m_bStopChosen = false;
    /// What the log of the run that ended last named as its first failure.
    QString m_firstFailure;
    /// The window tells how the last run failed or was stopped, which stays there when the phone
    /// goes, so that a run that ended by its going says so.
    bool m_bShowsUnfinishedRun = false;

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    /// Enter does not close the window.
    void OnOK() override {}
    /// Hides the window; the program goes on in the tray.
    void OnCancel() override;
    void OnClose() override { OnCancel(); }
    bool OnMessage(platform::MessageEvent* message) override;
    void OnTimer(int id) override;
    /// The window manager's close only hides the window, as Escape and Close do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set-up and tear-down (quenlo2dlg.cpp).
    void CreateMenus();
    void InsertTestMenu();
    void AddTrayIcon();
    void OnKickIdle();
    void OnCreateHelpers();
    void ClearAutomationWindows();

    // The tray (quenlo2dlgtray.cpp).
    void RefreshTray(bool setTitle);
    void SetTrayState(std::uint32_t tipId, const QString& name, std::uint32_t iconId);
    void ShowConnectedTray();
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void OnTrayNotify(std::int64_t mouse);
    void OnClickTimer();
    void ShowTrayMenu();
    void ShowMainWindow();
    QWidget* ProgressWindowOfRun() const;

    // Commands (quenlo2dlgcommands.cpp).
    void OnAbout();
    void OnConfigure(int mode, bool clearNewTask);
    void OnSynchronise();
    void OnShowLog();
    void OnRunAtStartup();
    void OnExit();
    void OnSelectPhone();
    void OnAutomaticSync();
    void OnStartOrStop();
    /// Cancels the running run through its progress sink.
    void AbortRun();
    bool CanExit() const;
    std::int16_t RunFlags() const;

    // Messages of the sync helper (quenlo2dlgcommands.cpp).
    void OnDeviceConnected();
    void OnDeviceNameChanged();
    void OnDeviceDisconnected();
    void OnTrayAnimationDone(std::uint64_t wParam, std::int64_t lParam);
    void OnRefreshCommands();
    void OnSynchStarting();
    void OnSynchStarted(std::uint64_t wParam);
    /// Ends a run with the result it finished with.
    void OnSynchFinished(std::int64_t result);
    void showFailure(std::int64_t result);
    /// The Close button shows that the partnership is synchronised after a run that completed,
    /// and is the Close button otherwise.
    void UpdateCloseButton(bool afterSync);
    void ShowLastSynchronised();
    void ShowNotYetSynchronised();
    void ClearTexts();
    /// Clears the texts, unless they tell how the last run failed or was stopped.
    void ClearTextsOfAFinishedRun();
    bool OnSysCommand(std::uint64_t command);

    // Controls.
    void SetMenuItemEnabled(std::uint32_t command, bool enabled);
    void SetMenuItemChecked(std::uint32_t command, bool checked);
    /// Moves the focus to `to` when `from` has it, or when it waits on the window itself.
    void MoveFocus(std::uint32_t from, std::uint32_t to);
    /// Greys a button; when it had the focus, the focus waits on the window itself.
    void DisableFocusedButton(std::uint32_t id);
    /// The widget of the window that has the focus, or has it again once the window is active.
    QWidget* FocusedControl() const;
    /// Whether the focus waits on the window itself rather than on one of its controls.
    bool IsFocusParked() const;
    void ShowSynchroniseButton(bool enabled);
    void ShowStopButton();
    QProgressBar* progressBar() const;
    bool IsPhoneConnected() const;
    /// Where the detail line lies as the window's template places it.
    QRect detailPlace();
    /// Lets a detail text longer than its line go on below it, as far as the controls under it
    /// allow; one longer still ends in an ellipsis there and is whole in the line's tip.
    void fitDetailText();
    /// Every write of the detail line goes here, so that its tip follows its text.
    void WriteDetailText(const QString& text);
    QString fittedDetailText(const QLabel& detail, int width, int room) const;

    std::unique_ptr<platform::MessageReceiver> m_receiver;
    int m_nCommands = 0;
    std::optional<platform::Menu> m_pTrayMenu;
    std::optional<platform::Menu> m_pTestMenu;
    std::unique_ptr<CSynchHelper> m_pSynchHelper;
    std::unique_ptr<CDeskStandEventTrigger> m_pTrigger;
    QSystemTrayIcon m_nidTray;
    CTrayIconPicture m_trayPicture{m_nidTray};
    CIconHandler m_iconHandler;
    QString m_trayTip;
    int m_nSavedDeviceId = 0;
    int m_nClickTimer = -1;
    int m_nRangeLow = 0;
    int m_nRangeHigh = 0;
    int m_nPosition = 0;
    /// The overall bar's position as last asked for; the bar itself follows later.
    int m_nBarPosition = 0;
    std::int64_t m_dwStartTick = 0;
    float m_fSecondsPerItem = 0;
    QString m_strCountFormat;
    bool m_bHideAtIdle = false;
    /// Where the count line lies outside display mode 4.
    std::optional<QRect> m_countPlace;
    std::optional<QRect> m_detailPlace;
    /// The detail line's whole text, which it shows cut when it does not fit.
    QString m_detailText;
    bool m_bClosing = false;
    QIcon m_hIcon;
};

} // namespace quenlo2
