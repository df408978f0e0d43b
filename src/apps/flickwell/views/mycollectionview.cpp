/*
 * Keeps the collection's rows, their storage buttons and the window's commands in step with the
 * selection and with finished tasks. A header click either regroups the rows already held or opens
 * the menu of storage orders, whose choice loads the records from FileManager again. Button
 * widgets are made after a paint and found again through itemWidget or findChildren, so no
 * separate list of them has to be maintained. A task reports with its own record; the result is
 * copied into the row's record, and the row is then updated, moved to another group or removed.
 */
#include "flickwell/views/mycollectionview.h"

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/views/prompts.h"
#include "flickwell/views/storagebtns.h"
#include "flickwell/views/transferview.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

namespace flickwell {
namespace {

QStringList columnTitles()
{
    return {QObject::tr("Name"), QObject::tr("Duration"), QObject::tr("Size"),
            QObject::tr("Type"), QObject::tr("Created"),  QObject::tr("Where")};
}

/// Writes the result of a task that has ended well into the record of its row.
void applyTask(FileItem& record, const FileItem& taskRecord)
{
    // Just the side that the task worked on is written, so what the row's record knows about the
    // other side survives. Other kinds of task change nothing here.
    switch (taskRecord.taskKind()) {
    case TaskKind::ConvertToPhone:
    case TaskKind::CopyToPhone:
        record.phone = taskRecord.phone;
        break;
    case TaskKind::CopyToPC:
        record.pc = taskRecord.pc;
        break;
    case TaskKind::DeleteFromPC:
        record.pc.clear();
        break;
    case TaskKind::DeleteFromPhone:
        record.phone.clear();
        break;
    default:
        break;
    }
}

} // namespace

MyCollectionView::MyCollectionView(IViewHost& host, QWidget* parent)
    : FLZorvTreeView(host, ViewKind::Collection, columnTitles(), parent)
{
    setUpSortedColumns();
    header()->setSectionsMovable(false);
    // toggleGroup opens and closes groups on a single click, and a double click plays. Expansion
    // by Qt itself would toggle a group a second time.
    setExpandsOnDoubleClick(false);
    buildStorageMenu();

    connect(this, &QTreeWidget::itemClicked, this, &MyCollectionView::toggleGroup);
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &MyCollectionView::updateSelectionState);
    connect(header(), &QHeaderView::sectionClicked, this, &MyCollectionView::SectionClicked);
    connect(this, &FLZorvTreeView::sectionClickEmulated, this,
            &MyCollectionView::OnEmulatedSelectionClicked);
}

void MyCollectionView::buildStorageMenu()
{
    m_storageMenu = new QMenu(header());
    m_storageOrders = new QActionGroup(this);
    const std::pair<GroupKey, QString> orders[] = {
        {GroupKey::PcFirst, QObject::tr("List videos stored on PC first")},
        {GroupKey::PhoneFirst, QObject::tr("List videos stored on phone first")},
        {GroupKey::BothFirst, QObject::tr("List videos stored both on PC and phone first")},
    };
    for (const auto& [key, text] : orders) {
        QAction* action = m_storageOrders->addAction(m_storageMenu->addAction(text));
        action->setCheckable(true);
        action->setChecked(key == GroupKey::PcFirst);
        // The key travels as an int in the action's data, where both the triggered handler and
        // SortByStorage read it.
        action->setData(int(key));
    }
    connect(m_storageMenu, &QMenu::triggered, this,
            [this](const QAction* action) { SortByStorage(GroupKey(action->data().toInt())); });
}

void MyCollectionView::fill(const QList<FileItem*>& records)
{
    showItems(records);
    host().setButtonEnabled("toolButton_Copy2Phone", false);
    host().disableSelectionActions();
}

void MyCollectionView::setPhoneConnected(bool connected)
{
    FLZorvTreeView::setPhoneConnected(connected);
    // Buttons that exist already must be told; those made later get phoneConnected() from
    // createStorageButtons.
    for (StorageBtns* buttons : findChildren<StorageBtns*>())
        buttons->setPhoneConnected(connected);
}

void MyCollectionView::refreshDuration(const QUuid& uuid, int seconds)
{
    TreeItem* row = findTreeItem(uuid);
    FileItem* record = fileItemOf(row);
    // The row is not tested by itself: fileItemOf has to give null for a missing row, and this
    // check then covers both lookups.
    if (!record)
        return;

    record->pc.duration = seconds;
    record->phone.duration = seconds;
    row->setDurationText(record->text(ViewKind::Collection));
}

// Sorting

void MyCollectionView::sortByColumn(int column, bool emulated)
{
    // The cast below relies on the keys of the ordinary columns having the columns' own numbers.
    // The checked storage order is cleared because it no longer describes the list.
    if (column < PlaceColumn) {
        if (QAction* order = m_storageOrders->checkedAction())
            order->setChecked(false);
        setGroupKey(GroupKey(column), header()->sortIndicatorOrder());
        regroup();
    } else if (!emulated && allFileItems().size() > 1) {
        // A click on the place column changes no grouping yet; it opens the menu at the lower left
        // corner of the section. With fewer than two videos there is nothing to order, and an
        // emulated click has its order supplied elsewhere.
        const QPoint corner(header()->sectionViewportPosition(column), header()->height());
        m_storageMenu->popup(header()->mapToGlobal(corner));
    }
    host().setOpenAndCopyEnabled(false);
}

void MyCollectionView::regroup()
{
    showItems(allFileItems());
}

void MyCollectionView::SortByStorage(GroupKey key)
{
    // The key may come from the window's menu instead of m_storageMenu, so the check marks are set
    // here for both ways.
    for (QAction* action : m_storageOrders->actions())
        action->setChecked(action->data() == int(key));
    setGroupKey(key, Qt::AscendingOrder);
    fill(FileManager::instance()->myCollectionItems());
}

void MyCollectionView::sortByStorageFromMenu(GroupKey key)
{
    emulateSectionClick(PlaceColumn);
    SortByStorage(key);
}

// The rows' buttons

StorageBtns* MyCollectionView::storageButtons(QTreeWidgetItem* row)
{
    FileItem* record = fileItemOf(row);
    if (!record)
        return nullptr;

    // An existing widget is reused, so calling this repeatedly for a row does not replace its
    // buttons.
    auto* buttons = qobject_cast<StorageBtns*>(itemWidget(row, PlaceColumn));
    return buttons ? buttons : createStorageButtons(row, record);
}

StorageBtns* MyCollectionView::createStorageButtons(QTreeWidgetItem* row, FileItem* record)
{
    auto* buttons = new StorageBtns(host(), record, phoneConnected());
    // The row may have been selected before it had any buttons to tell.
    buttons->setSelected(row->isSelected());
    // The tree takes ownership and makes the widget a descendant, which is what lets findChildren
    // reach it.
    setItemWidget(row, PlaceColumn, buttons);
    return buttons;
}

void MyCollectionView::createVisibleButtons()
{
    // A widget for each of thousands of rows would make every layout slow.
    for (QTreeWidgetItem* row = itemAt(0, 0);
         row && visualItemRect(row).top() < viewport()->height(); row = itemBelow(row)) {
        storageButtons(row);
    }
}

void MyCollectionView::paintEvent(QPaintEvent* event)
{
    FLZorvTreeView::paintEvent(event);
    // Queued, because adding child widgets in the middle of a paint would disturb it. If the new
    // widgets cause another paint, the cycle still ends, since rows with buttons are left as they
    // are.
    QMetaObject::invokeMethod(this, &MyCollectionView::createVisibleButtons, Qt::QueuedConnection);
}

void MyCollectionView::refreshButtons(const FileItem* taskRecord)
{
    TreeItem* row = findTreeItem(taskRecord->uuid());
    FileItem* record = fileItemOf(row);
    if (!record)
        return;

    if (taskRecord->isTaskActive())
        record->setTask(taskRecord->task());
    // A row that has not been in sight may have no buttons. None are made for it here, as later
    // ones are built from the updated record anyway.
    if (auto* buttons = qobject_cast<StorageBtns*>(itemWidget(row, PlaceColumn)))
        buttons->refresh();
}

void MyCollectionView::menu_copy2PC()
{
    // The menu command takes the same path as a click on the row's button, which is created first
    // if the row has none.
    if (StorageBtns* buttons = storageButtons(currentItem()))
        buttons->PcClicked();
}

void MyCollectionView::menu_copy2Phone()
{
    if (StorageBtns* buttons = storageButtons(currentItem()))
        buttons->PhoneClicked();
}

// The selection

void MyCollectionView::updateSelectionState()
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    // Comes before the check of the page, so the rows' buttons follow the selection even while
    // another page governs the window's commands.
    updateButtonsOfSelection(rows.value(0));
    if (host().currentContext() != Context::MyCollection)
        return;

    const FileItem* first = fileItemOf(rows.value(0));
    host().setButtonEnabled("toolButton_Copy2Phone", false);
    if (rows.isEmpty()) {
        host().setOpenAndCopyEnabled(false);
        menuBar().actionSingle_view_2->setEnabled(false);
        host().setButtonEnabled("toolButton_SingleView", false);
        host().disableSelectionActions();
    } else {
        // A group can be selected too but has no record, so a single selected row is not enough to
        // allow playing.
        host().enablePlay(rows.size() == 1 && first);
        host().enableCopyToMyCollection(false);
        enableStorageActions(selectedFileItems());
    }
    host().showFreeMemory(first ? selectedSize() : 0,
                          first && first->location() == Location::PcOnly);
}

void MyCollectionView::updateButtonsOfSelection(QTreeWidgetItem* focusRow)
{
    // This may create the buttons of the focus row, so it has to run before findChildren collects
    // them.
    const StorageBtns* focused = storageButtons(focusRow);
    for (StorageBtns* buttons : findChildren<StorageBtns*>()) {
        const TreeItem* row = findTreeItem(buttons->uuid());
        buttons->setSelected(row && row->isSelected());
        buttons->setButtonFocus(buttons == focused);
    }
}

void MyCollectionView::enableStorageActions(const QList<FileItem*>& records)
{
    const auto onPc = [](const FileItem* record) { return record->pc.isPresent(); };
    const auto onPhone = [](const FileItem* record) { return record->phone.isPresent(); };
    const bool canCopyToPhone = phoneConnected() && !std::ranges::all_of(records, onPhone);

    // Copying is offered when at least one video lacks the target side, removing when at least one
    // has it. With one video on the PC and another on both sides, copying to the phone is possible
    // and copying to the PC is not. An empty list turns everything off, since all_of is then true
    // and any_of false.
    menuBar().actionTransfer_to_PC->setEnabled(!std::ranges::all_of(records, onPc));
    menuBar().actionRemove_from_PC->setEnabled(std::ranges::any_of(records, onPc));
    menuBar().actionTransfer_to_device->setEnabled(canCopyToPhone);
    host().setButtonEnabled("toolButton_Copy2Phone", canCopyToPhone);
    menuBar().actionRemove_from_phone->setEnabled(phoneConnected()
                                                  && std::ranges::any_of(records, onPhone));
}

// Commands

void MyCollectionView::playSelected()
{
    if (!fileItemOf(selectedItems().value(0)))
        return;

    const FileItem* record = currentFileItem();
    if (!record || record->pc.isPresent()) {
        host().openFile(currentPath());
        return;
    }

    // What the question is about; a finished task may change the selection while it is open.
    QList<FileItem*> missing = selectedFileItems();
    missing.removeIf([](const FileItem* selected) { return selected->pc.isPresent(); });
    const QList<QPointer<FileItem>> guarded(missing.begin(), missing.end());
    // Copied now, because the record may be gone once the question has been answered.
    const QUuid uuid = record->uuid();
    if (!confirmFetch(record->fileName()))
        return;
    // Records deleted while the question was open have turned to null in their QPointer and are
    // dropped here.
    missing = QList<FileItem*>(guarded.begin(), guarded.end());
    missing.removeAll(nullptr);

    TransferView* transfers = host().transfersView();
    // Registered before the tasks are added, so that no copy can finish before the page knows
    // which video to play.
    transfers->setPlayAfterCopy(uuid);
    host().taskManager()->AddTasks(missing, transfers->allFileItems(), TaskKind::CopyToPC,
                                   host().currentDevice());
}

void MyCollectionView::deleteSelected(TaskKind kind)
{
    const QList<FileItem*> selected = selectedFileItems();
    if (selected.isEmpty())
        return;

    QList<FileItem*> records = confirmDeletion(selected);
    // Filtered after the question, because a selection can mix videos from both sides and a task
    // may have changed a record meanwhile. Of three videos, one being only on the phone,
    // DeleteFromPC passes on two. A cancelled question gives an empty list and ends below.
    records.removeIf([kind](const FileItem* record) {
        return !(kind == TaskKind::DeleteFromPC ? record->pc.isPresent()
                                                : record->phone.isPresent());
    });
    if (!records.isEmpty())
        host().transferFiles(kind, records);
}

// Results of tasks

bool MyCollectionView::refreshFromTask(const FileItem* taskRecord)
{
    return refreshRow(taskRecord->uuid(), *taskRecord);
}

bool MyCollectionView::refreshRow(const QUuid& uuid, const FileItem& taskRecord)
{
    TreeItem* row = findTreeItem(uuid);
    FileItem* record = fileItemOf(row);
    if (!record)
        return false;

    // The record must hold the result before refreshOrRemove judges whether anything is left of
    // the video. When that returns false, the row must not be used again.
    applyTask(*record, taskRecord);
    if (!refreshOrRemove(row))
        return false;

    // The result can change the value that the rows are grouped by. The row is then taken out and
    // the same record added anew, which finds it the fitting group.
    if (isInRightGroup(row)) {
        updateRow(row);
    } else {
        removeRow(row);
        addItem(record);
    }
    return true;
}

bool MyCollectionView::refreshOrRemove(TreeItem* row)
{
    FileItem* record = row->fileItem();
    record->updateStatus();
    if (record->isEmpty()) {
        removeRow(row);
        return false;
    }
    refreshButtons(record);
    return true;
}

void MyCollectionView::RefreshAfterDeleteSlot(const FileItem* taskRecord)
{
    FileManager& files = *FileManager::instance();
    QUuid uuid = taskRecord->uuid();
    // After a rebuilding of the collection only the path leads to the video's record.
    if (!findTreeItem(uuid)) {
        if (const FileItem* successor = files.findMyCollectionItem(taskRecord->path()))
            uuid = successor->uuid();
    }
    // False means that there was no row or that it has just been removed; the record then leaves
    // the collection as well. It goes last because refreshRow still works with it.
    if (!refreshRow(uuid, *taskRecord))
        files.removeMyCollectionItem(uuid);
    // A changed record can alter what is allowed without any change of selection, so no signal
    // would bring this about.
    updateSelectionState();
}

void MyCollectionView::showNewVideo(FileItem* record)
{
    TreeItem* row = addItem(record);
    // The player's commands act on the selection, which is the video that it plays.
    if (!host().isPlayerShown())
        setCurrentItem(row);
}

// The pointer

void MyCollectionView::toggleGroup(QTreeWidgetItem* row)
{
    // Reading and clearing the flag together makes it swallow a single click. In a double click on
    // a group, the first release toggles it, the double click sets the flag and the second release
    // does nothing. The pressed button is remembered because itemClicked does not report it.
    const bool suppressed = std::exchange(m_suppressNextClick, false);
    if (!suppressed && m_leftPressed && static_cast<TreeItem*>(row)->isGroup())
        row->setExpanded(!row->isExpanded());
}

void MyCollectionView::mousePressEvent(QMouseEvent* event)
{
    m_leftPressed = event->button() == Qt::LeftButton;
    // Clears a flag whose click never arrived, which would otherwise swallow this one.
    m_suppressNextClick = false;
    FLZorvTreeView::mousePressEvent(event);
}

void MyCollectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !itemAt(event->position().toPoint()))
        return;
    // Set before playing, which may open a question with an event loop of its own.
    m_suppressNextClick = true;
    playSelected();
}

void MyCollectionView::contextMenuEvent(QContextMenuEvent* event)
{
    const QTreeWidgetItem* row = itemAt(event->pos());
    if (!row || !row->isSelected())
        return;

    if (!fileItemOf(row))
        menuBar().actionPlayItem->setEnabled(false);
    const CTrevikMenuBar& bar = menuBar();
    execActionMenu({bar.actionPlayItem, nullptr, bar.actionTransfer_to_device,
                    bar.actionTransfer_to_PC, nullptr, bar.actionRemove_from_phone,
                    bar.actionRemove_from_PC},
                   event->globalPos());
    // Play may have been disabled just for this menu, and the chosen command may have changed
    // records, so the commands are worked out afresh.
    updateSelectionState();
}

} // namespace flickwell
