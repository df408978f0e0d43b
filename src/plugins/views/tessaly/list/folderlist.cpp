/*
 * Shows the folder rows of a `CFolderListModel` and turns mouse, keyboard focus and drag events
 * into signals, so the work on messages is left to whoever is connected. Rows are resolved to
 * folders through the model, and the delegate is told about the current row and the focus. A drag
 * passes through the enter, move and drop handlers, which share the mime check and the drop target
 * test. Name editing spans both classes: the model refuses a name, `InvalidFolder` remembers its
 * index, and `EditRefusedName` opens the editor again later.
 */
#include "tessaly/list/folderlist.h"

#include "corbane/views/folderlistdelegate.h"
#include "styleapi/corvix.h"
#include "tessaly/list/folderlistmodel.h"
#include "tessaly/list/foldernamevalidator.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>

namespace {

using tessaly::buttonText;

// Null data counts as carrying nothing, so callers that pass this check may dereference the data.
bool carriesMessagesOrFiles(const QMimeData* data)
{
    return data && (data->hasUrls() || data->hasFormat(CMessagesModel::kMessageItemFormat));
}

void emphasise(QAction* action, const QStyle& style)
{
    action->setFont(corvix::themeFontOr(style, corvix::SH_BoldFont, action->font()));
}

} // namespace

CFolderList::CFolderList(QWidget* parent)
    : QListView(parent)
    , mp_delegate(new CFolderListDelegate(
          this, [](QObject* editor) { return new CFolderNameValidator(editor); }))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The platform's edit key is the one user trigger; other editors are opened in code through
    // `edit()`.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setFocusPolicy(Qt::ClickFocus);
    setItemDelegate(mp_delegate);
    setAcceptDrops(true);
    setMaximumHeight(kMaxHeight);
}

CFolderList::~CFolderList() = default;

// Null when no model is set or the model is of another class, so callers have to test the result.
CFolderListModel* CFolderList::folderModel() const
{
    return qobject_cast<CFolderListModel*>(model());
}

CMessageFolder* CFolderList::folderAt(const QModelIndex& index) const
{
    const CFolderListModel* folders = folderModel();
    return folders ? folders->FolderAt(index) : nullptr;
}

// Accepts a null folder, which lets the drop code pass on whatever `folderAt` found.
bool CFolderList::isDropTarget(const CMessageFolder* folder) const
{
    return mp_phone && folder && folder->CanReceiveMessages();
}

void CFolderList::setModel(QAbstractItemModel* model)
{
    // A change of data may change the height the list needs, so the parent is asked to lay itself
    // out again. `qOverload` is needed because the slot has three overloads.
    if (model)
        connect(model, &QAbstractItemModel::dataChanged, this,
                qOverload<const QModelIndex&, const QModelIndex&>(&CFolderList::onCalculateHeight));
    QListView::setModel(model);
}

void CFolderList::SetCurrentRow(int row)
{
    if (model())
        setCurrentIndex(model()->index(row, 0));
}

void CFolderList::EditRow(int row)
{
    if (model())
        edit(model()->index(row, 0));
    UpdateParentGeometry();
}

void CFolderList::UpdateParentGeometry()
{
    if (model() && model()->rowCount() > 0 && parentWidget())
        parentWidget()->updateGeometry();
}

// Returning early for the command entry skips the base class, the delegate and the signal alike,
// so the delegate keeps marking the last real folder.
void CFolderList::currentChanged(const QModelIndex& a_current, const QModelIndex& a_previous)
{
    // The "Add new folder" entry is a command, never the current folder.
    if (const CMessageFolder* folder = folderAt(a_current); folder && folder->IsAddNewFolderItem())
        return;
    mp_delegate->SetCurrentIndex(a_current);
    QListView::currentChanged(a_current, a_previous);
    emit CurrentChanged(a_current, a_previous);
}

void CFolderList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QListView::closeEditor(editor, hint);
    // This hint comes when editing is cancelled. A folder not yet on the phone is then dropped
    // from the list, while an existing one stays, as `DiscardNewFolder` checks for that. It works
    // on the current index, so a new folder has to be current while it is edited.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        if (CFolderListModel* folders = folderModel())
            folders->DiscardNewFolder(currentIndex());
        return;
    }
    // A refused name is corrected once its message has been read, since an editor that is open
    // behind the message would commit the folder's old name when the message takes the focus.
}

void CFolderList::EditRefusedName()
{
    // Compared before the remembered index is cleared, because the answer would otherwise always
    // be false. Clearing it each time makes a refusal reopen the editor at most once. The index is
    // persistent, so it follows its row when others are inserted or removed, and turns invalid if
    // its own row goes.
    const bool current = m_refusedName.isValid() && m_refusedName == currentIndex();
    m_refusedName = QPersistentModelIndex();
    if (current)
        edit(currentIndex());
}

void CFolderList::mousePressEvent(QMouseEvent* event)
{
    emit StillFocus();
    const QModelIndex index = indexAt(event->position().toPoint());
    // The command entry is announced by its own signal and kept from the base class, whose
    // handling of the press would make it the current index.
    if (const CMessageFolder* folder = folderAt(index); folder && folder->IsAddNewFolderItem()) {
        emit MousePressed(index);
        return;
    }
    QListView::mousePressEvent(event);
}

void CFolderList::focusInEvent(QFocusEvent* event)
{
    mp_delegate->SetFocused(true);
    // The focus state lives in the delegate, not in the model, so no `dataChanged` would cause
    // this repaint.
    viewport()->update();
    QListView::focusInEvent(event);
}

void CFolderList::focusOutEvent(QFocusEvent* event)
{
    mp_delegate->SetFocused(false);
    viewport()->update();
    QListView::focusOutEvent(event);
}

void CFolderList::contextMenuEvent(QContextMenuEvent* event)
{
    // The folder is null when the click was on empty space below the rows.
    emit ContextMenuRequest(this, folderAt(indexAt(event->pos())), event->globalPos());
}

void CFolderList::dragEnterEvent(QDragEnterEvent* event)
{
    emit RemoveBackgroundColor(this);
    const QMimeData* data = event->mimeData();
    if (!carriesMessagesOrFiles(data) || !folderModel() || !mp_phone) {
        event->ignore();
        return;
    }
    // Accepted first and taken back below if need be. Dragged messages need no further look,
    // whereas files need at least one message file among them: one in five is enough.
    event->acceptProposedAction();
    if (data->hasFormat(CMessagesModel::kMessageItemFormat))
        return;
    if (std::ranges::none_of(CUtils::LocalPaths(*data), &CUtils::IsMessageFile))
        event->ignore();
}

void CFolderList::dragMoveEvent(QDragMoveEvent* event)
{
    emit RemoveBackgroundColor(this);
    if (!carriesMessagesOrFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // Over empty space there is no folder to highlight, and the event's acceptance is left as it
    // came.
    if (!index.isValid())
        return;
    CMessageFolder* folder = folderAt(index);
    if (!isDropTarget(folder)) {
        event->ignore();
        return;
    }
    // The request to clear highlights goes out before the new one is set; in the reverse order it
    // could wipe out the row just marked.
    emit RemoveBackgroundColor(this);
    folder->SetHighlighted(true);
    emit RefreshRow(this, index);
    event->acceptProposedAction();
}

void CFolderList::dragLeaveEvent(QDragLeaveEvent* event)
{
    emit RemoveBackgroundColor(this);
    QListView::dragLeaveEvent(event);
}

void CFolderList::dropEvent(QDropEvent* event)
{
    if (!event)
        return;
    const QMimeData* data = event->mimeData();
    if (!data) {
        emit RemoveBackgroundColor(this);
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    CMessageFolder* folder = index.isValid() ? folderAt(index) : nullptr;

    // The wait cursor is a stack in Qt, so each `setOverrideCursor` needs exactly one restore.
    // When `finished` is true the restore at the end does it; when it is false, either
    // `dropMessages` or the files branch has already done so.
    bool finished = false;
    if (data->hasFormat(CMessagesModel::kMessageItemFormat)) {
        if (!index.isValid()) {
            event->ignore();
            return;
        }
        finished = dropMessages(event, folder);
    } else if (data->hasUrls()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Files dropped on empty space count as finished without an import, so only the highlight
        // and the cursor are cleaned up.
        finished = !index.isValid() || dropFiles(event, folder);
        if (!finished) {
            emit RemoveBackgroundColor(this);
            QApplication::restoreOverrideCursor();
            return;
        }
    } else {
        event->ignore();
        return;
    }
    if (finished) {
        emit RemoveBackgroundColor(this);
        QApplication::restoreOverrideCursor();
    }
}

/// Answers false when the drop ended early, its cursor already restored.
bool CFolderList::dropMessages(QDropEvent* event, CMessageFolder* folder)
{
    if (event->buttons() == Qt::RightButton) {
        // The menu is shown before the wait cursor is set, so the user chooses with a normal
        // pointer.
        const DropChoice choice = askDropChoice(event->position().toPoint(), true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QStringList paths = CUtils::LocalPaths(*event->mimeData());
        if (choice == DropChoice::Move && isDropTarget(folder)) {
            emit MoveMessagesFromInternalClipboard(folder);
            return true;
        }
        if (choice == DropChoice::Copy && isDropTarget(folder) && !paths.isEmpty()) {
            emit ImportMessages(folder, paths);
            return true;
        }
        emit RemoveBackgroundColor(this);
        QApplication::restoreOverrideCursor();
        event->ignore();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (isDropTarget(folder))
        emit MoveMessagesFromInternalClipboard(folder);
    // Also true when the folder takes no messages: nothing is emitted then, but the caller still
    // has to restore the cursor.
    return true;
}

/// Answers false when the user cancelled.
bool CFolderList::dropFiles(QDropEvent* event, CMessageFolder* folder)
{
    const QStringList paths = CUtils::LocalPaths(*event->mimeData());
    if (event->buttons() == Qt::RightButton) {
        // The menu runs under the wait cursor set by `dropEvent`. Move is not offered for files,
        // so anything but Copy ends the drop.
        if (askDropChoice(event->position().toPoint(), false) != DropChoice::Copy
            || !isDropTarget(folder))
            return false;
        emit ImportMessages(folder, paths);
        event->acceptProposedAction();
        return true;
    }
    if (isDropTarget(folder)) {
        emit ImportMessages(folder, paths);
        event->acceptProposedAction();
    }
    return true;
}

CFolderList::DropChoice CFolderList::askDropChoice(const QPoint& position, bool offerMove)
{
    QMenu menu(this);
    QAction* move = offerMove ? menu.addAction(buttonText("Move")) : nullptr;
    QAction* copy = menu.addAction(buttonText("Copy"));
    // The bold entry is Move where it is offered, otherwise Copy.
    emphasise(move ? move : copy, *style());
    menu.addSeparator();
    menu.addAction(buttonText("Cancel"));
    // Drop positions are relative to the viewport, so it does the mapping, not the list itself.
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(position));
    // `chosen` is null when the menu is dismissed and `move` is null when it was not offered.
    // Without the first test, dismissing a menu for files would compare null with null and answer
    // Move.
    if (chosen && chosen == move)
        return DropChoice::Move;
    if (chosen && chosen == copy)
        return DropChoice::Copy;
    return DropChoice::Cancel;
}
