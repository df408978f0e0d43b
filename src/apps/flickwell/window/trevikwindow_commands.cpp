// The main window's commands: what they do, and when they are available.

#include "flickwell/core/base/helptopics.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/dialogs/aboutdialog.h"
#include "flickwell/dialogs/settingsdialog.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/trevikmenubar.h"
#include "flickwell/window/trevikwindow.h"

namespace flickwell {
namespace {

// Used instead of a page's topic while m_importing is set, whichever page is shown.
constexpr int kImportTopic = 7010;
/// By page.
constexpr int kPageTopics[] = {7020, 7030, 7040, 7050};

} // namespace

/// The menu bar connects its actions itself.
void CTrevikWindow::connectCommands()
{
    // Takes any member function without arguments; Qt drops the checked flag that clicked carries.
    const auto bind = [this](QAbstractButton* button, auto command) {
        connect(button, &QAbstractButton::clicked, this, command);
    };
    using Window = CTrevikWindow;

    bind(ui.toolButton_Copy2Phone, &Window::on_toolButton_Copy2Phone_clicked);
    bind(ui.toolButton_Copy2MyCollectionFolder,
         &Window::on_toolButton_Copy2MyCollectionFolder_clicked);
    bind(ui.toolButton_CancelSelectedTransfers,
         &Window::on_toolButton_CancelSelectedTransfers_clicked);
    bind(ui.toolButton_CancelAllTransfers, &Window::on_toolButton_CancelAllTransfers_clicked);
    bind(ui.toolButton_CancelTransfer, &Window::on_toolButton_CancelTransfer_clicked);
    bind(ui.toolButton_RemoveSelectedItems, &Window::on_toolButton_RemoveSelectedItems_clicked);
    bind(ui.pushButtonMyCollection, &Window::on_pushButtonMyCollection_clicked);
    bind(ui.pushButtonScanResults, &Window::on_pushButtonScanResults_clicked);
    bind(ui.pushButtonTransfers, &Window::on_pushButtonTransfers_clicked);
    bind(ui.toolButton_SingleView, &Window::on_toolButton_SingleView_clicked);
    bind(ui.toolButton_ListView, &Window::on_toolButton_ListView_clicked);
    bind(ui.toolButton_Back, &Window::on_toolButton_Back_clicked);
    bind(ui.toolButton_Open, &Window::on_toolButton_Open_clicked);
    bind(ui.toolButton_StartScan, &Window::on_toolButton_StartScan_clicked);
    bind(ui.toolButton_StopScan, &Window::on_toolButton_StopScan_clicked);
    bind(ui.toolButton_CancelScan, &Window::on_toolButton_CancelScan_clicked);
    bind(ui.toolButton_Help, &Window::on_toolButton_Help_clicked);
    connect(ui.transfersCounterLabel, &CClickableLabel::clicked, this,
            &Window::on_pushButtonTransfers_clicked);
    connect(ui.comboBox_Phones, &CComboBoxButton::triggered, this,
            &Window::on_comboBox_Phones_triggered);

    // Their keys also work in full screen, where the menu bar is hidden.
    addActions({m_menuBar->actionPlay, m_menuBar->actionVolume_up, m_menuBar->actionVolume_down});
}

void CTrevikWindow::on_actionSettings_triggered()
{
    // Accepting the dialog can start a rebuild, and FillMyCollection would ignore that request
    // while one is running.
    if (isCollectionThreadRunning())
        return;
    CSettingsDialog dialog;
    // Lets closeSettingsDialog reach the dialog while exec() is running. The QPointer becomes null
    // when the dialog is destroyed on return.
    m_settingsDialog = &dialog;
    // The phone can go while the dialog is open, so its readiness is tested after exec(), not
    // before.
    if (dialog.exec() != QDialog::Accepted || !m_contextSwitcher->selectedPhoneReady())
        return;

    m_contextSwitcher->applySelectedPhone(FileManager::instance()->selectedPhoneId());
    // Other changes need no rebuild; only another choice of memory changes which files the
    // collection has to list.
    if (dialog.memoryChoiceChanged())
        FillMyCollection();
}

void CTrevikWindow::on_toolButton_Help_clicked()
{
    // The stack's index is used directly, so index 2 gives topic 7040. A page added in createPages
    // needs its entry in kPageTopics at the same position, or this reads past the end.
    showHelp(m_importing ? kImportTopic : kPageTopics[ui.stackedWidget->currentIndex()]);
}

void CTrevikWindow::about()
{
    CAboutDialog(this).exec();
}

void CTrevikWindow::setButtonEnabled(const QString& name, bool enabled)
{
    // Searches the three bars in this order, nested children included, and stops at the first
    // match. A name that none of them has is ignored without a message, so renaming a button in
    // the form also means changing the callers' strings.
    for (const QWidget* bar : {ui.bottomBar, ui.frame, ui.leftPanel}) {
        if (auto* button = bar->findChild<QAbstractButton*>(name))
            return button->setEnabled(enabled);
    }
}

void CTrevikWindow::enablePlay(bool enabled)
{
    ui.toolButton_Open->setEnabled(enabled);
    ui.toolButton_SingleView->setEnabled(enabled);
    setActionsEnabled({m_menuBar->actionPlayItem, m_menuBar->actionSingle_view_2}, enabled);
}

void CTrevikWindow::enableCopyToMyCollection(bool enabled)
{
    // The button needs a selection in the scan list as well, whatever the caller passes; the menu
    // action follows the argument alone.
    ui.toolButton_Copy2MyCollectionFolder->setEnabled(
        enabled && m_scanView->selectionModel()->hasSelection());
    setActionsEnabled({m_menuBar->actionTransfer_to_PC}, enabled);
}

void CTrevikWindow::enableCopyToPhone(bool enabled)
{
    // The phone's readiness is tested here, so callers pass only their own condition. With a
    // selection but a phone that is not ready, both the button and the action stay disabled.
    const bool possible = enabled && m_contextSwitcher->selectedPhoneReady();
    ui.toolButton_Copy2Phone->setEnabled(possible);
    setActionsEnabled({m_menuBar->actionTransfer_to_device}, possible);
}

// Sets the two buttons directly, without the selection test of enableCopyToMyCollection, and
// leaves the menu actions as they are.
void CTrevikWindow::setOpenAndCopyEnabled(bool enabled)
{
    ui.toolButton_Open->setEnabled(enabled);
    ui.toolButton_Copy2MyCollectionFolder->setEnabled(enabled);
}

void CTrevikWindow::disableSelectionActions()
{
    // The menu bar goes first, so that the line after it has the last word on Play, which stays
    // available while a single video is shown.
    m_menuBar->disableSelectionActions();
    // A list may be refilled behind the player.
    setActionsEnabled({m_menuBar->actionPlay}, m_contextSwitcher->isSingleView());
}

} // namespace flickwell
