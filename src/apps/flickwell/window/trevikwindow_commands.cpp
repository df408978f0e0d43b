// The main window's commands: what they do, and when they are available.

#include "flickwell/core/base/helptopics.h"
#include "flickwell/dialogs/aboutdialog.h"
#include "flickwell/dialogs/settingsdialog.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/phoneselection.h"
#include "flickwell/window/trevikmenubar.h"
#include "flickwell/window/trevikwindow.h"

namespace flickwell {
namespace {

constexpr int kImportTopic = 7010;
/// By page.
constexpr int kPageTopics[] = {7020, 7030, 7040, 7050};

template<typename Receiver>
using Commands = std::initializer_list<std::pair<const char*, void (Receiver::*)()>>;

template<typename Receiver>
void connectActions(const CTrevikMenuBar* menuBar, Receiver* receiver, Commands<Receiver> commands)
{
    for (const auto& [name, command] : commands)
        QObject::connect(menuBar->action(name), &QAction::triggered, receiver, command);
}

} // namespace

void CTrevikWindow::connectCommands()
{
    const auto bind = [this](const char* action, QAbstractButton* button, auto command) {
        if (action)
            connect(menuAction(action), &QAction::triggered, this, command);
        if (button)
            connect(button, &QAbstractButton::clicked, this, command);
    };
    const auto viewCommand = [this](Context view) { return [this, view] { showView(view); }; };
    using Window = CTrevikWindow;

    bind("actionImport", nullptr, &Window::on_actionImport_triggered);
    bind("actionTransfer_to_device", ui.toolButton_Copy2Phone,
         &Window::on_toolButton_Copy2Phone_clicked);
    bind("actionTransfer_to_PC", ui.toolButton_Copy2MyCollectionFolder,
         &Window::on_toolButton_Copy2MyCollectionFolder_clicked);
    bind("actionCancel", ui.toolButton_CancelSelectedTransfers,
         &Window::on_toolButton_CancelSelectedTransfers_clicked);
    bind("actionCancelAll", ui.toolButton_CancelAllTransfers,
         &Window::on_toolButton_CancelAllTransfers_clicked);
    bind(nullptr, ui.toolButton_CancelTransfer, &Window::on_toolButton_CancelTransfer_clicked);
    bind("actionQuit", nullptr, &Window::close);
    bind("actionRefresh_F5", nullptr, &Window::FillMyCollection);
    bind("actionRemoveSelected", ui.toolButton_RemoveSelectedItems, &Window::DeleteSelected);
    bind("actionMy_Collection_2", ui.pushButtonMyCollection, viewCommand(Context::MyCollection));
    bind("actionScan_results", ui.pushButtonScanResults, viewCommand(Context::ScanResults));
    bind("actionTransfers", ui.pushButtonTransfers, viewCommand(Context::Transfers));
    bind("actionSingle_view_2", ui.toolButton_SingleView,
         &Window::on_toolButton_SingleView_clicked);
    bind("actionList_view", ui.toolButton_ListView, &Window::on_toolButton_ListView_clicked);
    bind(nullptr, ui.toolButton_Back, &Window::on_toolButton_ListView_clicked);
    bind("actionPlayItem", ui.toolButton_Open, &Window::on_toolButton_Open_clicked);
    bind("actionScan", ui.toolButton_StartScan, &Window::on_toolButton_StartScan_clicked);
    bind("actionScanStop", ui.toolButton_StopScan, &Window::on_toolButton_StopScan_clicked);
    bind(nullptr, ui.toolButton_CancelScan, &Window::on_toolButton_StopScan_clicked);
    bind("actionSettings", nullptr, &Window::on_actionSettings_triggered);
    bind("actionHelp_topics_F1", ui.toolButton_Help, &Window::on_toolButton_Help_clicked);
    bind("actionAbout_Kavrel_Videos", nullptr, &Window::about);
    connect(ui.transfersCounterLabel, &CClickableLabel::clicked, this,
            viewCommand(Context::Transfers));

    connectActions(m_menuBar, ui.widgetPlayerPanel,
                   {{"actionPlay", &CPlayerPanel::on_playButton_clicked},
                    {"actionVolume_up", &CPlayerPanel::volume_up},
                    {"actionVolume_down", &CPlayerPanel::volume_down}});
    // Their keys also work in full screen, where the menu bar is hidden.
    addActions(
        {menuAction("actionPlay"), menuAction("actionVolume_up"), menuAction("actionVolume_down")});
    connectListCommands();
}

void CTrevikWindow::connectListCommands()
{
    using Collection = MyCollectionView;
    connectActions(
        m_menuBar, m_myCollectionView,
        {{"actionRemove_from_phone", &Collection::menu_DelFromPhone},
         {"actionRemove_from_PC", &Collection::menu_DelFromPC},
         {"actionMyCollectionSortByName", &Collection::menu_sortbyName},
         {"actionMyCollectionSortByLenght", &Collection::menu_sortbyLenght},
         {"actionMyCollectionSortBySize", &Collection::menu_sortbySize},
         {"actionMyCollectionSortByType", &Collection::menu_sortbyType},
         {"actionMyCollectionSortByCreated", &Collection::menu_sortbyCreated},
         {"actionMyCollectionSortByStorageByPC", &Collection::menu_sortbyStorageByPC},
         {"actionMyCollectionSortByStorageByPhone", &Collection::menu_sortbyStorageByPhone},
         {"actionMyCollectionSortByStorageByBoth", &Collection::menu_sortbyStorageByBoth}});
    connectActions(m_menuBar, m_scanView,
                   {{"actionDelete_DEL", &ScanView::menu_remove},
                    {"actionScanSortByName", &ScanView::menu_sortbyName},
                    {"actionScanSortByLenght", &ScanView::menu_sortbyLenght},
                    {"actionScanSortBySize", &ScanView::menu_sortbySize},
                    {"actionScanSortByType", &ScanView::menu_sortbyType},
                    {"actionScanSortByCreated", &ScanView::menu_sortbyCreated},
                    {"actionScanSortByLocation", &ScanView::menu_sortbyLocation}});
}

void CTrevikWindow::on_toolButton_Open_clicked()
{
    const QWidget* page = ui.stackedWidget->currentWidget();
    if (page == m_myCollectionView && m_myCollectionView->currentFileItem())
        m_myCollectionView->playSelected();
    else if (page == m_scanView && m_scanView->currentFileItem())
        m_scanView->playCurrent();
}

void CTrevikWindow::on_toolButton_ListView_clicked()
{
    ui.toolButton_ListView->setChecked(true);
    m_contextSwitcher->returnToList();
}

void CTrevikWindow::on_toolButton_SingleView_clicked()
{
    ui.toolButton_SingleView->setChecked(m_contextSwitcher->isSingleView());
    on_toolButton_Open_clicked();
}

void CTrevikWindow::on_actionSettings_triggered()
{
    if (isRefreshingCollection())
        return;
    CSettingsDialog dialog;
    connect(phones(), &PhoneSelection::selectionChanged, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted || !m_phones->isReady())
        return;

    m_phones->applySelectedPhone();
    if (dialog.memoryChoiceChanged())
        FillMyCollection();
}

void CTrevikWindow::on_toolButton_Help_clicked()
{
    showHelp(m_importing ? kImportTopic : kPageTopics[ui.stackedWidget->currentIndex()]);
}

void CTrevikWindow::about()
{
    CAboutDialog(this).exec();
}

QAction* CTrevikWindow::menuAction(const QString& name) const
{
    return m_menuBar->action(name);
}

void CTrevikWindow::setButtonEnabled(const QString& name, bool enabled)
{
    for (const QWidget* bar : {ui.bottomBar, ui.frame, ui.leftPanel}) {
        if (auto* button = bar->findChild<QAbstractButton*>(name))
            return button->setEnabled(enabled);
    }
}

void CTrevikWindow::enablePlay(bool enabled)
{
    ui.toolButton_Open->setEnabled(enabled);
    ui.toolButton_SingleView->setEnabled(enabled);
    m_menuBar->setActionsEnabled({"actionPlayItem", "actionSingle_view_2"}, enabled);
}

void CTrevikWindow::enableCopyToCollection(bool enabled)
{
    ui.toolButton_Copy2MyCollectionFolder->setEnabled(
        enabled && m_scanView->selectionModel()->hasSelection());
    m_menuBar->setActionsEnabled({"actionTransfer_to_PC"}, enabled);
}

void CTrevikWindow::enableCopyToPhone(bool enabled)
{
    const bool possible = enabled && m_phones->isReady();
    ui.toolButton_Copy2Phone->setEnabled(possible);
    m_menuBar->setActionsEnabled({"actionTransfer_to_device"}, possible);
}

void CTrevikWindow::setOpenAndCopyEnabled(bool enabled)
{
    ui.toolButton_Open->setEnabled(enabled);
    ui.toolButton_Copy2MyCollectionFolder->setEnabled(enabled);
}

void CTrevikWindow::disableSelectionActions()
{
    m_menuBar->disableSelectionActions();
    // A list may be refilled behind the player.
    m_menuBar->setActionsEnabled({"actionPlay"}, m_contextSwitcher->isSingleView());
}

} // namespace flickwell
