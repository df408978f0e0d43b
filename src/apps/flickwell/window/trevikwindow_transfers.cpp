// How the main window starts, cancels and removes transfers.

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/dialogs/importdialog.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/views/transferview.h"
#include "flickwell/widgets/videodrops.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/notices.h"
#include "flickwell/window/trevikwindow.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScopedValueRollback>

namespace flickwell {
namespace {

/// Holds records across a dialog, during which their list may be rebuilt.
class GuardedItems
{
public:
    // Each record is held by a QPointer, which turns null by itself when the record is deleted.
    explicit GuardedItems(const QList<FileItem*>& items)
        : m_items(items.begin(), items.end())
    {}

    // Gives the surviving records in their old order. The result holds plain pointers again, so it
    // has to be fetched after the dialog and used before the next one.
    QList<FileItem*> remaining() const
    {
        QList<FileItem*> items(m_items.begin(), m_items.end());
        items.removeAll(nullptr);
        return items;
    }

private:
    QList<QPointer<FileItem>> m_items;
};

// Leaves out records that have no task as well as those whose task has ended, so the callers can
// pass whole selections or the full list.
QList<CTaskItem*> unendedTasksOf(const QList<FileItem*>& items)
{
    QList<CTaskItem*> tasks;
    for (const FileItem* item : items) {
        if (item->task() && !hasEnded(item->taskState()))
            tasks.append(item->task());
    }
    return tasks;
}

bool hasNamesakeOnPc(const FileItem* item)
{
    // Paths on the phone use backslashes, so the part after the last one is the file name:
    // "E:\Videos\clip.mp4" is looked up as "clip.mp4" in the collection folder.
    const QString name = item->phone.path.section('\\', -1);
    return QFileInfo::exists(FileManager::myCollectionFolder() + '/' + name);
}

} // namespace

// AddTasks() is given the existing transfers for comparison and returns how many items it left
// out; the user is told only when there were some.
void CTrevikWindow::queueTasks(TaskKind kind, const QList<FileItem*>& items)
{
    const int skipped =
        m_taskManager->AddTasks(items, m_transfersView->allFileItems(), kind, currentDevice());
    if (skipped > 0)
        notices::showAlreadyTransferring(skipped);
}

void CTrevikWindow::transferFiles(TaskKind kind, const QList<FileItem*>& items)
{
    // Guarded before the notice and read back after it, so records deleted while it was open do
    // not reach the queue.
    const GuardedItems guarded(items);
    notices::showPhoneNotice(m_contextSwitcher->listsPhone());
    queueTasks(kind, guarded.remaining());
}

// Makes temporary records for files that need not be in any view. The list of pointers refers into
// `records`, so that container must not move its elements as it grows, and the pointers are good
// only until this method returns.
void CTrevikWindow::transferPaths(TaskKind kind, const QStringList& paths)
{
    FileItemList records;
    QList<FileItem*> items;
    for (const QString& path : paths) {
        FileItem& record = records.emplace_back();
        record.pc.setFromFile(path);
        if (record.pc.exists)
            items.append(&record);
    }
    // With no existing file there is nothing to send, and the phone notice in transferFiles() must
    // not appear.
    if (!items.isEmpty())
        transferFiles(kind, items);
}

// Only the scan results supply a selection here; in any other view the call has no effect.
void CTrevikWindow::transferSelected(TaskKind kind)
{
    if (currentContext() == Context::ScanResults)
        transferFiles(kind, m_scanView->selectedFileItems());
}

void CTrevikWindow::copyNewVideosToPC(const QList<FileItem*>& items)
{
    const GuardedItems guarded(items);
    // The question comes up only if at least one name is taken. A single answer then holds for all
    // the items.
    const bool overwrite = std::ranges::any_of(items, hasNamesakeOnPc) && notices::askToOverwrite();

    // A file that is overwritten stays until its replacement is complete.
    QList<FileItem*> fetched = guarded.remaining();
    // Without leave to overwrite, only the items with a taken name drop out: of three videos with
    // one namesake, two are still fetched.
    if (!overwrite)
        fetched.removeIf(hasNamesakeOnPc);
    // The folder is looked at again after the question, and the flag is written for every item, so
    // a value from an earlier copy cannot linger.
    for (FileItem* item : std::as_const(fetched))
        item->replacesPcFile = overwrite && hasNamesakeOnPc(item);
    m_taskManager->AddTasks(fetched, m_transfersView->allFileItems(), TaskKind::CopyToPC,
                            currentDevice());
}

void CTrevikWindow::setCopyButtonsEnabled(bool enabled)
{
    ui.toolButton_Copy2Phone->setEnabled(enabled);
    ui.toolButton_Copy2MyCollectionFolder->setEnabled(enabled);
}

void CTrevikWindow::on_toolButton_Copy2MyCollectionFolder_clicked()
{
    if (currentContext() != Context::MyCollection) {
        setCopyButtonsEnabled(false);
        return transferSelected(TaskKind::ConvertToCollection);
    }

    QList<FileItem*> items = m_myCollectionView->selectedFileItems();
    // Videos that are also on the PC need no fetching. If none are left, the method returns before
    // it disables the buttons.
    items.removeIf([](const FileItem* item) { return item->location() != Location::PhoneOnly; });
    if (items.isEmpty())
        return;
    setCopyButtonsEnabled(false);
    copyNewVideosToPC(items);
}

void CTrevikWindow::on_toolButton_Copy2Phone_clicked()
{
    // A disabled button sends no clicks, so this test matters when the slot is called directly.
    if (!ui.toolButton_Copy2Phone->isEnabled())
        return;
    if (currentContext() != Context::MyCollection) {
        setCopyButtonsEnabled(false);
        return transferSelected(TaskKind::ConvertToPhone);
    }

    QList<FileItem*> items = m_myCollectionView->selectedFileItems();
    items.removeIf([](const FileItem* item) { return item->location() != Location::PcOnly; });
    if (items.isEmpty())
        return;
    // Summed in 64 bits, because a few videos can pass the 2 GB that a 32-bit number holds.
    qint64 total = 0;
    for (const FileItem* item : std::as_const(items))
        total += item->pc.size;

    setCopyButtonsEnabled(false);
    // All or nothing: if the sum does not fit, not even the videos that would fit alone are
    // copied.
    if (phoneHasRoomFor(total))
        transferFiles(TaskKind::CopyToPhone, items);
    else
        notices::showMemoryFull();
}

void CTrevikWindow::on_actionImport_triggered()
{
    // The dialog runs its own event loop, in which the action can be triggered again; the flag
    // stops a second dialog.
    if (m_importing)
        return;
    // Restores the flag on every way out, and keeps it set through transferPaths() and the notices
    // shown there.
    const QScopedValueRollback importing(m_importing, true);
    CImportDialog dialog(this);
    dialog.exec();

    QStringList paths = dialog.selectedFilePaths();
    paths.removeIf([](const QString& path) { return !matchesVideoPattern(path); });
    // A phone that has yet to tell its figure is there to take the videos.
    const bool toPhone = dialog.transferToDevice() && phoneFreeMemory() != 0;
    transferPaths(toPhone ? TaskKind::ConvertToPhone : TaskKind::ConvertToCollection, paths);
}

// Drops are acted on from the event loop: a question would hold up the program that drags.
void CTrevikWindow::connectDrops()
{
    for (CContextButton* button :
         {ui.pushButtonMyCollection, ui.pushButtonScanResults, ui.pushButtonTransfers}) {
        connect(button, &CContextButton::filesDropped, this, &CTrevikWindow::addDroppedFiles,
                Qt::QueuedConnection);
        connect(button, &CContextButton::selectionDropped, this,
                &CTrevikWindow::addDroppedSelection, Qt::QueuedConnection);
    }
    // A drop on the phone's picture names its target, so it skips the choice that kindForDrop()
    // makes for the view buttons.
    const auto sendFiles = [this](const QStringList& paths) {
        transferPaths(TaskKind::ConvertToPhone, paths);
    };
    const auto sendSelection = [this] { transferSelected(TaskKind::ConvertToPhone); };
    connect(ui.phoneImage, &CPhoneImage::filesDropped, this, sendFiles, Qt::QueuedConnection);
    connect(ui.phoneImage, &CPhoneImage::selectionDropped, this, sendSelection,
            Qt::QueuedConnection);
}

void CTrevikWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData& dragged = *event->mimeData();
    // Qt sends move and drop events only after the enter event is accepted, so this test decides
    // for the whole drag; dragMoveEvent() then narrows it to the area of the pages.
    event->setAccepted(m_myCollectionView->isVisible() && dragged.hasUrls()
                       && holdsOnlyVideos(dragged));
}

void CTrevikWindow::dragMoveEvent(QDragMoveEvent* event)
{
    // The event's position is relative to the window, while rect() starts at the stacked widget's
    // own corner, so the point is converted first.
    if (ui.stackedWidget->rect().contains(
            ui.stackedWidget->mapFrom(this, event->position().toPoint())))
        acceptAsCopy(event);
    else
        event->ignore();
}

void CTrevikWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = intakeDroppedFiles(*event->mimeData(), MissingFile::RefusesDrop);
    if (paths.isEmpty())
        return event->ignore();
    // The paths are captured by value, as the event and its data are gone when the call runs. With
    // the window as context object, Qt drops the call if the window is destroyed before.
    QMetaObject::invokeMethod(
        this, [this, paths] { addDroppedFiles(paths); }, Qt::QueuedConnection);
    acceptAsCopy(event);
}

// An empty result means that nothing is to be transferred, and both callers then stop. The user is
// consulted only if the selected phone is ready; otherwise the videos go to the collection.
std::optional<TaskKind> CTrevikWindow::kindForDrop(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return std::nullopt;
    return m_contextSwitcher->selectedPhoneReady() ? notices::decideCollectionToPhone(fileNames)
                                                   : TaskKind::ConvertToCollection;
}

void CTrevikWindow::addDroppedFiles(const QStringList& paths)
{
    QStringList names;
    // The bare names serve the decision only; the transfer itself uses the full paths.
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    if (const auto kind = kindForDrop(names))
        transferPaths(*kind, paths);
}

void CTrevikWindow::addDroppedSelection()
{
    // The call is queued, so the view may have changed since the drop.
    if (currentContext() != Context::ScanResults)
        return;
    QStringList names;
    for (const FileItem* item : m_scanView->selectedFileItems())
        names.append(item->fileName());
    // transferSelected() reads the selection afresh, so no record pointer has to outlive the
    // question.
    if (const auto kind = kindForDrop(names))
        transferSelected(*kind);
}

// Shared by the three cancel commands. Ended tasks are filtered out here, so cancelling everything
// leaves finished transfers untouched.
void CTrevikWindow::cancelTasks(const QList<FileItem*>& items)
{
    m_taskManager->CancelTasks(unendedTasksOf(items));
    m_transfersView->updateCommands();
    showFreeMemory(0, false);
}

void CTrevikWindow::on_toolButton_CancelSelectedTransfers_clicked()
{
    cancelTasks(m_transfersView->selectedFileItems());
}

void CTrevikWindow::on_toolButton_CancelAllTransfers_clicked()
{
    cancelTasks(m_transfersView->allFileItems());
}

void CTrevikWindow::on_toolButton_CancelTransfer_clicked()
{
    // The bar knows its task only by id, and the record may already have left the list, in which
    // case nothing is cancelled.
    if (FileItem* item = FileManager::instance()->findTransferItem(ui.progressBar->currentTaskId()))
        cancelTasks({item});
}

void CTrevikWindow::on_toolButton_RemoveSelectedItems_clicked()
{
    if (m_transfersView->selectionModel()->hasSelection())
        DeleteSelected();
}

void CTrevikWindow::DeleteSelected()
{
    if (ui.stackedWidget->currentWidget() != m_transfersView)
        return;
    // The tasks have to go first: they are found through the selected records, which the next line
    // takes out of the list.
    m_taskManager->RemoveTasks(unendedTasksOf(m_transfersView->selectedFileItems()));
    FileManager::instance()->removeTransferItems(m_transfersView->takeSelected());

    m_transfersView->updateCommands();
    showFreeMemory(0, false);
    emit refreshAllTransferCount();
    TransferStateUpdatedSlot();
}

} // namespace flickwell
