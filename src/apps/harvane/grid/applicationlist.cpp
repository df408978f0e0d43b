/*
 * Shows programs and add-ons as two views over one model, and starts the item behind a click or
 * behind an entry of the tray or File menu. A watched folder's change asks the model to reset its
 * content; once the model reports that it is done, updateFinished() gives the views their roots,
 * refills the menus and fits the sizes. A start runs from startItem(), through a USB mode switch
 * if one is needed, to startInSuiteUsbMode(), which chooses between file manager, Palisade, web
 * link and process. Checked web links open later, from finishedCheckingLink(). The selected
 * phone's serial and mode are stored as they are reported, and read when an item starts.
 */
#include "harvane/grid/applicationlist.h"

#include "harvane/base/constants.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/base/xml.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/grid/applicationlistdelegate.h"
#include "harvane/grid/applicationlistmodel.h"
#include "harvane/grid/applicationlistmodelthread.h"
#include "harvane/grid/applicationlistview.h"
#include "harvane/grid/folderwatcher.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/menuaction.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/statuspane/statuspane.h"
#include "harvane/statuspane/vscrolllabel.h"
#include "harvane/webupdate/updatehandler.h"
#include "phone/info/confserverclient.h"
#include "platform/outwardactions.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/settings.h"
#include "platform/volumes.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QUrl>
#include <QVBoxLayout>

#include <mutex>

namespace harvane {

namespace {

// Milliseconds, as QTimer takes them.
constexpr int kClickGuardTime = 500;
constexpr int kRowHeight = 69;
constexpr int kWidthWithoutAddons = 210;
constexpr int kWidthWithAddons = 280;
constexpr int kColumnsWithoutAddons = 3;
constexpr int kColumnsWithAddons = 4;
// A single add-on still gets an area this many rows high.
constexpr int kLeastAddonRows = 2;

/// The argument's marker that the folder after it is to be explored.
constexpr char kExploreMarker[] = "/e,";
/// The program of items that open their argument, as the desktop's file manager does.
constexpr char kExplorerProgram[] = "Explorer.exe";
/// The link checker's tag of the web items but the updater.
constexpr char kMusicPlayerTag[] = "BrollaPlayer";
/// The word of the updater's item.
constexpr char kUpdaterWord[] = "WXH";
/// The updater's entry of the web update's component list, which holds its download addresses.
constexpr char kUpdaterComponent[] = "Kavrel Wexholt";
constexpr char kPalisadeProgram[] = "Palisade.exe";
/// The program word of the phone explorer's item.
constexpr char kPhoneExplorerWord[] = "WPD";
// Compared with an item's key: the item that has it looks for its player again at each start, and
// starts without a supported phone too.
constexpr char kLyrrinKey[] = "Lyrrin";
/// Where the computer lists the portable devices plugged into it, one key for each.
constexpr char kPortableDevicesKey[] = "SYSTEM\\CurrentControlSet\\Enum\\Root\\WPD\\";
/// What the unsupported-phone check is told: a program was started.
constexpr int kProgramStarted = 1;

// Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and no items give 2 / 3 = 0. The
// column count must not be zero.
int rowsFor(int count, int columns)
{
    return (count + columns - 1) / columns;
}

/// Puts the phone's serial in place of the "%" and the character after it, or cuts the text
/// there when no phone is selected.
QString withSerial(QString text, const QString& serial)
{
    // The last percent sign counts; an earlier one stays in the text.
    const qsizetype percent = text.lastIndexOf(u'%');
    if (percent < 0)
        return text;
    // Everything from the percent sign on goes, not just the two characters that a serial would
    // replace.
    if (serial.isEmpty())
        return text.left(percent);
    // With the serial "42", "X%1" becomes "X42".
    return text.replace(percent, 2, serial);
}

} // namespace

// The views come first, as the connections and delegates need them. The watchers start after the
// model is connected, so that a folder change they report already has a receiver.
QellApplicationList::QellApplicationList(QWidget* parent)
    : QWidget(parent)
{
    buildForm();
    setMinimumSize(272, 316);
    m_addonList->hide();

    m_model = new QellApplicationListModel(this);
    connect(this, &QellApplicationList::resetModelContent, m_model,
            &QellApplicationListModel::resetContent);
    // Hidden while the content is being found again; fitToItems() shows the view once more if
    // there are add-ons.
    connect(this, &QellApplicationList::resetModelContent, m_addonList, &QWidget::hide);
    connect(this, &QellApplicationList::resetModelContentFromWebUpdate, m_model,
            &QellApplicationListModel::resetContentFromWebUpdate);
    connect(m_model, &QellApplicationListModel::contentUpdateFinished, this,
            &QellApplicationList::updateFinished);

    m_appDelegate = new QellApplicationListDelegate(this);
    m_addonDelegate = new QellApplicationListDelegate(this);
    m_appList->setItemDelegate(m_appDelegate);
    m_addonList->setItemDelegate(m_addonDelegate);
    for (QellApplicationListView* list : {m_appList, m_addonList}) {
        connect(list, &QAbstractItemView::clicked, this, &QellApplicationList::iconClicked);
        connect(list, &QAbstractItemView::entered, this, &QellApplicationList::iconEntered);
        connect(list, &QAbstractItemView::viewportEntered, this,
                &QellApplicationList::mouseMoveInList);
        list->setFocusPolicy(Qt::NoFocus);
    }

    connect(&m_checker, &CLinkChecker::sigFinishedCheckingLink, this,
            &QellApplicationList::finishedCheckingLink);
    watchApplicationFolders();
    m_clickGuard.setInterval(kClickGuardTime);
    // No slot hangs on the timer: iconClicked() just asks whether it is still running, so it has
    // to stop by itself.
    m_clickGuard.setSingleShot(true);
    // Without tracking, Qt would send mouseMoveEvent() only while a button is held down.
    setMouseTracking(true);
    setAccessibleDescription({});
    setAccessibleName({});
    setFocusPolicy(Qt::NoFocus);
    // Nothing else here sets these two members, and startUpdater() reads the list from that path.
    QellUtil::prepareComponentXml(m_componentListUrl, m_componentListPath);
}

QellApplicationList::~QellApplicationList()
{
    // The watchers are created without a parent, so the map owns them. They go before the model,
    // which their signals lead to.
    qDeleteAll(m_watchers);
    m_watchers.clear();
    delete m_model;
}

void QellApplicationList::watchApplicationFolders()
{
    for (const QString& folder : QellApplicationListModel::applicationFolders())
        watchFolder(folder);
}

void QellApplicationList::updateFakeAddons() {}

void QellApplicationList::watchFolder(const QString& path)
{
    // One watcher for each path: a second insert under the same key would drop the pointer to the
    // first, which then would not be deleted.
    if (m_watchers.contains(path))
        return;
    auto* watcher = new QellFolderWatcher(path);
    // Connected before start(), so that no report of the running watcher is missed.
    connect(watcher, &QellFolderWatcher::Sig_FolderChanged, this,
            &QellApplicationList::folderChanged);
    connect(watcher, &QellFolderWatcher::Sig_UpdateFakeAddons, this,
            &QellApplicationList::updateFakeAddons);
    watcher->start();
    m_watchers.insert(path, watcher);
}

void QellApplicationList::buildForm()
{
    resize(261, 405);
    setWindowTitle(QCoreApplication::translate("QellApplicationListClass", "QellApplicationList",
                                               "Do not translate"));
    setProperty(qell::kThemeRole, u"applicationList"_qs);
    m_layout = new QVBoxLayout(this);
    // With no spacing or margins, the heights of the two views add up to exactly the height that
    // fitToItems() asks for.
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_appList = new QellApplicationListView(this);
    m_appList->setObjectName(u"appList"_qs);
    m_appList->setProperty(qell::kThemeRole, u"applicationList.appList"_qs);
    m_addonList = new QellApplicationListView(this);
    m_addonList->setObjectName(u"addonList"_qs);
    m_addonList->setProperty(qell::kThemeRole, u"applicationList.addonList"_qs);
    m_layout->addWidget(m_appList);
    m_layout->addWidget(m_addonList);
}

void QellApplicationList::iconClicked(const QModelIndex& index)
{
    // A click counts only with the model's pressFlag set and the guard time over. After an
    // accepted click at 0 ms, one at 300 ms is dropped; one at 600 ms passes if the flag has been
    // set again.
    if (m_clickGuard.isActive() || !m_model->pressFlag)
        return;
    // Flag and guard are used up before the item is looked at, so a click on a marked item, or on
    // none, also holds off the next one.
    m_model->pressFlag = false;
    m_clickGuard.start();
    QellApplicationListItem* item = m_model->itemFromIndex(index);
    if (item && !item->overlayMark && !item->disabledMark)
        startItem(item);
}

void QellApplicationList::iconEntered(const QModelIndex& index)
{
    // An index without an item brings back the pane's own text, so that the description of the
    // tile before it does not stay.
    if (QellStatusPane* pane = statusPane()) {
        if (const QellApplicationListItem* item = m_model->itemFromIndex(index))
            pane->showTemporaryText(item->description);
        else
            restoreStatusText();
    }
    setCursorShape(Qt::PointingHandCursor);
}

// Null as long as there is no main window, which is why the callers test the result.
QellStatusPane* QellApplicationList::statusPane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->statusPane() : nullptr;
}

void QellApplicationList::restoreStatusText()
{
    if (QellStatusPane* pane = statusPane()) {
        // Stopped before the text is set, so that the timer of a temporary text does not run on
        // after that text is gone.
        pane->temporaryTimer()->stop();
        pane->statusText->setText(pane->displayText());
    }
}

void QellApplicationList::mobileSelected(const QString& strImei)
{
    // Fills the place of the percent sign in arguments and names the phone whose USB mode is
    // switched. When it is empty, withSerial() cuts the text instead.
    m_imei = strImei;
}

void QellApplicationList::mobileWrongMode(bool bWrongUSBMode, const QString& strPid)
{
    // The flag alone switches nothing: startItem() also asks whether the item needs the USB mode.
    m_wrongUsbMode = bWrongUSBMode;
    m_pid = strPid;
}

void QellApplicationList::mouseMoveInList()
{
    restoreStatusText();
    m_arrowAfterBusy = true;
    m_handAfterBusy = false;
    setCursorShape(Qt::ArrowCursor);
}

void QellApplicationList::mouseMoveEvent(QMouseEvent* event)
{
    restoreStatusText();
    m_arrowAfterBusy = false;
    m_handAfterBusy = true;
    setCursorShape(Qt::ArrowCursor);
    event->accept();
}

void QellApplicationList::leaveEvent(QEvent* event)
{
    restoreStatusText();
    QWidget::leaveEvent(event);
}

// While the grid is busy, pointer moves leave the busy cursor in place, whatever shape they ask
// for.
void QellApplicationList::setCursorShape(Qt::CursorShape shape)
{
    setCursor(m_busy ? Qt::BusyCursor : shape);
}

void QellApplicationList::setBusyCursor()
{
    setCursor(Qt::BusyCursor);
    m_busy = true;
}

void QellApplicationList::restoreCursor()
{
    if (m_arrowAfterBusy)
        setCursor(Qt::ArrowCursor);
    else if (m_handAfterBusy)
        setCursor(Qt::PointingHandCursor);
    m_busy = false;
}

void QellApplicationList::updateFinished()
{
    // Setting a new model resets a view's root, so the roots follow: row 0 of the model holds the
    // programs, row 1 the add-ons.
    for (QellApplicationListView* list : {m_appList, m_addonList})
        list->setModel(m_model);
    m_appList->setRootIndex(m_model->index(0, 0));
    m_addonList->setRootIndex(m_model->index(1, 0));
    QellMainWindow* window = QellUtil::mainWindow();
    // fillMenus() uses the window without testing it, so it must stay behind this check.
    if (!window || !window->systemTray())
        return;
    fillMenus();
    fitToItems();
    emit mainWindowResize();
}

void QellApplicationList::fillMenus()
{
    QellMainWindow* window = QellUtil::mainWindow();
    QMenu* tray = window->trayMenu();
    QMenu* file = window->fileMenu();
    // The entries of the last fill go first, or each refill would list the items once more.
    QellMenuAction::removeFrom({tray, file});
    window->trayMenuAppSeparator()->setVisible(true);
    window->fileMenuAppSeparator()->setVisible(true);
    for (const QList<QellApplicationListItem*>& items :
         {m_model->applications(), m_model->addons()}) {
        for (const QellApplicationListItem* item : items) {
            // Both menus share one action. Its id is the item's title, by which trayMenuAction()
            // finds the item again.
            auto* action = new QellMenuAction(item->toolkitIcon(), item->title, this);
            action->setActionId(item->title);
            tray->insertAction(window->trayMenuAppSeparator(), action);
            file->insertAction(window->fileMenuAppSeparator(), action);
        }
    }
    // Connections add up in Qt: without the disconnect, a third refill would leave three of them,
    // and one choice in the menu would start the item three times.
    disconnect(tray, &QMenu::triggered, this, &QellApplicationList::trayMenuAction);
    connect(tray, &QMenu::triggered, this, &QellApplicationList::trayMenuAction);
    disconnect(file, &QMenu::triggered, this, &QellApplicationList::trayMenuAction);
    connect(file, &QMenu::triggered, this, &QellApplicationList::trayMenuAction);
}

void QellApplicationList::fitToItems()
{
    const int programs = qint8(m_model->applicationCount());
    const int addons = qint8(m_model->addonCount());
    const bool hasAddons = addons > 0;
    const int width = hasAddons ? kWidthWithAddons : kWidthWithoutAddons;
    const int columns = hasAddons ? kColumnsWithAddons : kColumnsWithoutAddons;
    for (QellApplicationListView* list : {m_appList, m_addonList}) {
        list->setMinimumWidth(width);
        // Qt holds a resize to the minimum size, so (1, 1) takes the view down to the width just
        // set.
        list->resize(1, 1);
    }
    setMinimumWidth(width);
    resize(1, 1);
    // 7 programs without add-ons fill 3 rows of 3 columns, 207 pixels. With add-ons there are 4
    // columns, so the same 7 need 2 rows, 138 pixels.
    const int programHeight = rowsFor(programs, columns) * kRowHeight;
    m_appList->setMinimumHeight(programHeight);
    m_appList->show();
    if (hasAddons) {
        // One add-on gives max(1, 2) * 69 + 1 = 139 pixels; nine of them fill 3 rows, 208 pixels.
        const int addonHeight =
            std::max(rowsFor(addons, columns), kLeastAddonRows) * kRowHeight + 1;
        m_addonList->setMinimumHeight(addonHeight);
        m_addonList->show();
        setMinimumHeight(addonHeight + programHeight);
    } else {
        m_addonList->hide();
        setMinimumHeight(programHeight);
    }
    emit messagePaneResize(hasAddons);
}

void QellApplicationList::trayMenuAction(QAction* pAction)
{
    // A menu reports all of its actions here; those that are not of the item entries' type are
    // left alone.
    auto* action = qobject_cast<QellMenuAction*>(pAction);
    if (!action)
        return;
    for (const QList<QellApplicationListItem*>& items :
         {m_model->applications(), m_model->addons()}) {
        for (QellApplicationListItem* item : items) {
            // Looked up by title in the model's present lists, so an entry does not depend on an
            // item pointer that a refill may have replaced. If two items share a title the first
            // one starts, and programs come before add-ons.
            if (item->title == action->actionId()) {
                startItem(item);
                return;
            }
        }
    }
}

void QellApplicationList::folderChanged(const QString&)
{
    // Whichever folder changed, the whole content is found again; the path plays no part.
    emit resetModelContent();
}

// Gives no argument, one, or the marker and one more. The text is not split at spaces: "/e,,X%1"
// with the serial "42" becomes "/e," and "X42", and without a serial "/e," and "X".
// openInFileManager() relies on the target being last.
QStringList QellApplicationList::argumentList(const QString& arguments) const
{
    if (arguments.isEmpty())
        return {};
    QStringList list;
    QString text = arguments;
    if (const qsizetype marker = text.indexOf(QLatin1String(kExploreMarker)); marker >= 0) {
        // The marker and the one character after it.
        text = text.mid(marker + QLatin1String(kExploreMarker).size() + 1);
        list.append(QLatin1String(kExploreMarker));
    }
    list.append(withSerial(text, m_imei));
    return list;
}

void QellApplicationList::startItem(QellApplicationListItem* item)
{
    if (!item)
        return;
    if (m_wrongUsbMode && item->needsUsbMode)
        switchToSuiteUsbMode(item);
    else
        startInSuiteUsbMode(item);
}

// Sets program and isWebLink together in both cases, so that an item can turn from link to program
// and back as the map program comes and goes.
void QellApplicationList::findMapProgram(QellApplicationListItem& item)
{
    const QString path = QellUtil::quarrellPath();
    item.program = path.isEmpty() ? QellUtil::mapAddress() : path;
    item.isWebLink = path.isEmpty();
}

void QellApplicationList::findMusicProgram(QellApplicationListItem& item)
{
    QString note;
    QString path = QellUtil::lyrrinPath(note);
    QString description;
    if (!path.isEmpty() && QFileInfo::exists(path))
        description = QellApplicationListModelThread::lyrrinDescription();
    // Looked for second, so that this player wins over Lyrrin when both are installed, and brings
    // its own description.
    if (const QString player = QellUtil::brollaPlayerPath(note);
        !player.isEmpty() && QFileInfo::exists(player)) {
        path = player;
        description = QellApplicationListModelThread::brollaMusicDescription();
    }
    if (path.isEmpty()) {
        item.program = QellApplicationListModelThread::lyrrinDownloadAddress();
        item.isWebLink = true;
        item.description = QellApplicationListModelThread::brollaMusicDescription();
        return;
    }
    // The item is an ordinary program from here on. Were isWebLink left set, startInSuiteUsbMode()
    // would hand the path to openWebLink() as an address.
    item.program = path;
    item.isWebLink = false;
    item.isAddon = false;
    item.isFakeAddon = false;
    item.arguments = note;
    item.description = description;
}

void QellApplicationList::switchToSuiteUsbMode(QellApplicationListItem* item)
{
    QellDeviceManagement* devices = QellUtil::deviceManagement();
    // Without device management no switch can be made, and the item starts in the mode the phone
    // is in.
    if (!devices) {
        startInSuiteUsbMode(item);
        return;
    }
    // The start is left to the callback, so code after this call must not count on it. The item is
    // given up, with a message, when nothing was changed and the result is 0 or a failure; after a
    // change it starts whatever the result.
    devices->switchUsbModeInWorker(
        m_imei, m_pid, false, this, [this, item](DWORD result, bool changed) {
            // A phone that no personality could be set for answers 0 without a switch.
            if (!changed && (result == 0 || phone::failed(phone::Code(result)))) {
                QellMessageBox box(this);
                box.setText(tr("[USB mode change failed. Change the USB mode from the phone.]"));
                box.exec();
                return;
            }
            // The grid may have found its programs again meanwhile.
            if (isListed(item))
                startInSuiteUsbMode(item);
        });
}

// Compares pointers and reads nothing through them, so it can also be asked about an item that has
// been deleted.
bool QellApplicationList::isListed(const QellApplicationListItem* item) const
{
    return m_model->applications().contains(item) || m_model->addons().contains(item);
}

bool QellApplicationList::isShowingNoLongerAvailable()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window && window->isShowingUnsupportedAppDialog();
}

// With no phone connected at all the count is 0 and this is false, so programs still start without
// a phone.
bool QellApplicationList::isNoPhoneSelected()
{
    return QellUtil::unsupportedPhoneCount() != 0 && QellUtil::selectedPhoneSerial().isEmpty();
}

void QellApplicationList::checkUnsupportedPhones()
{
    if (QellMainWindow* window = QellUtil::mainWindow())
        window->startUnsupportedPhoneConnectedCheck(kProgramStarted);
}

// The first case that fits decides, so their order matters. startItem() also comes here directly
// when no switch is needed.
void QellApplicationList::startInSuiteUsbMode(QellApplicationListItem* item)
{
    // Only unsupported phones are connected: the user learns of them instead.
    const bool noPhoneSelected = isNoPhoneSelected();
    // Installed or removed since the grid was filled: the map and music items look again.
    if (item->appIndex == QellApplicationListModel::applicationIndex(u"map"_qs))
        findMapProgram(*item);
    if (item->key == QLatin1String(kLyrrinKey))
        findMusicProgram(*item);
    // Recorded before the outcome is known: a start that fails, or ends in the notice about
    // unsupported phones, counts as well.
    recordStart(*item);
    // Copied only now, because the two lookups above may have replaced the program.
    const QString program = item->program;
    // The phone's own volume is tried first, then the folder that the argument names. Without the
    // explore marker the item goes on to the cases below.
    if (program.endsWith(QLatin1String(kPhoneExplorerWord))) {
        if (openPhoneInExplorer())
            return;
        if (item->arguments.contains(QLatin1String(kExploreMarker))) {
            if (noPhoneSelected)
                checkUnsupportedPhones();
            else
                exploreShellName(explorerShellName(item->arguments));
            return;
        }
    }
    if (item->isPalisadeView) {
        if (noPhoneSelected)
            checkUnsupportedPhones();
        else if (!startPalisade(item->palisadeArgument))
            showFailedStart(QLatin1String(kPalisadeProgram));
        return;
    }
    const QStringList arguments = argumentList(item->arguments);
    // Comes after the Palisade case, which has its own argument and does not need the item's
    // program.
    if (program.isEmpty())
        return;
    // Web links come before the phone test and so open without a supported phone. The updater, the
    // music item and the map are also let through as installed programs.
    if (item->isWebLink)
        openWebLink(*item);
    else if (noPhoneSelected && !program.toLower().contains(u"wxh"_qs)
             && item->key != QLatin1String(kLyrrinKey)
             && item->appIndex != QellApplicationListModel::applicationIndex(u"map"_qs))
        checkUnsupportedPhones();
    else if (program == QLatin1String(kExplorerProgram))
        openInFileManager(arguments);
    else
        startProgram(program, arguments);
}

// Counts from the start of the text, so the marker has to stand first. With the serial "42",
// /e,,"X%1" becomes X42.
QString QellApplicationList::explorerShellName(const QString& arguments) const
{
    // The marker and the one character after it.
    QString name = arguments.mid(QLatin1String(kExploreMarker).size() + 1);
    // Quotes would otherwise be taken as part of the folder's name.
    name.remove(u'"');
    return withSerial(name, m_imei);
}

bool QellApplicationList::exploreShellName(const QString& name)
{
    // The desktop's names are its volumes, and the folders themselves.
    const QFileInfo volume(QDir(platform::volumesFolder()).filePath(name));
    // A volume of that name wins over a path. An empty name is ruled out first, as it would stand
    // for the volumes folder itself; a relative one fails the test below instead of being looked
    // up in the working directory.
    const QFileInfo folder = !name.isEmpty() && volume.isDir() ? volume : QFileInfo(name);
    return folder.isAbsolute() && folder.isDir()
           && platform::outwardActions().open(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

QString QellApplicationList::portableDeviceName(const QString& serial)
{
    const platform::Registry machine = platform::Registry::machine();
    for (const QString& device : machine.subkeys(QLatin1String(kPortableDevicesKey))) {
        // The constant ends in a backslash, so the device's key can follow directly.
        const QString key = QLatin1String(kPortableDevicesKey) + device;
        // A device counts only if its location is the serial and its DisableCount reads 0. The
        // registry's text is trimmed here but the serial is not, so the caller has to trim it.
        if (machine.string(key, u"LocationInformation"_qs).value_or(QString()).trimmed() != serial
            || machine.number(key + u"\\Control"_qs, u"DisableCount"_qs) != 0u)
            continue;
        return machine.string(key, u"FriendlyName"_qs).value_or(QString()).trimmed();
    }
    return {};
}

bool QellApplicationList::openPhoneInExplorer()
{
    QellMainWindow* window = QellUtil::mainWindow();
    const QString serial = QellUtil::selectedPhoneSerial().trimmed();
    if (!window || !window->phoneSelector() || serial.isEmpty())
        return false;
    const QString friendlyName = portableDeviceName(serial);
    const QString phoneName = window->phoneSelector()->selectedFriendlyName().trimmed();
    const QFileInfoList entries =
        QDir(platform::volumesFolder())
            .entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName().trimmed();
        // Either name will do, the selector's or the registry's, though an empty registry name
        // matches nothing. The first match settles it: if that volume does not open, the result is
        // false and no other is tried.
        if (name == phoneName || (!friendlyName.isEmpty() && name == friendlyName))
            return platform::outwardActions().open(QUrl::fromLocalFile(entry.absoluteFilePath()));
    }
    return false;
}

void QellApplicationList::recordStart(const QellApplicationListItem& item)
{
    static std::mutex counterLock;
    // Shared by all grids of the process. Counting from -1 makes the first group "apps0" and the
    // next "apps1"; a new run of the program begins at 0 again.
    static int counter = -1;
    int number;
    {
        // Held just for the increment; the number is copied out, so the slower storing runs
        // without the lock.
        const std::lock_guard lock(counterLock);
        number = ++counter;
    }
    const QString group = u"apps"_qs + QString::number(number);
    const QDateTime now = QDateTime::currentDateTime();
    const QString timeStamp = now.toString(u"yyyy.MM.dd hh:mm:ss"_qs);
    m_statistics.storeValuesAsync(
        u"AppStart"_qs, group,
        {{u"ApplicationId"_qs, QString::number(item.appIndex), u"integer"_qs, group},
         {u"TimeStamp"_qs, timeStamp, u"string"_qs, group}});
}

void QellApplicationList::addFakeAddon(const QString& displayName, const QString& downloadSource,
                                       const QString& iconPath, const QString& version,
                                       const QString& upgradeCode)
{
    if (!m_model)
        return;
    m_model->addFakeAddon(displayName, downloadSource, iconPath, version, upgradeCode);
    // Called directly, so that the new add-on gets its place in the views, the menus and the
    // height at once.
    updateFinished();
}

void QellApplicationList::startItemWebUpdate(QellApplicationListItem* item)
{
    QellUpdateHandler* handler = QellUtil::updateHandler();
    // Item and handler are tested before they are read, so the order of these conditions matters.
    if (!item || !item->isWebLink || !item->viaWebUpdate || !handler
        || handler->runningDownloads > 0 || handler->fakeClickActive)
        return;
    handler->fakeAppClicked();
}

void QellApplicationList::openWebLink(QellApplicationListItem& item)
{
    // The web update offers these.
    if (item.isFakeAddon || item.viaWebUpdate) {
        if (QellUpdateHandler* handler = QellUtil::updateHandler()) {
            if (item.isFakeAddon)
                handler->fakeAddOnClicked();
            else
                handler->fakeAppClicked();
        }
        // Returns even without a handler, so that an offer's program is never opened as an
        // address.
        return;
    }
    if (item.program == QLatin1String(kUpdaterWord)) {
        startUpdater(item);
        return;
    }
    QString address = item.program;
    if (item.appIndex != QellApplicationListModel::applicationIndex(u"map"_qs)) {
        // The browser opens once the check has found the file still offered.
        if (!isShowingNoLongerAvailable())
            m_checker.checkURL(address, QLatin1String(kMusicPlayerTag));
        return;
    }
    const phone::CConfServerClient client(QellUtil::uiManufacturer());
    // A configured address takes precedence; if there is none, the item's own stays. The map's
    // address opens without the link check.
    if (const QString configured =
            client.getValue(QLatin1String(kServerWebLinks), u"WebLinkQuarrell"_qs);
        !configured.isEmpty())
        address = configured;
    openAddress(address);
}

void QellApplicationList::startUpdater(QellApplicationListItem& item)
{
    QString commandLine;
    const QString path = QellUtil::wexholtPath(commandLine);
    if (!path.isEmpty()) {
        // The item itself is changed: with isWebLink off, its next start goes straight to
        // startProgram() and does not look for the updater again.
        item.program = path;
        item.isWebLink = false;
        item.arguments = commandLine;
        // The updater gets its command line from the first start on, as on every later one.
        if (!QellUtil::startProgram(path, argumentList(commandLine)))
            showFailedStart(path);
        return;
    }
    // Without an address in the list nothing happens. Otherwise the browser waits for
    // finishedCheckingLink().
    if (const QString address = updaterAddress(m_componentListPath);
        !address.isEmpty() && !isShowingNoLongerAvailable())
        m_checker.checkURL(address, QLatin1String(kUpdaterWord));
}

QString QellApplicationList::updaterAddress(const QString& listPath)
{
    QDomDocument document;
    if (!QFileInfo::exists(listPath) || !QellXml::load(&document, listPath))
        return {};
    const QString language =
        platform::Settings(QCoreApplication::organizationName(), QLatin1String(kApplicationName))
            .value(QLatin1String(kCurrentLanguage))
            .toString();
    // The attribute named after the current language is tried first, then "others".
    for (const QString& attribute : {language, u"others"_qs}) {
        QStringList addresses =
            QellXml::attributeValuesWhere(&document, u"Component"_qs, u"ComponentName"_qs,
                                          QLatin1String(kUpdaterComponent), attribute);
        // An attribute that is present but blank counts as missing, so that the search goes on to
        // "others".
        addresses.removeAll(QString());
        if (!addresses.isEmpty())
            return addresses.first();
    }
    return {};
}

void QellApplicationList::finishedCheckingLink(bool linkStillExists)
{
    if (linkStillExists) {
        QellUtil::log(u"QellApplicationList::finishedCheckingLink() - link ok, open browser"_qs);
        // The checker keeps the address between the two steps, so this is the one that was checked
        // and not the item's present program.
        openAddress(m_checker.address());
    } else if (!m_checker.networkPresent()) {
        QellUtil::log(u"QellApplicationList::finishedCheckingLink() - network missing, open "
                      "browser anyway"_qs);
        // Without a network the check says nothing about the file, so it is not reported as gone.
        openAddress(m_checker.address());
    } else {
        QellUtil::log(u"QellApplicationList::finishedCheckingLink() - link not present anymore, "
                      "show message"_qs);
        if (QellMainWindow* window = QellUtil::mainWindow())
            window->showApplicationNoLongerAvailableInHarvane();
    }
    // Released after each of the three outcomes, and only once the address has been read.
    m_checker.setBusy(false);
}

bool QellApplicationList::openAddress(const QString& address)
{
    // An address from a list or a server opens only as a web page, never as a file or program.
    const QUrl url(address);
    // QUrl turns the scheme into lower case, so "HTTP" passes too. An address without a scheme has
    // an empty one and is refused.
    if (url.scheme() != u"http"_qs && url.scheme() != u"https"_qs) {
        QellUtil::log(u"QellApplicationList - not a web address, not opened: "_qs + address);
        return false;
    }
    return platform::outwardActions().open(url);
}

void QellApplicationList::openInFileManager(const QStringList& arguments)
{
    // An item that shows a folder or file: the desktop opens it, as its file manager would.
    const QString target = arguments.value(arguments.size() - 1);
    if (!platform::outwardActions().open(QUrl::fromLocalFile(target)))
        showFailedStart(QLatin1String(kExplorerProgram));
}

void QellApplicationList::startProgram(const QString& program, const QStringList& arguments)
{
    // The program runs on after the launcher ends. False means that it could not be started; what
    // goes wrong in it later is not noticed here.
    if (!QProcess::startDetached(program, arguments))
        showFailedStart(u'"' + program + u'"');
}

bool QellApplicationList::startPalisade(const QString& argument)
{
    const QString palisade = platform::findProgram(QLatin1String(kPalisadeProgram));
    // Split at spaces, unlike in argumentList(), and doubled spaces give no empty arguments. A
    // failure is only returned, since a static method has no grid to show the message on.
    return !palisade.isEmpty()
           && QProcess::startDetached(palisade, argument.split(u' ', Qt::SkipEmptyParts));
}

void QellApplicationList::showFailedStart(const QString& program)
{
    QellUtil::log(u"QellApplicationList::startItem() - failed to start "_qs + program);
    QellMessageBox box(this);
    // Escaped so that "&" or "<" in a path is not taken for markup if the box shows rich text; the
    // log gets the plain path.
    box.setText(tr("[Failed to start the process %1]", "Argument is a file name with path.")
                    .arg(program.toHtmlEscaped()));
    box.exec();
}

} // namespace harvane
