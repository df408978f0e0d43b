#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QShortcut;
class QVBoxLayout;

namespace harvane {

class QellApplicationList;
struct QellApplicationListItem;
class QellCalendarContainer;
class CustomBalloon;
class QellCaptionBar;
class QellGenericPane;
class QellMessageBox;
class QellMessagePane;
class QellPhoneSelector;
class QellPhoneToolBar;
class QellSettingsDialog;
class QellStatusPane;
class QellSystemTrayIcon;
class UnsupportedDeviceWorker;

/// The launcher's one top-level window: frameless, with its own caption bar and menu bar, the
/// phone layer's column on the left and the application grid on the right. Closing it hides it
/// in the tray; the program ends only through `closeApplication`.
class QellMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    QellMainWindow(QWidget* parent, Qt::WindowFlags flags);
    ~QellMainWindow() override;

    /// The second step of construction; false when the tray icon cannot be made.
    bool init();

    QellCaptionBar* captionBar() const { return m_captionBar; }
    QellApplicationList* applicationList() const { return m_applicationList; }
    // The phone side's panes, and the status pane below the grid; null until they exist.
    QellPhoneSelector* phoneSelector() const { return m_phoneSelector; }
    QellPhoneToolBar* phoneToolBar() const { return m_phoneToolBar; }
    QellMessagePane* messagePane() const { return m_messagePane; }
    QellGenericPane* genericPane() const { return m_genericPane; }
    QellStatusPane* statusPane() const { return m_statusPane; }
    /// The calendar pane's data, kept for the window's lifetime.
    QellCalendarContainer* calendarContainer() const { return m_calendarContainer; }
    /// The Help menu's "Reinstall Harvane support"; null until the menu has it.
    QAction* reinstallSupportAction() const { return m_reinstallSupportAction; }
    QellSystemTrayIcon* systemTray() const { return m_systemTray; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* trayMenu() const { return m_trayMenu; }
    QAction* autoStartAction() const { return m_autoStartAction; }
    /// Hidden separators before which the grid puts its programs' entries.
    QAction* fileMenuAppSeparator() const { return m_fileMenuAppSeparator; }
    QAction* trayMenuAppSeparator() const { return m_trayMenuAppSeparator; }

    /// The grid finds the installed programs again.
    void resetApplicationGrid();

    /// The window and its grid show the busy cursor while the web update works for the user,
    /// and their own again afterwards.
    void setBusyCursor();
    void setNormalCursor();

    /// The grid's item that offers the successor suite; null while the grid has none.
    QellApplicationListItem* brollaAppItem() const { return m_brollaAppItem; }

    /// Shows the panes that the selected phone's display choices ask for and lets the tool bar
    /// offer them; the message pane only when the phone's messages can be read.
    void showPhonePanes(bool showMessages, bool showCalendar);
    /// No phone is selected: no display choices, both panes hidden unless the message pane has a
    /// notice to show, and the standing status text renewed.
    void showNoPhoneView();

    /// The program and its switch, as the automatic start runs it.
    static QStringList autoStartCommand();

    /// The configuration server's address for a key of its web links; empty without a server.
    static QString webLink(const QString& key);

    /// The title of the call balloon for a caller of that name and number.
    static QString callTitle(const QString& name, const QString& callerNumber);
    /// The caller's name and number in a ring's text, as the phone layer reports a call.
    static std::pair<QString, QString> callerOf(const QString& text);

public slots:
    void showSettingsDialog();
    void showHelpTopics();
    void showUserGuide();
    /// The suite's companion programs: the connection manager and the connection wizard.
    void startBrennock();
    void startFennick();
    /// "Reinstall Harvane support" is offered only for a selected phone that can take it.
    void updateHarvaneSupportMenu(bool);
    /// "Rename phone" is offered only while a phone is selected.
    void updateRenamePhoneMenu(QString serial);
    void enableReinstallSuiteSupport(bool en);
    /// The support installation has ended: its busy dialog closes and `str` tells the result.
    void showHarvaneSupportMessage(QString str, bool success);
    void showAboutDialog();
    void showWebPageEurope();
    void showWebPageUSA();
    void showWebPageAsia();
    void showWebPageChina();
    void showWebPageLatin();
    void showWebPageFAQ();
    void showWebPageSupportDiscussion();
    void showSignUp();
    void showWebPageTutorial();
    void clickedMinimize();
    void clickedClose();
    void activateTovanel(QSystemTrayIcon::ActivationReason reason);
    void toggleAutoStart();
    void resizeWindowToFit();
    void closeApplication();
    /// Shows the window with the panes of the selected phone, refreshes its gauges and looks for
    /// unsupported phones.
    void showWithPhonePanes();
    /// Brings the minimised window back, as shown to the user.
    void restoreWindow();
    void disableAutoStartUp();
    /// The visible pane takes its full size again.
    void resetViews();
    /// Puts the standing status text: the welcome, the selected phone's partial support, or the
    /// notice that only unsupported phones are connected.
    void setWelcomeMessage();
    /// An empty text puts the standing text back; any other becomes the status pane's text.
    void handleF5();
    void doMemoryAndBatteryUpdate();
    /// A phone rings: the call balloon, unless one is on screen already.
    void doNewCall(QString phone, QString number);
    /// The balloon's text message: the call ends and the reply goes to the caller.
    void smsDialog(QString dest, QString imei, QString title);
    void setStatusPermanentText(QString txt);
    void setStatusTemporaryText(QString txt);

    // Phones that the launcher does not support.
    void slotCloseUnsupportedDeviceDialog();
    /// `whereFrom`: 0 a phone connected, 1 a program started, 2 the download link, 3 a show.
    /// True when a message was shown or the offer started.
    bool startUnsupportedPhoneConnectedCheck(int whereFrom);
    bool startUnsupportedPhoneConnectedCheck();
    void downloadBrollaClicked(const QString& link);
    void setBrollaAppItem(harvane::QellApplicationListItem* item);
    QString getBrollaVersion();
    bool isBrollaInstalled();
    /// The box's result: non-zero when the user confirmed with OK; 0 when nothing was shown.
    int showUnsupportedPhoneMessage(int buttonCount);
    int showApplicationNoLongerAvailableInHarvane();
    bool isShowingUnsupportedAppDialog() const { return m_showingUnsupportedAppDialog; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildForm();
    void createTray();
    void createMenus();
    void createWebMenu();
    /// The Settings and Help menus, and the tray menu's About entry.
    void createSettingsAndHelpMenus();
    void addPhoneEntries(QMenu* settings);
    /// Starts a program of the suite's folder; a failure is told in `failureText`, whose %1 is
    /// the program.
    void startCompanion(const char* program, const QString& failureText);
    /// The one settings dialog, which follows the phones from the window's start.
    void createSettingsDialog();
    /// The seven pages of the maker's web site, in a submenu of `parent`.
    QMenu* createWebSubmenu(QMenu* parent, const QIcon& icon);
    /// Opens a page of the maker's web site; without an address, or without a program that
    /// shows it, the user is told so.
    void openWebLink(const QString& address);
    void showWebLinkMessage(const QString& text);
    void connectCaptionBar();
    /// Until the user declines it, tells before the launcher ends how to start it again.
    void showExitHint();
    void writeAutoStartEntry();
    void setAutoStartEnabled(bool enabled);
    int phoneColumnWidth() const;
    void buildPhoneColumn(QWidget* central);
    void connectPanesToPhones();
    /// The generic pane, which holds the calendar, beside the message pane, hidden at first.
    void buildGenericPane(QWidget* central);
    void connectCalendarPane();
    void startMemoryAndBatteryUpdate();
    /// With both panes on offer, keeps the one that alone was on show; false when neither or
    /// both were.
    bool choosePreviousPane(bool messagesWereShown, bool calendarWasShown);
    void showMessagesOnly();
    /// With no display choice on, the message pane stays for a notice of the phone pane's.
    void applyMessagePaneNotice(bool showMessages, bool showCalendar);
    void removeCallNotification();
    void showUnsupportedNotice(const QString& welcome);
    void offerBrolla();
    void startBrollaDownload();

    QellCaptionBar* m_captionBar = nullptr;
    QellApplicationList* m_applicationList = nullptr;
    QellApplicationListItem* m_brollaAppItem = nullptr;
    QellPhoneSelector* m_phoneSelector = nullptr;
    QellPhoneToolBar* m_phoneToolBar = nullptr;
    QellMessagePane* m_messagePane = nullptr;
    QellGenericPane* m_genericPane = nullptr;
    QellStatusPane* m_statusPane = nullptr;
    QellCalendarContainer* m_calendarContainer = nullptr;
    QAction* m_reinstallSupportAction = nullptr;
    QAction* m_renamePhoneAction = nullptr;
    QellSettingsDialog* m_settingsDialog = nullptr;
    QHBoxLayout* m_hboxLayout1 = nullptr;
    QHBoxLayout* m_hboxLayout2 = nullptr;
    QTimer* m_memoryBatteryTimer = nullptr;
    QPointer<CustomBalloon> m_callNotification;
    QShortcut* m_refreshShortcut = nullptr;

    UnsupportedDeviceWorker* m_unsupportedWorker = nullptr;
    QTimer m_unsupportedCheckTimer;
    bool m_brollaInstalled = false;
    bool m_showingUnsupportedPhoneMessage = false;
    bool m_showingUnsupportedAppDialog = false;
    QPointer<QellMessageBox> m_unsupportedPhoneBox;
    QPointer<QellMessageBox> m_noLongerAvailableBox;
    QGridLayout* m_gridLayout = nullptr;
    QVBoxLayout* m_vboxLayout = nullptr;
    QHBoxLayout* m_hboxLayout = nullptr;
    QVBoxLayout* m_vboxLayout1 = nullptr;
    QVBoxLayout* m_vboxLayout2 = nullptr;

    QellSystemTrayIcon* m_systemTray = nullptr;
    QPointer<QMenu> m_trayMenu;
    QMenu* m_fileMenu = nullptr;
    QAction* m_autoStartAction = nullptr;
    QAction* m_fileMenuAppSeparator = nullptr;
    QAction* m_trayMenuAppSeparator = nullptr;
    QShortcut* m_closeShortcut = nullptr;
    bool m_firstShowPending = true;
    bool m_showCalendarPane = false;
    bool m_showMessagesPane = false;
    bool m_windowShown = false;
};

} // namespace harvane
