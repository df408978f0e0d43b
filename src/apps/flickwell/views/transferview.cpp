/*
 * Shows one row per transfer and passes finished work on to My collection. Task reports enter
 * through transferViewUpdatedSlot: the row is updated first, and a task that ended without failure
 * is then carried into the collection according to its kind, which may also strip other videos of
 * a file that was overwritten. Missing durations are read on a background thread and delivered
 * back through the event loop. Dragging works on the current selection: the mouse events start it,
 * the drag events draw a line at the target, and the drop moves the rows and hands their new order
 * to the task manager.
 */
#include "flickwell/views/transferview.h"

#include "flickwell/core/collection/durationstore.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/prompts.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

namespace flickwell {
namespace {

// Name, Size and From in that order; To and Status keep their default widths.
constexpr int kColumnWidths[] = {300, 75, 75};

QStringList columnTitles()
{
    return {QObject::tr("Name"), QObject::tr("Size"), QObject::tr("From"), QObject::tr("To"),
            QObject::tr("Status")};
}

bool anyActive(const QList<FileItem*>& records)
{
    return std::ranges::any_of(records, &FileItem::isTaskActive);
}

QPixmap dragPicture(const QString& label, const QWidget& view)
{
    constexpr QRect kThumbnail(2, 2, 30, 20);
    constexpr int kTextLeft = 37;
    constexpr int kMargins = 65;
    constexpr int kHeight = 24;
    constexpr QColor kTint(0, 250, 255, 80);

    // The text starts at 37, so of the 65 extra pixels 28 remain at its right. A label 100 pixels
    // wide gives a picture of 165.
    QPixmap picture(view.fontMetrics().horizontalAdvance(label) + kMargins, kHeight);
    picture.fill(kTint);
    QPainter painter(&picture);
    painter.drawPixmap(kThumbnail, defaultThumbnail());
    painter.setFont(view.font());
    painter.setPen(view.palette().color(QPalette::Text));
    painter.drawText(picture.rect().adjusted(kTextLeft, 0, 0, 0), Qt::AlignVCenter, label);
    return picture;
}

} // namespace

TransferView::TransferView(IViewHost& host, QWidget* parent)
    : FLZorvTreeView(host, ViewKind::Transfers, columnTitles(), parent)
{
    for (int column = 0; const int width : kColumnWidths)
        setColumnWidth(column++, width);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // With a single thread the files are read one after another, not all at once after a large
    // batch.
    m_durationReaders.setMaxThreadCount(1);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TransferView::updateSelectionState);
}

bool TransferView::hasActiveItem() const
{
    return anyActive(allFileItems());
}

bool TransferView::hasActiveSelectedItem() const
{
    return anyActive(selectedFileItems());
}

void TransferView::updateSelectionState()
{
    // The free memory display belongs to the page in view. updateCommands has no such check, as
    // task changes also call it while another page is shown.
    if (host().currentContext() != Context::Transfers)
        return;
    host().showFreeMemory(0, false);
    updateCommands();
}

void TransferView::updateCommands()
{
    const auto enable = [this](QAction* action, const char* button, bool enabled) {
        action->setEnabled(enabled);
        host().setButtonEnabled(button, enabled);
    };
    enable(menuBar().actionCancel, "toolButton_CancelSelectedTransfers", hasActiveSelectedItem());
    enable(menuBar().actionCancelAll, "toolButton_CancelAllTransfers", hasActiveItem());
    enable(menuBar().actionRemoveSelected, "toolButton_RemoveSelectedItems",
           selectionModel()->hasSelection());
}

// What tasks report

void TransferView::transferViewUpdatedSlot(FileItem* record, bool ended)
{
    showRecord(record);
    // A failed copy gives up the pending playback, so that a later copy of the same video does not
    // start playing unasked.
    if (record->isTaskFailed() && record->uuid() == m_playAfterCopy)
        m_playAfterCopy = {};
    if (!ended || record->isTaskFailed())
        return;

    carryIntoCollection(record);
    host().myCollectionView()->updateSelectionState();
    host().TransferStateUpdatedSlot();
}

void TransferView::showRecord(FileItem* record)
{
    TreeItem* row = findTreeItem(record->uuid());
    // Registers the record when it has no row yet, or when its row still shows another record
    // object with the same id, as after queuing a video again. That row is then bound to the new
    // record instead of being doubled.
    if (!row || row->fileItem() != record)
        FileManager::instance()->addTransferItem(*record);

    if (row) {
        rebind(row, record);
        updateRow(row);
    } else {
        addItem(record);
    }
}

void TransferView::carryIntoCollection(FileItem* record)
{
    switch (record->taskKind()) {
    case TaskKind::ConvertToCollection:
    case TaskKind::ConvertToPhone:
        takeConversion(record);
        break;
    case TaskKind::CopyToPC:
        takeFetchedVideo(record);
        break;
    default:
        host().myCollectionView()->refreshFromTask(record);
        break;
    }
    // Runs after the switch, since takeConversion may have given the record a new id by then.
    if (record->taskKind() == TaskKind::CopyToPhone
        || record->taskKind() == TaskKind::ConvertToPhone)
        forgetReplacedPhoneFile(record->uuid());
}

void TransferView::takeConversion(FileItem* record)
{
    FileManager& files = *FileManager::instance();
    // A conversion for the collection alone leaves no file on the phone, so that side is emptied
    // before the record is compared or copied.
    if (record->taskKind() == TaskKind::ConvertToCollection)
        record->phone.clear();

    // A rebuilding of the collection may have found the new file already.
    if (const FileItem* known = files.findMyCollectionItem(record->path())) {
        // Refreshes the row that exists instead of adding the file twice; the record then keeps
        // its id.
        host().myCollectionView()->refreshRow(known->uuid(), *record);
        return;
    }

    // The result is another video than its source, which can now be queued again.
    files.removeTransferItems({record->uuid()});
    // The order matters: the entry is removed under the old id, and added again under the new one.
    renewUuid(record);
    files.addTransferItem(*record);
    addToMyCollection(*record);
}

void TransferView::addToMyCollection(const FileItem& record)
{
    FileItem* added = FileManager::instance()->AddToMyCollectionItems(record);
    added->pc.setFromFile(record.pc.outputPath);
    host().myCollectionView()->showNewVideo(added);
    // A duration of 0 means that it is not known yet; the row is shown without waiting for it.
    if (added->duration() == 0)
        readDuration(added->uuid(), added->pc.path);
}

void TransferView::forgetReplacedFile(const FileItem& fetched)
{
    // Captures nothing, so it converts to the plain function pointer SideOf.
    const auto pcSide = [](FileItem& record) -> FileMirror& { return record.pc; };
    forgetReplaced(fetched.uuid(), pcSide, fetched.pc.path, Qt::CaseSensitive);
}

/// A copy to the phone replaces a file of the same name there.
void TransferView::forgetReplacedPhoneFile(const QUuid& copied)
{
    const auto phoneSide = [](FileItem& record) -> FileMirror& { return record.phone; };
    for (const FileItem* record : FileManager::instance()->myCollectionItems()) {
        // The empty path is ruled out because forgetReplaced would match it with the videos that
        // have no phone file. Case is ignored on this side: Clip.mp4 replaces clip.mp4.
        if (record->uuid() == copied && !record->phone.path.isEmpty())
            return forgetReplaced(copied, phoneSide, record->phone.path, Qt::CaseInsensitive);
    }
}

void TransferView::forgetReplaced(const QUuid& copy, SideOf side, const QString& path,
                                  Qt::CaseSensitivity sensitivity)
{
    MyCollectionView* collection = host().myCollectionView();
    for (FileItem* record : FileManager::instance()->myCollectionItems()) {
        FileMirror& replaced = side(*record);
        // The new copy has the same path and must keep it.
        if (record->uuid() == copy || replaced.path.compare(path, sensitivity) != 0)
            continue;
        // The row is taken out before the side is cleared and added again afterwards, so that it
        // is placed by its new state. A video on both sides whose phone file was replaced stays as
        // one on the PC; one that had just the phone file leaves the collection.
        collection->removeFileItem(record);
        replaced.clear();
        if (record->isEmpty())
            FileManager::instance()->removeMyCollectionItem(record->uuid());
        else
            collection->addItem(record);
    }
}

void TransferView::takeFetchedVideo(FileItem* record)
{
    // Done before the collection row is refreshed, while the older video may still claim the same
    // path.
    if (record->replacesPcFile)
        forgetReplacedFile(*record);
    if (host().myCollectionView()->refreshFromTask(record))
        readDuration(record->uuid(), record->pc.path);

    if (record->uuid() == m_playAfterCopy) {
        // Cleared before playing, so one request plays once. The path is copied into the call,
        // which therefore does not need the record to live on.
        m_playAfterCopy = {};
        // From the event loop, since opening may ask or report something.
        const auto play = [this, path = record->pc.path] { host().openFile(path); };
        QMetaObject::invokeMethod(this, play, Qt::QueuedConnection);
    }
}

void TransferView::readDuration(const QUuid& uuid, const QString& path)
{
    // The reader works with copies of the id and path and touches no widget; the queued call shows
    // the result on the view's own thread. The pool is a member and waits for its threads when
    // destroyed, so the view outlasts a running reader.
    m_durationReaders.start([this, uuid, path] {
        const int seconds = DurationStore().durationOf(path);
        const auto show = [this, uuid, seconds] {
            host().myCollectionView()->refreshDuration(uuid, seconds);
        };
        QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
    });
}

void TransferView::removeTaskSlot(FileItem* record)
{
    FileManager::instance()->detachTask(record->uuid());
    // The row may already be bound to a newer record with the same id, and then it stays.
    if (TreeItem* row = findTreeItem(record->uuid()); fileItemOf(row) == record)
        removeRow(row);
    host().TransferStateUpdatedSlot();
}

// Reordering

void TransferView::moveSelectedRows(QTreeWidgetItem* target, bool below)
{
    // The records are collected before clearSelection empties the list. A selected target is
    // refused, since it would be taken out with the rows and leave no position to insert at.
    const QList<FileItem*> moved = selectedFileItems();
    if (!target || target->isSelected() || moved.isEmpty())
        return;

    clearSelection();
    QList<QTreeWidgetItem*> rows;
    for (const FileItem* record : moved)
        rows.append(takeTopLevelItem(indexOfTopLevelItem(findTreeItem(record->uuid()))));

    // Computed after the rows were taken out, because that shifts the target. Moving A below C in
    // A B C D leaves B C D, with C at 1; inserting at 2 gives B C A D.
    const int first = indexOfTopLevelItem(target) + (below ? 1 : 0);
    insertTopLevelItems(first, rows);
    selectionModel()->select({model()->index(first, 0), indexFromItem(rows.last())},
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The tasks follow the rows: the manager gets the whole list in its new order.
    host().taskManager()->UpdateTaskOrder(allFileItems());
}

void TransferView::mousePressEvent(QMouseEvent* event)
{
    FLZorvTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
}

void TransferView::mouseMoveEvent(QMouseEvent* event)
{
    // The base class does not get the move, so it starts no selection or drag of its own. With a
    // start distance of 10, moving 6 across and 5 down gives 11 and starts the drag.
    const int distance = (event->position().toPoint() - m_pressPos).manhattanLength();
    if ((event->buttons() & Qt::LeftButton) && distance >= QApplication::startDragDistance())
        dragSelectedRows();
}

void TransferView::dragSelectedRows()
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;

    const QString label = rows.size() == 1
                              ? rows.first()->text(NameColumn)
                              : FLZorvTreeView::tr("%1 file(s) selected").arg(rows.size());
    auto* drag = new QDrag(this);
    // Qt starts no drag without a data object, yet it can stay empty: the drop reads the rows from
    // the selection.
    drag->setMimeData(new QMimeData);
    drag->setPixmap(dragPicture(label, *this));
    drag->setHotSpot(drag->pixmap().rect().center());
    drag->setDragCursor(QPixmap(":/Images/cursor-arrow.png"), Qt::CopyAction);
    drag->exec(Qt::MoveAction);
}

void TransferView::dragEnterEvent(QDragEnterEvent* event)
{
    // Files dragged in from elsewhere carry URLs and are refused, as is a drag while no row is
    // selected.
    event->setAccepted(selectionModel()->hasSelection() && !event->mimeData()->hasUrls());
}

void TransferView::dragMoveEvent(QDragMoveEvent* event)
{
    FLZorvTreeView::dragMoveEvent(event); // Scrolls at the edges.

    const QPoint position = event->position().toPoint();
    QTreeWidgetItem* row = itemAt(position);
    // Set after the base class has run, which makes its own decision about the event. Empty space
    // and the selected rows are no targets.
    event->setAccepted(row && !row->isSelected());
    if (!event->isAccepted()) {
        showDropLine({});
        return;
    }
    const QRect area = visualItemRect(row);
    // For a row with top 40 and height 20, the line is drawn at 60 from y 50 on, where the next
    // row begins, and otherwise at 40.
    showDropLine(isInLowerHalf(row, position) ? area.top() + area.height() : area.top());
}

void TransferView::dragLeaveEvent(QDragLeaveEvent* event)
{
    showDropLine({});
    FLZorvTreeView::dragLeaveEvent(event);
}

void TransferView::dropEvent(QDropEvent* event)
{
    // The base class is not called, because moveSelectedRows does the moving; so the scrolling
    // that dragMoveEvent may have started has to be stopped here.
    stopAutoScroll();
    showDropLine({});
    const QPoint position = event->position().toPoint();
    if (QTreeWidgetItem* target = itemAt(position)) {
        moveSelectedRows(target, isInLowerHalf(target, position));
        event->accept();
    }
}

bool TransferView::isInLowerHalf(QTreeWidgetItem* row, QPoint position) const
{
    return position.y() > visualItemRect(row).center().y();
}

void TransferView::showDropLine(std::optional<int> y)
{
    m_dropLineY = y;
    // Repaints with the line at its new place, or without it when y is empty.
    viewport()->update();
}

void TransferView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, so that the line lies on top of them.
    FLZorvTreeView::paintEvent(event);
    if (!m_dropLineY)
        return;

    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(0, *m_dropLineY, width(), *m_dropLineY);
}

} // namespace flickwell
