/*
 * Builds the main window, restores and saves its geometry, and passes the playback calls of the
 * view interface on to the context switcher. The constructor's order matters: the form comes
 * first, then the pages, the menu bar and the frame, then the task manager and the switcher, and
 * only then the connections that dereference them. Errors arrive through signals, are logged, and
 * are shown one dialog at a time. Resizes and focus changes reach the video through queued
 * signals, while a move goes to the switcher directly.
 */
#include "flickwell/window/trevikwindow.h"

#include "flickwell/core/base/errorreports.h"
#include "flickwell/core/base/formats.h"
#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/dialogs/messagedialog.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/views/taskconnections.h"
#include "flickwell/views/transferview.h"
#include "flickwell/views/videoplayerwidget.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/notices.h"
#include "flickwell/window/trevikmenubar.h"
#include "flickwell/window/windowframe.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace flickwell {
namespace {

// readSettings and writeSettings share these keys. Renaming one orphans the value already stored
// under it, and the next start falls back to the default.
constexpr char kPositionKey[] = "MainWindow/Wposition";
constexpr char kSizeKey[] = "MainWindow/Wsize";
constexpr char kMaximizedKey[] = "MainWindow/Maximized";
constexpr char kLastPhoneKey[] = "Settings/LastPhoneID";

} // namespace

bool isProgramLink(const QString& argument)
{
    return argument.startsWith("zvd://", Qt::CaseInsensitive)
           || argument.startsWith("flw://", Qt::CaseInsensitive);
}

CTrevikWindow::CTrevikWindow()
    : QMainWindow(nullptr,
                  Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)
{
    setWindowTitle(QObject::tr("Kavrel Flickwell"));
    setWindowIcon(CThemeHelper::pixmap(CTheme::ApplicationIcon));
    // This creates the stacked widget, panel and buttons that everything below uses, so it has to
    // come before createPages.
    ui.setupUi(this);
    // The menu bar connects its actions to the lists.
    createPages();
    m_menuBar = new CTrevikMenuBar(this);
    setMenuBar(m_menuBar);
    m_frame = new WindowFrame(this);
    m_phoneDelegate.setStyle(style());
    readSettings();

    // Queued, so that no dialog opens in the middle of the call that failed.
    connect(ErrorReports::instance(), &ErrorReports::SignalErrorMessage, this,
            qOverload<const QString&, const QString&, const QString&, bool>(
                &CTrevikWindow::SlotErrorMessage),
            Qt::QueuedConnection);
    // Both objects must exist before connectServices, which uses them as senders and receivers and
    // also asks the switcher for the video player.
    m_taskManager = std::make_unique<CTaskManager>();
    m_contextSwitcher = std::make_unique<CContextSwitcher>(*this);
    connectServices();
    connectCommands();
    connectDrops();

    // isScanning() reads the enabled state of the Stop button, so this call also gives the
    // scanning flag its first value. It needs the menu bar, whose scan actions it sets.
    setScanning(false);
    m_scanView->fill(FileManager::instance()->scanResults());
    m_contextSwitcher->refreshPhoneList();
    // readSettings has already applied the normal size and position, so leaving the maximized
    // state has a geometry to return to.
    if (m_startMaximized)
        setWindowState(Qt::WindowMaximized);
    highlightContextButton(ui.pushButtonMyCollection);
    m_contextSwitcher->switchView(Context::MyCollection);
}

CTrevikWindow::~CTrevikWindow()
{
    // The threads and tasks work with the phones, and the player draws on its page.
    qDeleteAll(findChildren<QThread*>(Qt::FindDirectChildrenOnly));
    // Tearing down the manager could otherwise send signals to the slots of a window that is
    // itself being destroyed.
    m_taskManager->blockSignals(true);
    m_taskManager.reset();
    // The player is reached through m_contextSwitcher. That is still alive here, since members are
    // destroyed only after the destructor's body.
    videoPlayer()->stop();
}

// The order of the addWidget calls matters twice: it follows Context, and the resulting index
// picks the help topic in on_toolButton_Help_clicked.
void CTrevikWindow::createPages()
{
    m_myCollectionView = new MyCollectionView(*this);
    m_scanView = new ScanView(*this);
    m_transfersView = new TransferView(*this);
    m_playerPage = new VideoPlayerWidget(*this);

    // The lists are in the order of Context.
    ui.stackedWidget->addWidget(m_myCollectionView);
    ui.stackedWidget->addWidget(m_scanView);
    ui.stackedWidget->addWidget(m_transfersView);
    ui.stackedWidget->addWidget(m_playerPage);
}

void CTrevikWindow::connectServices()
{
    m_playerPage->setVideoPlayer(videoPlayer());
    m_playerPage->setPlayerPanel(ui.widgetPlayerPanel);
    m_contextSwitcher->setPlayerPanel(ui.widgetPlayerPanel);
    connect(contextSwitcher(), &CContextSwitcher::SetEndOfPlaybackSignal, m_playerPage,
            &VideoPlayerWidget::SetEndOfPlayback);
    // A resize takes two turns of the event loop. resizeEvent emits this signal,
    // updateVideoPlayerSize runs later and emits RefreshPlaybackSignal, and that is queued again
    // before the switcher's RefreshPlayback runs. A focus change enters at the second step.
    connect(this, &CTrevikWindow::videoPlayerSizeUpdateRequired, this,
            &CTrevikWindow::updateVideoPlayerSize, Qt::QueuedConnection);
    connect(this, &CTrevikWindow::RefreshPlaybackSignal, contextSwitcher(),
            &CContextSwitcher::RefreshPlayback, Qt::QueuedConnection);
    connectTransferStatus();
    connectTaskQueue(*this, *m_scanView);

    // The notice is a free function. Naming the window as context runs it in the window's thread
    // and drops the connection when the window goes.
    connect(taskManager(), &CTaskManager::Copy2PhoneDisconnectedSignal, this,
            notices::showPhoneNotConnected, Qt::QueuedConnection);
    // These errors have no silent flag, so the overload with three arguments is chosen, which
    // always asks for a dialog.
    connect(contextSwitcher(), &CContextSwitcher::SignalErrorMessage, this,
            qOverload<const QString&, const QString&, const QString&>(
                &CTrevikWindow::SlotErrorMessage));
}

void CTrevikWindow::readSettings()
{
    const platform::Settings settings = productSettings();
    // The fallback for a first start is the minimum size, centred on the screen. With a 1920x1080
    // screen at the origin and a minimum of 800x600, the top left corner lands at (560, 240).
    QRect centred(QPoint(), minimumSize());
    centred.moveCenter(screen()->geometry().center());

    resize(settings.value(kSizeKey, centred.size()).toSize());
    move(settings.value(kPositionKey, centred.topLeft()).toPoint());
    m_startMaximized = settings.value(kMaximizedKey, false).toBool();

    FileManager* files = FileManager::instance();
    files->loadPhoneProfiles();
    files->loadAppSettings(/*reloadScanResults=*/true);
    files->setSelectedPhone(settings.value(kLastPhoneKey).toString());
    // Takes the id of the phone selected on the line before, so the two calls cannot be swapped.
    files->updateRecommendedQuality(files->selectedPhoneId());
}

void CTrevikWindow::writeSettings()
{
    platform::Settings settings = productSettings();
    settings.setValue("Settings/Volume", ui.widgetPlayerPanel->volume());
    // The normal geometry is stored apart from the maximized flag. A window closed while maximized
    // can so start maximized and still be restored to its former size.
    settings.setValue(kPositionKey, m_frame->normalGeometry().topLeft());
    settings.setValue(kSizeKey, m_frame->normalGeometry().size());
    settings.setValue(kMaximizedKey, m_frame->isMaximized());
    // Without a selected phone the old entry stays, so the last phone is remembered across
    // sessions in which none was chosen.
    if (const QString phone = FileManager::instance()->selectedPhoneId(); !phone.isEmpty())
        settings.setValue(kLastPhoneKey, phone);
}

void CTrevikWindow::closeEvent(QCloseEvent* event)
{
    on_toolButton_CancelSelectedTransfers_clicked();
    writeSettings();
    event->accept();
}

void CTrevikWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Once the layouts have given the title and the player page their new size.
    QMetaObject::invokeMethod(
        this, [this] { setViewTitle(m_viewTitle); }, Qt::QueuedConnection);
    emit videoPlayerSizeUpdateRequired();
}

void CTrevikWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // readSettings moves the window before the constructor has created the switcher, so the
    // pointer may still be null.
    if (m_contextSwitcher)
        m_contextSwitcher->updateVideoWindow();
}

void CTrevikWindow::focusInEvent(QFocusEvent* event)
{
    QMainWindow::focusInEvent(event);
    refreshPlaybackOnPlayerPage();
}

void CTrevikWindow::focusOutEvent(QFocusEvent* event)
{
    QMainWindow::focusOutEvent(event);
    refreshPlaybackOnPlayerPage();
}

void CTrevikWindow::refreshPlaybackOnPlayerPage()
{
    if (ui.stackedWidget->currentWidget() == m_playerPage)
        emit RefreshPlaybackSignal();
}

void CTrevikWindow::updateVideoPlayerSize()
{
    emit RefreshPlaybackSignal();
}

void CTrevikWindow::handOver(const QString& argument)
{
    // Clears only the minimized bit, so a window that was maximized before comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();

    // Links are sorted out before the file checks. An argument that is neither a link nor an
    // existing video file only brings the window to the front.
    if (isProgramLink(argument))
        showView(Context::Transfers);
    else if (hasVideoSuffix(argument) && QFileInfo::exists(argument))
        openFile(argument);
}

void CTrevikWindow::SlotErrorMessage(const QString& str_ErrTitle, const QString& str_ErrMsg,
                                     const QString& str_friendlyErrMsg, bool bSilent)
{
    // The log gets the technical message, silent or not; the dialog gets the friendly one.
    FileManager::log(str_ErrMsg);
    if (!bSilent)
        showErrorDialog(str_ErrTitle, str_friendlyErrMsg);
}

void CTrevikWindow::SlotErrorMessage(const QString& str_ErrTitle, const QString& str_ErrMsg,
                                     const QString& str_friendlyErrMsg)
{
    SlotErrorMessage(str_ErrTitle, str_ErrMsg, str_friendlyErrMsg, /*bSilent=*/false);
}

void CTrevikWindow::showErrorDialog(const QString& text, const QString& explanation)
{
    // A second error while one is shown is logged, not shown.
    if (m_errorDialog)
        return;
    CMessageDialog dialog(MD_OKONLY, QObject::tr("Kavrel Flickwell"), text, {}, explanation);
    // exec() runs its own event loop, in which further queued errors can arrive and find this
    // pointer set. Being a QPointer, it turns null by itself when the dialog leaves scope.
    m_errorDialog = &dialog;
    dialog.exec();
}

void CTrevikWindow::setViewTitle(const QString& text)
{
    // The full text is kept because the label holds only the elided one. resizeEvent passes it in
    // again, so a wider label can show more of it.
    m_viewTitle = text;
    QLabel* label = ui.labelViewType;
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
}

Context CTrevikWindow::currentContext() const
{
    return m_contextSwitcher->currentView();
}

DeviceInfo* CTrevikWindow::currentDevice() const
{
    return m_contextSwitcher->selectedDeviceInfo();
}

std::optional<qint64> CTrevikWindow::phoneFreeMemory() const
{
    return m_phoneFreeMemory;
}

Kavrel_API::VideoPlayer* CTrevikWindow::videoPlayer() const
{
    return m_contextSwitcher->videoPlayer();
}

void CTrevikWindow::openFile(const QString& path)
{
    m_contextSwitcher->openFile(path);
}

void CTrevikWindow::play()
{
    m_contextSwitcher->play();
}

void CTrevikWindow::togglePause()
{
    m_contextSwitcher->togglePause();
}

bool CTrevikWindow::isPaused() const
{
    return m_contextSwitcher->isPaused();
}

void CTrevikWindow::seek(int percent)
{
    m_contextSwitcher->seek(percent);
}

void CTrevikWindow::setVolume(int level)
{
    m_contextSwitcher->setVolume(level);
}

void CTrevikWindow::updateVideoWindow()
{
    m_contextSwitcher->updateVideoWindow();
}

// Returns whether the state changed; asking for the state the window is already in does nothing
// and gives false.
bool CTrevikWindow::setPlayerFullScreen(bool fullScreen)
{
    if (fullScreen == m_frame->isFullScreen())
        return false;
    if (fullScreen)
        m_frame->enterFullScreen({ui.leftPanel, ui.frame, ui.bottomBar});
    else
        m_frame->leaveFullScreen();
    return true;
}

bool CTrevikWindow::isPlayerFullScreen() const
{
    return m_frame->isFullScreen();
}

bool CTrevikWindow::isPlayerShown() const
{
    return m_contextSwitcher->isSingleView();
}

} // namespace flickwell
