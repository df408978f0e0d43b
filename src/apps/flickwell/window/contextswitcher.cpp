#include "flickwell/window/contextswitcher.h"

#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/views/transferview.h"
#include "flickwell/views/videoplayerwidget.h"
#include "flickwell/window/phoneselection.h"
#include "flickwell/window/trevikmenubar.h"
#include "flickwell/window/trevikwindow.h"

#include <QFileInfo>

namespace flickwell {
namespace {

void showWidgets(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* widget : widgets)
        widget->setVisible(on);
}

} // namespace

CContextSwitcher::CContextSwitcher(CTrevikWindow& window)
    : m_window(window)
    , ui(window.ui)
    , m_menuBar(*window.mainMenuBar())
{
    using Kavrel_API::VideoPlayer;
    connect(&m_player, &VideoPlayer::FileOpened, this, &CContextSwitcher::updateVideoWindow,
            Qt::QueuedConnection);
    connect(&m_player, &VideoPlayer::SetEndOfPlayback, this, [this] {
        m_window.playerPage()->SetEndOfPlayback();
        setPlayActionText(true);
    });

    showSingleViewPanel(false);
    showScanResultsPanel(false);
    showTransfersPanel(false);
}

void CContextSwitcher::switchView(Context view)
{
    if (m_singleView)
        leaveSingleView();
    else
        showViewPanel(m_view, false);

    m_view = view;
    ui.stackedWidget->setCurrentIndex(int(view));
    ui.phoneImage->setAcceptsSelection(view == Context::ScanResults);
    showViewPanel(view, true);

    highlightContextButton(view);
    setActionsEnabled({m_menuBar.actionMy_Collection_2}, view != Context::MyCollection);
    setActionsEnabled({m_menuBar.actionScan_results}, view != Context::ScanResults);
    setActionsEnabled({m_menuBar.actionTransfers}, view != Context::Transfers);
}

void CContextSwitcher::highlightContextButton(Context view)
{
    ui.pushButtonMyCollection->setHighlighted(view == Context::MyCollection);
    ui.pushButtonScanResults->setHighlighted(view == Context::ScanResults);
    ui.pushButtonTransfers->setHighlighted(view == Context::Transfers);
}

FLZorvTreeView* CContextSwitcher::videoList(Context view) const
{
    switch (view) {
    case Context::MyCollection:
        return m_window.myCollectionView();
    case Context::ScanResults:
        return m_window.scanView();
    case Context::Transfers:
        break;
    }
    return nullptr;
}

void CContextSwitcher::returnToList()
{
    if (m_singleView)
        switchView(m_view);
}

void CContextSwitcher::showViewPanel(Context view, bool on)
{
    switch (view) {
    case Context::MyCollection:
        return showMyCollectionPanel(on);
    case Context::ScanResults:
        return showScanResultsPanel(on);
    case Context::Transfers:
        return showTransfersPanel(on);
    }
}

void CContextSwitcher::showMyCollectionPanel(bool on)
{
    MyCollectionView* list = m_window.myCollectionView();
    myCollectionActions(on);
    showListCommands(list, list->currentItem(), on);
    if (!on)
        return;

    m_window.setViewTitle(QObject::tr("My video collection"));
    ui.toolButton_Copy2Phone->setToolTip(QObject::tr("Transfer to phone"));
    list->updateSelectionState();
}

void CContextSwitcher::myCollectionActions(bool on)
{
    setActionsVisible({m_menuBar.actionRemove_from_phone, m_menuBar.actionRemove_from_PC,
                       m_menuBar.menuStorageBy->menuAction()},
                      on);
    showActions({m_menuBar.actionRefresh_F5, m_menuBar.actionMyCollectionSortByName,
                 m_menuBar.actionMyCollectionSortByLenght, m_menuBar.actionMyCollectionSortBySize,
                 m_menuBar.actionMyCollectionSortByType, m_menuBar.actionMyCollectionSortByCreated},
                on);
}

void CContextSwitcher::showScanResultsPanel(bool on)
{
    ScanView* list = m_window.scanView();
    showWidgets({ui.toolButton_StopScan, ui.toolButton_Copy2MyCollectionFolder}, on);
    scanResultsActions(on);
    showListCommands(list, list->currentItem(), on);
    if (!on)
        return;

    const QString folder = CTrevikWindow::scanFolder();
    const QString lastName = QFileInfo(folder).fileName();
    m_window.setViewTitle(QObject::tr("Scan folder: %1").arg(folder));
    ui.ScanLabel->setText(tr("Scan %1").arg(lastName.isEmpty() ? folder : lastName));
    ui.toolButton_Copy2Phone->setToolTip(
        QObject::tr("Transfer to phone and copy to My video collection"));
    setActionsEnabled({m_menuBar.actionTransfer_to_device},
                      m_window.phones()->selectedPhoneReady());
    setActionsEnabled({m_menuBar.actionTransfer_to_PC}, true);
    list->updateSelectionState();
}

void CContextSwitcher::scanResultsActions(bool on)
{
    showActions({m_menuBar.actionDelete_DEL, m_menuBar.actionScanSortByName,
                 m_menuBar.actionScanSortByLenght, m_menuBar.actionScanSortBySize,
                 m_menuBar.actionScanSortByType, m_menuBar.actionScanSortByCreated,
                 m_menuBar.actionScanSortByLocation},
                on);
}

void CContextSwitcher::showListCommands(QWidget* list, bool hasCurrentRow, bool on)
{
    showWidgets({ui.toolButton_StartScan, ui.toolButton_Open, ui.toolButton_Copy2Phone,
                 ui.toolButton_ListView, ui.toolButton_SingleView},
                on);
    setActionsVisible({m_menuBar.actionTransfer_to_device, m_menuBar.actionTransfer_to_PC,
                       m_menuBar.actionScan, m_menuBar.actionScanStop,
                       m_menuBar.menuArrangeBy->menuAction()},
                      on);
    showActions({m_menuBar.actionSingle_view_2, m_menuBar.actionPlayItem}, on);
    if (!on)
        return;

    ui.toolButton_ListView->setChecked(true);
    ui.toolButton_SingleView->setChecked(false);
    ui.toolButton_Copy2Phone->setEnabled(hasCurrentRow && m_window.phones()->selectedPhoneReady());
    if (!hasCurrentRow) {
        m_window.enablePlay(false);
        m_window.setOpenAndCopyEnabled(false);
    }
    list->setFocus();
}

void CContextSwitcher::showTransfersPanel(bool on)
{
    showWidgets({ui.toolButton_CancelAllTransfers, ui.toolButton_CancelSelectedTransfers,
                 ui.toolButton_RemoveSelectedItems},
                on);
    transfersActions(on);
    if (!on)
        return;

    m_window.setViewTitle(QObject::tr("Transfers"));
    m_window.transfersView()->updateCommands();
    m_window.transfersView()->updateSelectionState();
}

void CContextSwitcher::transfersActions(bool on)
{
    showActions({m_menuBar.actionCancel, m_menuBar.actionCancelAll, m_menuBar.actionRemoveSelected},
                on);
}

void CContextSwitcher::showSingleViewPanel(bool on)
{
    showWidgets({ui.widgetPlayerPanel, ui.toolButton_Back, ui.toolButton_ListView,
                 ui.toolButton_SingleView},
                on);
    singleViewActions(on);
}

void CContextSwitcher::singleViewActions(bool on)
{
    setActionsVisible({m_menuBar.actionTransfer_to_device, m_menuBar.actionTransfer_to_PC}, on);
    showActions({m_menuBar.actionPlay, m_menuBar.actionVolume_up, m_menuBar.actionVolume_down,
                 m_menuBar.actionList_view},
                on);
}

void CContextSwitcher::enterSingleView()
{
    ui.toolButton_SingleView->setChecked(true);
    ui.toolButton_ListView->setChecked(false);
    if (std::exchange(m_singleView, true))
        return;

    showViewPanel(m_view, false);
    showSingleViewPanel(true);
    ui.stackedWidget->setCurrentWidget(m_window.playerPage());
}

void CContextSwitcher::leaveSingleView()
{
    m_singleView = false;
    m_window.setPlayerFullScreen(false);
    showSingleViewPanel(false);
    if (!m_paused)
        togglePause();
}

void CContextSwitcher::openFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        const QString title = QObject::tr("Opening file '%1' failed.").arg(path);
        emit SignalErrorMessage(
            title, title + ": Context Switcher Play Failed",
            QObject::tr("File does not exist, is corrupted or is not accessible otherwise."));
        return;
    }

    const bool isNew = path != m_currentFile || ui.widgetPlayerPanel->endReached();
    const bool wasShown = m_singleView;
    m_currentFile = path;
    m_window.activateWindow();
    enterSingleView();
    m_window.setViewTitle(path);
    // The player's commands act on the selection, whose size is shown.
    if (FLZorvTreeView* list = videoList(m_view))
        list->selectOnlyPath(path);

    if (isNew)
        restartPlayback();
    else if (!wasShown)
        play();
}

void CContextSwitcher::play()
{
    // A paused player may have been stopped since, to free its file.
    if (!m_paused || !togglePause())
        restartPlayback();
}

void CContextSwitcher::restartPlayback()
{
    m_paused = false;
    ui.widgetPlayerPanel->setEndReached(false);
    setPlayActionText(false);
    m_player.stop();
    if (m_player.Open(m_window.playerPage(), m_currentFile))
        m_player.play();
}

bool CContextSwitcher::togglePause()
{
    if (!m_player.Pause())
        return false;
    m_paused = !m_paused;
    setPlayActionText(m_paused);
    return true;
}

void CContextSwitcher::setPlayActionText(bool showPlay)
{
    m_menuBar.actionPlay->setText(showPlay ? tr("Play") : tr("Pause"));
}

void CContextSwitcher::updateVideoWindow()
{
    m_player.setPlaybackWindow(videoRect());
}

QRect CContextSwitcher::videoRect() const
{
    return {ui.stackedWidget->mapToGlobal(QPoint()), ui.stackedWidget->size()};
}

} // namespace flickwell
