/*
 * Sets up the launcher's window and tray icon, ties its panes together and decides when the window
 * shows, hides or ends the program. The constructor only builds the form; `init` must follow,
 * since it creates the tray, menus, settings dialog and connections in an order where later steps
 * use what earlier ones made. Closing by the caption bar hides the window, while the Exit entries
 * go through `closeApplication`. The start at login is kept in two places, the platform's login
 * entry and the suite's settings, and the methods here bring both in line.
 */
#include "harvane/mainwindow/mainwindow.h"

#include "harvane/app/application.h"
#include "harvane/app/instance.h"
#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/calendar/calendarcontainer.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/grid/applicationlistmodel.h"
#include "harvane/mainwindow/captionbar.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/statuspane/statuspane.h"
#include "phone/info/confserverclient.h"
#include "platform/autostart.h"
#include "platform/outwardactions.h"
#include "styleapi/qell.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>

namespace harvane {

namespace {

constexpr int kCaptionWidth = 360;
constexpr int kCaptionWidthWithAddons = 430;
constexpr int kCaptionHeight = 60;
/// How long a requested exit waits before it brings back the window of an open message instead.
constexpr int kRestoreDelay = 100;

// An empty string when there are no settings; `toInt` turns that into 0, which counts as off.
QString autoStartSetting()
{
    QellSettings* settings = QellUtil::settings();
    return settings ? settings->values(QLatin1String(kAutomaticStartup),
                                       QLatin1String(kAutoStartEnabled))
                    : QString();
}

// With `save` false the value changes in memory only and waits for a later save of the settings.
void storeAutoStartSetting(const QString& value, bool save)
{
    if (QellSettings* settings = QellUtil::settings()) {
        settings->setValue(QLatin1String(kAutomaticStartup), QLatin1String(kAutoStartEnabled),
                           value);
        if (save)
            settings->saveSettings();
    }
}

} // namespace

// The rest of the set-up is left to `init`, which can report a failure by its result.
QellMainWindow::QellMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    buildForm();
    // Created without a parent, which is why the destructor deletes it.
    m_calendarContainer = new QellCalendarContainer();
    m_unsupportedCheckTimer.setSingleShot(true);
    connect(&m_unsupportedCheckTimer, &QTimer::timeout, this,
            qOverload<>(&QellMainWindow::startUnsupportedPhoneConnectedCheck));
    m_closeShortcut = new QShortcut(
        QKeySequence(tr("[ALT+F4]", "Shortcut key to shut down the application completely.")), this,
        this, &QellMainWindow::clickedClose, Qt::WindowShortcut);
}

QellMainWindow::~QellMainWindow()
{
    delete m_closeShortcut;
    // Runs while the child widgets still exist, because it asks the phone selector for the device
    // management to disconnect from.
    removeCallNotification();
    delete m_calendarContainer;
    delete m_trayMenu;
}

// Nests the layouts from the outside in: the caption on top, and below it the phone layer's column
// beside the application grid.
void QellMainWindow::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(u"QellMainWindow"_qs);
    resize(246, 337);
    auto* central = new QWidget(this);
    central->setObjectName(u"centralwidget"_qs);

    m_gridLayout = new QGridLayout(central);
    m_gridLayout->setHorizontalSpacing(0);
    m_gridLayout->setVerticalSpacing(0);
    // Leaves one pixel on each side free for the frame that `paintEvent` draws.
    m_gridLayout->setContentsMargins(1, 1, 1, 1);
    m_vboxLayout = new QVBoxLayout;
    m_vboxLayout->setSpacing(0);
    m_gridLayout->addLayout(m_vboxLayout, 0, 0, 1, 1);

    m_captionBar = new QellCaptionBar(central);
    m_captionBar->setObjectName(u"captionBar"_qs);
    m_captionBar->setMinimumSize(0, kCaptionHeight);
    m_vboxLayout->addWidget(m_captionBar);

    m_hboxLayout = new QHBoxLayout;
    m_hboxLayout->setSpacing(0);
    m_vboxLayout1 = new QVBoxLayout;
    m_vboxLayout1->setSpacing(0);
    m_vboxLayout2 = new QVBoxLayout;
    m_vboxLayout2->setSpacing(0);
    m_vboxLayout2->setContentsMargins(0, 0, 0, 0);
    m_hboxLayout->addLayout(m_vboxLayout1);
    m_hboxLayout->addLayout(m_vboxLayout2);
    m_applicationList = new QellApplicationList(central);
    m_applicationList->setObjectName(u"applicationList"_qs);
    m_vboxLayout2->addWidget(m_applicationList);
    buildPhoneColumn(central);
    // Comes after the phone column, because the generic pane is added to `m_hboxLayout1`, which
    // has to exist by then.
    buildGenericPane(central);
    m_vboxLayout->addLayout(m_hboxLayout);

    setCentralWidget(central);
    // The `%1` stays in the title until `init` fills it in.
    setWindowTitle(tr("[%1 Harvane]"));
    setProperty(qell::kThemeRole, u"mainWindow"_qs);
}

bool QellMainWindow::init()
{
    createTray();
    if (!m_systemTray)
        return false;
    connectCaptionBar();
    // Writes the login entry again with the present program path. This must come before
    // `createMenus`, which takes the platform's entry as the truth: with the setting at 1 and the
    // entry lost, the other order would turn the setting to 0.
    if (autoStartSetting().toInt() > 0)
        writeAutoStartEntry();
    createMenus();
    connectPanesToPhones();
    connectCalendarPane();
    createSettingsDialog();
    // Done after `createTray`, which fills the same placeholder for its tool tip and needs it
    // still in the title.
    setWindowTitle(windowTitle().arg(QellUtil::uiManufacturer()));
    // From here on the grid can ask for a new size itself; the call below sets the first one.
    connect(m_applicationList, &QellApplicationList::mainWindowResize, this,
            &QellMainWindow::resizeWindowToFit);
    resizeWindowToFit();
    m_applicationList->setFocusPolicy(Qt::NoFocus);
    return true;
}

void QellMainWindow::createTray()
{
    m_systemTray = new QellSystemTrayIcon(this);
    m_systemTray->setIcon(QellUtil::standardPixmap(qell::SP_TrayDisconnected));
    m_systemTray->setToolTip(windowTitle().arg(QellUtil::uiManufacturer()));
    connect(m_systemTray, &QSystemTrayIcon::activated, this, &QellMainWindow::activateTovanel);

    m_trayMenu = new QMenu(this);
    m_trayMenu->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    // Also marks a place: `createWebMenu` looks for this hidden separator and puts the web pages
    // right after it.
    m_trayMenuAppSeparator = m_trayMenu->addSeparator();
    m_trayMenuAppSeparator->setVisible(false);
    QAction* exit = m_trayMenu->addAction(QellUtil::standardPixmap(QStyle::SP_TitleBarMenuButton),
                                          tr("[Exit]"));
    connect(exit, &QAction::triggered, this, &QellMainWindow::closeApplication);
    // The icon does not take ownership of the menu, which belongs to the window.
    m_systemTray->setContextMenu(m_trayMenu);
    m_systemTray->keepMenuOpen(m_trayMenu);
    m_systemTray->show();
}

void QellMainWindow::connectCaptionBar()
{
    connect(m_captionBar->buttonClose, &QPushButton::clicked, this, &QellMainWindow::clickedClose);
    connect(m_captionBar->buttonMinimize, &QPushButton::clicked, this,
            &QellMainWindow::clickedMinimize);
    m_captionBar->buttonClose->setShortcut(QKeySequence(
        tr("[CTRL+F4]", "Shortcut key to hide the main window from view. Similar to pressing the "
                        "Close button on the caption bar.")));
}

void QellMainWindow::createMenus()
{
    m_fileMenu = m_captionBar->menuBar->addMenu(tr("[&File]"));
    m_fileMenu->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    m_fileMenuAppSeparator = m_fileMenu->addSeparator();
    m_fileMenuAppSeparator->setVisible(false);

    m_autoStartAction = m_fileMenu->addAction(tr("[Invoke at startup]"));
    m_autoStartAction->setCheckable(true);
    connect(m_autoStartAction, &QAction::triggered, this, &QellMainWindow::toggleAutoStart);
    // The platform's entry decides, since it may have been changed outside the launcher. The
    // setting follows it in memory without being saved.
    const bool autoStart = platform::startsAtLogin(QLatin1String(kAutostartName));
    storeAutoStartSetting(autoStart ? u"1"_qs : u"0"_qs, false);
    m_autoStartAction->setChecked(autoStart);
    m_autoStartAction->setCheckable(autoStart);

    m_fileMenu->addSeparator();
    QAction* exit = m_fileMenu->addAction(QellUtil::standardPixmap(QStyle::SP_TitleBarMenuButton),
                                          tr("[E&xit]"));
    connect(exit, &QAction::triggered, this, &QellMainWindow::closeApplication);
    createWebMenu();
    createSettingsAndHelpMenus();
}

void QellMainWindow::createWebMenu()
{
    const QString manufacturer = QellUtil::uiManufacturer();
    QMenu* web = m_captionBar->menuBar->addMenu(tr("[&Web]"));
    web->setProperty(qell::kThemeRole, u"genericMenu"_qs);
    QMenu* site = createWebSubmenu(web, {});
    site->menuAction()->setText(tr("[%1 &Harvane on the web]").arg(manufacturer));
    web->addAction(tr("[%1 Harvane tutorial]").arg(manufacturer), this,
                   &QellMainWindow::showWebPageTutorial);
    web->addSeparator();
    web->addAction(tr("[Sign Up]"), this, &QellMainWindow::showSignUp);
    // The cast gives null when the application object is of another type; the update entry is then
    // left out.
    auto* application = qobject_cast<QellApplication*>(QCoreApplication::instance());
    if (application && QellApplication::isManualUpdateEnabled())
        web->addAction(tr("Check for updates and add-ons"), application,
                       &QellApplication::checkUpdate);

    // The tray menu offers the same pages, before its About and Exit entries.
    QMenu* traySite = createWebSubmenu(m_trayMenu, QellUtil::standardPixmap(qell::SP_TrayWebsite));
    QAction* trayEntry = traySite->menuAction();
    trayEntry->setText(tr("[%1 &Harvane on the web]").arg(manufacturer));
    trayEntry->setIcon(QellUtil::standardPixmap(qell::SP_TrayWeb));
    // `addMenu` has appended the entry after Exit, so it is taken out and inserted again further
    // up. Removing it does not delete it, since it belongs to its submenu.
    m_trayMenu->removeAction(trayEntry);
    const QList<QAction*> trayEntries = m_trayMenu->actions();
    // With separator and Exit in the menu, the separator has index 0, so the entry goes before
    // index 1, which is Exit. Past the end `value` gives null, and the entry is appended.
    m_trayMenu->insertAction(trayEntries.value(trayEntries.indexOf(m_trayMenuAppSeparator) + 1),
                             trayEntry);
}

// Used for the menu bar and the tray alike. The title stays empty here, and the caller sets it on
// the submenu's action.
QMenu* QellMainWindow::createWebSubmenu(QMenu* parent, const QIcon& icon)
{
    QMenu* site = parent->addMenu(QString());
    site->setProperty(qell::kThemeRole, u"genericSubMenu"_qs);
    // Pairs each text with the slot that opens its page; a further page needs one line here and
    // its slot.
    const std::pair<QString, void (QellMainWindow::*)()> pages[] = {
        {tr("[Harvane (Europe)]"), &QellMainWindow::showWebPageEurope},
        {tr("[Harvane (United States of America)]"), &QellMainWindow::showWebPageUSA},
        {tr("[Harvane (Asia Pacific)]"), &QellMainWindow::showWebPageAsia},
        {tr("[Harvane (Greater China)]"), &QellMainWindow::showWebPageChina},
        {tr("[Harvane (Latin America)]"), &QellMainWindow::showWebPageLatin},
        {tr("FAQ"), &QellMainWindow::showWebPageFAQ},
        {tr("Kavrel Support Discussions"), &QellMainWindow::showWebPageSupportDiscussion},
    };
    for (const auto& [text, slot] : pages)
        site->addAction(icon, text, this, slot);
    return site;
}

// Asks for the address anew at each click, so nothing is kept between two calls.
QString QellMainWindow::webLink(const QString& key)
{
    const phone::CConfServerClient server(QellUtil::uiManufacturer());
    return server.getValue(QLatin1String(kServerWebLinks), key);
}

void QellMainWindow::showWebLinkMessage(const QString& text)
{
    QellMessageBox box(this);
    box.setText(text);
    box.setButtons(QellMessageBox::ButtonOK);
    box.exec();
}

// An empty address is told to the user, while one of another scheme is only logged.
void QellMainWindow::openWebLink(const QString& address)
{
    if (address.trimmed().isEmpty()) {
        QellUtil::log(u"QellMainWindow - no address for a web page"_qs);
        showWebLinkMessage(tr("[The address of this page is not known to %1 Harvane.]")
                               .arg(QellUtil::uiManufacturer().toHtmlEscaped()));
        return;
    }
    // An address from the configuration server opens only as a web page.
    const QUrl url(address.trimmed());
    // QUrl gives the scheme in lower case, so `HTTPS` passes as well. An address without a scheme,
    // such as a bare host name, is not opened.
    if (url.scheme() != u"http"_qs && url.scheme() != u"https"_qs) {
        QellUtil::log(u"QellMainWindow - not a web address, not opened: "_qs + address);
        return;
    }
    // A desktop without a program for web pages opens nothing and says nothing: say so here.
    const QString failure =
        tr("[The page %1 cannot be shown: no program to show web pages was found.]")
            .arg(url.toString().toHtmlEscaped());
    // The callback may run after this method has returned, perhaps when the window is gone; the
    // guarded pointer is null then, and only the log line is written.
    platform::outwardActions().openWatched(url, [window = QPointer(this), failure] {
        QellUtil::log(u"QellMainWindow - the web page was not opened"_qs);
        if (window)
            window->showWebLinkMessage(failure);
    });
}

void QellMainWindow::showWebPageEurope()
{
    openWebLink(webLink(u"WebLinkEUR"_qs));
}

void QellMainWindow::showWebPageUSA()
{
    openWebLink(webLink(u"WebLinkUS"_qs));
}

void QellMainWindow::showWebPageAsia()
{
    openWebLink(webLink(u"WebLinkAPAC"_qs));
}

void QellMainWindow::showWebPageChina()
{
    openWebLink(webLink(u"WebLinkChina"_qs));
}

void QellMainWindow::showWebPageLatin()
{
    openWebLink(webLink(u"WebLinkLTA"_qs));
}

void QellMainWindow::showWebPageFAQ()
{
    openWebLink(webLink(u"WebLinkFAQ"_qs));
}

void QellMainWindow::showWebPageSupportDiscussion()
{
    const QString address = webLink(u"WebLinkDISCUSSIONS"_qs).trimmed();
    // The registry holds a second address for when the server gives none. If that is empty too,
    // `openWebLink` tells the user.
    openWebLink(address.isEmpty() ? QellUtil::readRegistryValue(u"Software\\Kavrel\\Harvane"_qs,
                                                                u"DiscussionsAddress"_qs)
                                  : address);
}

void QellMainWindow::showSignUp()
{
    openWebLink(webLink(u"SignUpLink"_qs));
}

void QellMainWindow::showWebPageTutorial()
{
    // The key ends with the language, so `en` asks for `WebLinkTutorial_en`.
    openWebLink(webLink(u"WebLinkTutorial_"_qs + QellUtil::currentLanguage()));
}

// The program and its argument stay separate items, so a path with blanks needs no quoting here.
QStringList QellMainWindow::autoStartCommand()
{
    return {QApplication::applicationFilePath(), u"-onlytray"_qs};
}

void QellMainWindow::writeAutoStartEntry()
{
    platform::setStartAtLogin(QLatin1String(kAutostartName), true, autoStartCommand());
}

// The old login entry is removed in both cases, and the stored setting decides what follows. With
// 1 it stays removed and 0 is saved; with 0 or nothing stored it is written afresh and 1 is saved.
void QellMainWindow::toggleAutoStart()
{
    platform::setStartAtLogin(QLatin1String(kAutostartName), false);
    const bool wasOn = autoStartSetting().toInt() == 1;
    if (!wasOn)
        writeAutoStartEntry();
    setAutoStartEnabled(!wasOn);
}

void QellMainWindow::setAutoStartEnabled(bool enabled)
{
    storeAutoStartSetting(enabled ? u"1"_qs : u"0"_qs, true);
    // Checkable comes first, because a check mark counts only on a checkable entry. An entry that
    // is off is left not checkable, yet a click on it still triggers `toggleAutoStart`.
    m_autoStartAction->setCheckable(enabled);
    m_autoStartAction->setChecked(enabled);
}

// Changes the menu and the setting in memory; the platform's login entry is not touched here.
void QellMainWindow::disableAutoStartUp()
{
    m_autoStartAction->setCheckable(true);
    m_autoStartAction->setChecked(false);
    m_autoStartAction->setCheckable(false);
    storeAutoStartSetting(u"0"_qs, false);
}

// Works out the smallest size from the parts and shrinks the window to it. The width is 360
// pixels, or 430 once there are add-ons.
void QellMainWindow::resizeWindowToFit()
{
    const bool hasAddons = m_applicationList->model()->addonCount() > 0;
    const int width = hasAddons ? kCaptionWidthWithAddons : kCaptionWidth;
    m_captionBar->setMinimumWidth(width);
    m_captionBar->menuBar->setMinimumWidth(width);
    m_captionBar->menuBar->setMaximumWidth(width);
    // A widget cannot become smaller than its minimum, so 1 by 1 means the smallest size allowed.
    m_captionBar->resize(1, 1);
    const int height = m_statusPane->minimumHeight() + m_applicationList->minimumHeight()
                       + m_captionBar->minimumHeight();
    // The phone layer's column takes what the grid leaves of the width.
    m_applicationList->setMinimumWidth(width - phoneColumnWidth());
    m_applicationList->resize(1, 1);
    m_statusPane->setMinimumWidth(m_applicationList->minimumWidth());
    // The web update's notice stays; any other standing text is put again for the new width.
    if (!m_statusPane->displayText().contains(u"href=\"update\""_qs))
        setWelcomeMessage();
    // The 2 pixels are the layout's margins of one pixel on each side, so a width of 430 gives a
    // window of at least 432. The minimum has to be set before the window is shrunk to it.
    setMinimumSize(width + 2, height + 2);
    resize(1, 1);
}

int QellMainWindow::phoneColumnWidth() const
{
    return m_vboxLayout1->minimumSize().width();
}

// Sends the list's own signal on its behalf.
void QellMainWindow::resetApplicationGrid()
{
    emit m_applicationList->resetModelContent();
}

void QellMainWindow::setBusyCursor()
{
    setCursor(Qt::BusyCursor);
    m_applicationList->setBusyCursor();
}

void QellMainWindow::setNormalCursor()
{
    setCursor(Qt::ArrowCursor);
    m_applicationList->restoreCursor();
}

void QellMainWindow::showWithPhonePanes()
{
    show();
    // The calendar pane needs a selected phone, so without one its flag is cleared before the
    // panes are shown.
    if (!m_phoneSelector || m_phoneSelector->selectedSerial().isEmpty())
        m_showCalendarPane = false;
    showPhonePanes(m_showMessagesPane, m_showCalendarPane);
    startMemoryAndBatteryUpdate();
    startUnsupportedPhoneConnectedCheck(3);
}

void QellMainWindow::restoreWindow()
{
    showNormal();
    m_windowShown = true;
}

void QellMainWindow::activateTovanel(QSystemTrayIcon::ActivationReason reason)
{
    // The busy dialog of a support installation stands for the window until it is done.
    if (m_phoneSelector && (m_phoneSelector->busyDialog() || m_phoneSelector->installingSupport()))
        return;
    // Just the plain click on the icon brings up the window; other reasons, such as the request
    // for the context menu, end here.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    // A minimised window still counts as visible for Qt, so the check below would not bring it
    // back.
    if (isMinimized())
        restoreWindow();
    if (!isVisible()) {
        // The grid is reset at the first opening only; `exchange` clears the flag in the same
        // step.
        if (std::exchange(m_firstShowPending, false))
            resetApplicationGrid();
        showWithPhonePanes();
    }
    // Also for a window that was already open, which may lie behind others.
    raise();
    activateWindow();
}

// Only hides the window, so a click on the tray icon can show it again; ending the launcher is
// left to `closeApplication`.
void QellMainWindow::clickedClose()
{
    hide();
}

void QellMainWindow::clickedMinimize()
{
    showMinimized();
}

void QellMainWindow::closeApplication()
{
    // While one of these messages is open, quitting would pull the window away beneath its event
    // loop.
    if (m_showingUnsupportedPhoneMessage || m_showingUnsupportedAppDialog) {
        // That message is answered first: the launcher stays, and its window comes back.
        QTimer::singleShot(kRestoreDelay, this, &QellMainWindow::restoreWindow);
        return;
    }
    // Comes before anything is taken down, because the hint waits for the user and events go on
    // meanwhile.
    showExitHint();
    delete m_systemTray;
    // Cleared because `quit` returns to the event loop, and code that still runs must not find the
    // deleted icon.
    m_systemTray = nullptr;
    // From here on a new launcher may start, while this one still closes.
    delete applicationMutex;
    applicationMutex = nullptr;
    QApplication::quit();
}

// The hint appears unless the stored value is exactly 0, so a missing value shows it. Without
// settings it is left out, as the user's choice could not be kept.
void QellMainWindow::showExitHint()
{
    QellSettings* settings = QellUtil::settings();
    const QString exit = QLatin1String(kExit);
    const QString showDialog = QLatin1String(kShowDialog);
    if (!settings || settings->values(exit, showDialog) == u"0"_qs)
        return;
    QellMessageBox hint(this);
    hint.setText(tr("[You can later restart Harvane from Kavrel Harvane desktop shortcut icon or "
                    "from:\nStart Menu > Programs > Kavrel Harvane > Kavrel Harvane]"));
    hint.setCheckBoxText(tr("[Don't show this anymore.]"));
    hint.setButtons(QellMessageBox::ButtonOK);
    hint.buttonClose->hide();
    hint.exec();
    // Saved with the other settings when the launcher ends.
    if (hint.checkBox->isChecked())
        settings->setValue(exit, showDialog, u"0"_qs);
}

// A spontaneous event comes from the window system and ends the launcher, whereas a `close()` from
// the program's own code just hides the window. The event is accepted in both cases, since an
// ignored one can hold up the closing of windows when the application quits.
void QellMainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (event->spontaneous())
        closeApplication();
    else
        hide();
}

// The style sheet's background is drawn first, so that the frame lies on top of it.
void QellMainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setPen(QColor(0, 0, 0, 255));
    // An outline reaches one pixel beyond the width and height it is given. For a window 432 wide
    // the rectangle is 431, and its right line falls on the last column, 431.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace harvane
