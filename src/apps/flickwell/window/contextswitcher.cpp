/*
 * Switches the main window between three list views and a player page. Requests pass from
 * switchView(), returnToList() or openFile() through the mode and view functions to a pair of
 * functions for each view, one for its panel and one for its menu entries. m_mode, m_view and
 * m_viewWidget carry the state between them. The old view has to be hidden before the new one is
 * shown, since they share buttons and entries that a late hide would take away again.
 */
#include "flickwell/window/contextswitcher.h"

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/phone/phonedispatcher.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/views/transferview.h"
#include "flickwell/views/videoplayerwidget.h"
#include "flickwell/window/trevikmenubar.h"
#include "flickwell/window/trevikwindow.h"

#include <QFileInfo>

namespace flickwell {

CContextSwitcher::CContextSwitcher(CTrevikWindow& window)
    : m_mainWindow(window)
    , ui(window.ui)
    , m_menuBar(*window.mainMenuBar())
    , m_phoneDispatcher(new PhoneDispatcher(this))
{
    connectPhones();
    connectPlayer();

    // These calls only hide: m_mode and m_view keep their initial values, and no view is shown
    // until a later call such as switchView().
    singleViewActions(false);
    showSingleViewPanel(false);
    showScanResultsPanel(false);
    scanResultsActions(false);
    showTransfersPanel(false);
    transfersActions(false);
}

void CContextSwitcher::switchView(Context view)
{
    // From the player, this leaves full screen, pauses the video and falls back to Mode::List;
    // from a list, it hides that list's panel and entries.
    setMode(m_mode, false);
    setViewActive(m_view, false);
    setViewActive(view, true);
}

void CContextSwitcher::returnToList()
{
    // While the player is shown, m_previousMode is List, as setMode() stored it on the way in.
    if (m_mode == Mode::SingleView)
        setMode(m_previousMode, true);
}

void CContextSwitcher::setMode(Mode mode, bool on)
{
    // Switching on the current mode, or off the other one, does nothing. m_mode keeps the old
    // value until both applyMode() calls are done, so isSingleView() still tells the old mode
    // during them.
    if (mode != m_mode && on) {
        applyMode(m_mode, false);
        applyMode(mode, true);
        m_previousMode = std::exchange(m_mode, mode);
    } else if (mode == m_mode && !on) {
        applyMode(m_mode, false);
        // Of the two modes, only the list is left when the one shown ends.
        m_mode = Mode::List;
    }
}

void CContextSwitcher::applyMode(Mode mode, bool on)
{
    if (mode == Mode::List) {
        if (on)
            ui.stackedWidget->setCurrentIndex(int(m_view));
        showViewPanel(m_view, on);
        return;
    }

    if (on) {
        ui.stackedWidget->setCurrentWidget(m_mainWindow.playerPage());
        ui.toolButton_ListView->setChecked(false);
        ui.toolButton_SingleView->setChecked(true);
    } else {
        m_mainWindow.setPlayerFullScreen(false);
    }
    showSingleViewPanel(on);
    // A video left playing is paused; one left paused stays so. Opening a file resumes it.
    if (!on)
        togglePause(/*pauseOnly=*/true);
}

// Hiding leaves m_view as it is; only showing records a new view.
void CContextSwitcher::setViewActive(Context view, bool on)
{
    if (!on)
        return showViewPanel(view, false);

    // The views ask which is current while their panel is shown.
    m_previousView = std::exchange(m_view, view);
    // The enum value is the page index, so the pages have to stand in the order of Context.
    ui.stackedWidget->setCurrentIndex(int(view));
    ui.phoneImage->setAcceptsSelection(view == Context::ScanResults);
    showViewPanel(view, true);
    // The entry of the view just shown is disabled, and the other two are enabled.
    setActionsEnabled({m_menuBar.actionMy_Collection_2}, view != Context::MyCollection);
    setActionsEnabled({m_menuBar.actionScan_results}, view != Context::ScanResults);
    setActionsEnabled({m_menuBar.actionTransfers}, view != Context::Transfers);
}

void CContextSwitcher::showViewPanel(Context view, bool on)
{
    // The panel goes before the entries: for a list it sets m_viewWidget, which listActionsTail()
    // then reads to see whether there is a current row.
    switch (view) {
    case Context::MyCollection:
        showMyCollectionPanel(on);
        return myCollectionActions(on);
    case Context::ScanResults:
        showScanResultsPanel(on);
        return scanResultsActions(on);
    case Context::Transfers:
        showTransfersPanel(on);
        return transfersActions(on);
    }
}

// Null for the Transfers, so a caller that may pass them has to test the result.
FLZorvTreeView* CContextSwitcher::listWidget(Context view) const
{
    switch (view) {
    case Context::MyCollection:
        return m_mainWindow.myCollectionView();
    case Context::ScanResults:
        return m_mainWindow.scanView();
    case Context::Transfers:
        break;
    }
    return nullptr;
}

void CContextSwitcher::showWidget(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* widget : widgets)
        widget->setVisible(on);
}

void CContextSwitcher::showMyCollectionPanel(bool on)
{
    // Set before showListPanel(), which takes the current row from it and gives it the focus.
    m_viewWidget = on ? listWidget(Context::MyCollection) : nullptr;
    showListPanel(on);
    if (!on)
        return;

    m_mainWindow.setViewTitle(QObject::tr("My video collection"));
    ui.toolButton_Copy2Phone->setToolTip(QObject::tr("Transfer to phone"));
}

void CContextSwitcher::showScanResultsPanel(bool on)
{
    m_viewWidget = on ? listWidget(Context::ScanResults) : nullptr;
    showWidget({ui.toolButton_StopScan, ui.toolButton_Copy2MyCollectionFolder}, on);
    showListPanel(on);
    if (!on)
        return;

    const QString folder = CTrevikWindow::scanFolder();
    // fileName() is empty for a path that ends in a slash, such as D:/, and the label then shows
    // the whole path; D:/Clips/Summer gives Summer.
    const QString lastName = QFileInfo(folder).fileName();
    m_mainWindow.setViewTitle(QObject::tr("Scan folder: %1").arg(folder));
    ui.ScanLabel->setText(tr("Scan %1").arg(lastName.isEmpty() ? folder : lastName));
    ui.toolButton_Copy2Phone->setToolTip(
        QObject::tr("Transfer to phone and copy to My video collection"));
}

void CContextSwitcher::showListPanel(bool on)
{
    showWidget({ui.toolButton_StartScan, ui.toolButton_Open, ui.toolButton_Copy2Phone,
                ui.toolButton_ListView, ui.toolButton_SingleView},
               on);
    // Hiding a list leaves the single view button checked, ready for the player page.
    ui.toolButton_ListView->setChecked(on);
    ui.toolButton_SingleView->setChecked(!on);
    if (!on || !m_viewWidget)
        return;

    // Copying to the phone needs both a current row and a selected phone that is connected.
    // Without a row, play and open are switched off too; with one, this function leaves those two
    // as they were.
    const bool hasCurrentRow = m_viewWidget->currentItem();
    ui.toolButton_Copy2Phone->setEnabled(hasCurrentRow && selectedPhoneReady());
    if (!hasCurrentRow) {
        m_mainWindow.enablePlay(false);
        m_mainWindow.setOpenAndCopyEnabled(false);
    }
    m_viewWidget->setFocus();
}

void CContextSwitcher::showTransfersPanel(bool on)
{
    showWidget({ui.toolButton_CancelAllTransfers, ui.toolButton_CancelSelectedTransfers,
                ui.toolButton_RemoveSelectedItems},
               on);
    if (!on)
        return;

    m_viewWidget = nullptr;
    m_mainWindow.setViewTitle(QObject::tr("Transfers"));
}

void CContextSwitcher::showSingleViewPanel(bool on)
{
    showWidget({ui.widgetPlayerPanel, ui.toolButton_Back, ui.toolButton_ListView,
                ui.toolButton_SingleView},
               on);
    singleViewActions(on);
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
    listActionsTail(on);
    if (on)
        m_mainWindow.myCollectionView()->updateSelectionState();
}

void CContextSwitcher::scanResultsActions(bool on)
{
    showActions({m_menuBar.actionDelete_DEL, m_menuBar.actionScanSortByName,
                 m_menuBar.actionScanSortByLenght, m_menuBar.actionScanSortBySize,
                 m_menuBar.actionScanSortByType, m_menuBar.actionScanSortByCreated,
                 m_menuBar.actionScanSortByLocation},
                on);
    listActionsTail(on);
    if (!on)
        return;

    // Transfer to the phone needs an entry in the selector and a selected phone that is connected;
    // transfer to the PC needs neither.
    setActionsEnabled({m_menuBar.actionTransfer_to_device}, listsPhone() && selectedPhoneReady());
    setActionsEnabled({m_menuBar.actionTransfer_to_PC}, true);
    m_mainWindow.scanView()->updateSelectionState();
}

void CContextSwitcher::listActionsTail(bool on)
{
    setActionsVisible({m_menuBar.actionTransfer_to_device, m_menuBar.actionTransfer_to_PC,
                       m_menuBar.actionScan, m_menuBar.actionScanStop,
                       m_menuBar.menuArrangeBy->menuAction()},
                      on);
    showActions({m_menuBar.actionSingle_view_2, m_menuBar.actionPlayItem}, on);
    // Comes after showActions(), which has just handled the same entry; without a current row
    // there is nothing to show in the single view.
    if (on && m_viewWidget && !m_viewWidget->currentItem())
        setActionsEnabled({m_menuBar.actionSingle_view_2}, false);
}

void CContextSwitcher::transfersActions(bool on)
{
    showActions({m_menuBar.actionCancel, m_menuBar.actionCancelAll, m_menuBar.actionRemoveSelected},
                on);
    if (!on)
        return;

    m_mainWindow.transfersView()->updateCommands();
    m_mainWindow.transfersView()->updateSelectionState();
}

void CContextSwitcher::singleViewActions(bool on)
{
    // Both lists use these two entries too, so a list hides them before the player shows them, and
    // the player hides them before a list shows them again.
    setActionsVisible({m_menuBar.actionTransfer_to_device, m_menuBar.actionTransfer_to_PC}, on);
    showActions({m_menuBar.actionPlay, m_menuBar.actionVolume_up, m_menuBar.actionVolume_down,
                 m_menuBar.actionList_view},
                on);
}

} // namespace flickwell
