// CThumbnailView: the keyboard and renaming in place.

#include "corbane/views/thumbnailgroupheader.h"
#include "corbane/views/thumbnailview.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using namespace corbane;

namespace {

/// How often a page step that lands in a gap steps back before it gives up.
constexpr int kPageProbes = 50;

/// A line edit that finishes when it loses the focus, whether or not its text was changed.
class NameEditor : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // The base class may already emit editingFinished here, so the signal can come twice. The
        // view copes: deleteEditor disconnects it, and onEditorEditingFinished returns when no
        // editor is left.
        QLineEdit::focusOutEvent(event);
        // Opening a popup, such as the editor's own context menu, must not end the edit.
        if (event->reason() != Qt::PopupFocusReason)
            emit editingFinished();
    }
};

bool hasModifiers(const QEvent* event)
{
    // The type check makes the cast valid; a null event counts as having no modifiers.
    return event && event->isInputEvent()
           && static_cast<const QInputEvent*>(event)->modifiers() != Qt::NoModifier;
}

bool isSpaceStroke(const QKeyEvent& event)
{
    // A held key sends repeated presses and releases, and each release would flip the group again.
    return event.key() == Qt::Key_Space && !event.isAutoRepeat();
}

} // namespace

void CThumbnailView::keyPressEvent(QKeyEvent* event)
{
    const bool isEnter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    // Finishing the editor only stores the text; Enter then writes it to the model. With nothing
    // stored the call returns false, and Enter goes on to the base class.
    if (isEnter && setEditedTextToEditor()) {
        event->accept();
    } else if (event->key() == Qt::Key_Escape && (mp_editor || m_indexEdited.isValid())) {
        // Also reached when the editor has closed but its text is not yet written, since
        // m_indexEdited stays valid until then.
        dropEdit();
        event->accept();
    } else if (event->key() == Qt::Key_A && event->modifiers() & Qt::ControlModifier) {
        // The key is used up even where only one item can be selected, so it does not reach the
        // base class.
        if (allowsMultipleSelection())
            selectAll();
    } else {
        // The press only shows the arrow as pushed down; the group opens or closes in
        // keyReleaseEvent.
        if (ThumbnailGroupHeader* const header = currentGroupHeader();
            header && isSpaceStroke(*event))
            header->arrow()->setDown(true);
        QAbstractItemView::keyPressEvent(event);
    }
}

void CThumbnailView::keyReleaseEvent(QKeyEvent* event)
{
    if (ThumbnailGroupHeader* const header = currentGroupHeader();
        header && isSpaceStroke(*event)) {
        setExpanded(currentIndex(), !isExpanded(currentIndex()));
        header->arrow()->setDown(false);
    }
    QAbstractItemView::keyReleaseEvent(event);
}

QModelIndex CThumbnailView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (!model())
        return {};
    if (action == MoveHome) {
        scrollToTop();
        return rowIndex(0, rootIndex());
    }
    if (action == MoveEnd) {
        scrollToBottom();
        // In a grouped view this is the header of the last group, not its last item.
        return rowIndex(model()->rowCount(rootIndex()) - 1, rootIndex());
    }

    // The detail page may have left the current index in another column.
    const QModelIndex current = currentIndex().siblingAtColumn(m_iThumbnailColumn);
    // Headers fill the width, so left and right have no neighbour to go to and the current index
    // stays.
    if (isGroupIndex(current) && (action == MoveLeft || action == MoveRight))
        return currentIndex();

    const QModelIndex target = cursorTarget(action, current);
    const QModelIndex result = target.isValid() ? target : currentIndex();
    scrollTo(result);
    return result;
}

bool CThumbnailView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (event && event->type() == QEvent::MouseButtonDblClick) {
        // The release that follows would count as a click on a selected item.
        m_bIgnoreRelease = true;
        // False tells the base class that no editor was opened, so it can still activate the item.
        return false;
    }
    // One edit at a time: m_indexEdited stays valid from createEditor until the text is written or
    // dropped.
    if (!(trigger & (SelectedClicked | EditKeyPressed)) || m_indexEdited.isValid())
        return false;
    if (trigger == SelectedClicked && (hasModifiers(event) || selectedIndexes().size() > 1))
        return false; // Such a click changes the selection.
    const QModelIndex item = index.siblingAtColumn(m_iThumbnailColumn);
    if (!item.flags().testFlag(Qt::ItemIsEditable))
        return false;

    // A changed selection invalidates m_indexEdited but leaves the editor open, so an old one can
    // still be here.
    dropEdit();
    mp_editor = createEditor(item);
    mp_editor->show();
    mp_editor->setFocus();
    return true;
}

// Stores the text without writing it; writeEditOnPress or the Enter key does that. If the edited
// index has become invalid, through a changed selection or a removed row, the text is discarded.
void CThumbnailView::onEditorEditingFinished()
{
    if (!mp_editor)
        return;
    if (m_indexEdited.isValid())
        m_strEditedText = mp_editor->displayText();
    deleteEditor();
}

// True when a text was handed to the model, which tells mousePressEvent that the press is used up.
bool CThumbnailView::writeEditOnPress()
{
    onEditorEditingFinished();
    return setEditedTextToEditor();
}

QLineEdit* CThumbnailView::createEditor(const QModelIndex& index)
{
    const QRect cell = visualRect(index);
    auto* const editor = new NameEditor(index.data().toString(), viewport());
    // The editor covers the bottom line of the cell. With a cell from y 0, 120 high, bottom() is
    // 119; a font height of 16 puts the editor at 103.
    editor->setGeometry(cell.left(), cell.bottom() - getFontHeight(), cell.width(),
                        getFontHeight());
    connect(editor, &QLineEdit::editingFinished, this, &CThumbnailView::onEditorEditingFinished);
    m_indexEdited = index;
    return editor;
}

bool CThumbnailView::setEditedTextToEditor()
{
    // The optional tells "nothing stored" from an empty text, which is still passed to the model.
    if (!m_strEditedText)
        return false;
    // The edit ends first: the model may answer with a message box or by changing the selection.
    const QString text = *std::exchange(m_strEditedText, std::nullopt);
    const QModelIndex index = std::exchange(m_indexEdited, QPersistentModelIndex());
    if (!index.isValid())
        return false;
    // The model's answer is not looked at: a refused text ends the edit as well.
    model()->setData(index, text, Qt::EditRole);
    return true;
}

bool CThumbnailView::deleteEditor()
{
    QLineEdit* const editor = std::exchange(mp_editor, nullptr);
    if (!editor)
        return false;
    // Moving the focus or hiding the editor makes it emit editingFinished, so it is disconnected
    // first; otherwise dropEdit could not discard an edit without its text being stored.
    editor->disconnect(this);
    if (editor->hasFocus())
        setFocus();
    editor->hide();
    // This can run inside the editor's own signal, so the object must outlive the call.
    editor->deleteLater();
    return true;
}

void CThumbnailView::dropEdit()
{
    deleteEditor();
    m_indexEdited = QModelIndex();
    m_strEditedText.reset();
}

ThumbnailGroupHeader* CThumbnailView::currentGroupHeader() const
{
    return isGroupIndex(currentIndex()) ? headerOf(currentIndex()) : nullptr;
}

/// Invalid when the key leads nowhere.
QModelIndex CThumbnailView::cursorTarget(CursorAction action, const QModelIndex& current) const
{
    if (action == MoveNext || action == MovePrevious)
        return {};
    // Without a current index, each key that gets this far goes to the first row.
    if (!current.isValid())
        return rowIndex(0, rootIndex());

    switch (action) {
    case MoveUp:
        return cursorUp(current);
    case MoveDown:
        return cursorDown(current);
    case MoveLeft:
        // Left and right stay among the rows of one parent: from the first item of a group, left
        // gives an invalid index and the cursor does not move.
        return rowIndex(current.row() - 1, current.parent());
    case MoveRight:
        return rowIndex(current.row() + 1, current.parent());
    case MovePageUp:
        return cursorByPage(current, -1);
    case MovePageDown:
        return cursorByPage(current, 1);
    default:
        return {};
    }
}

QModelIndex CThumbnailView::cursorUp(const QModelIndex& current) const
{
    if (isGroupIndex(current)) {
        const int above = current.row() - 1;
        if (above < 0)
            return {};
        const QModelIndex group = rowIndex(above, rootIndex());
        const int itemCount = isExpanded(group) ? model()->rowCount(group) : 0;
        // From a header, up goes to the last item of the group above, or to its header if it is
        // collapsed or empty.
        return itemCount > 0 ? rowIndex(itemCount - 1, group) : group;
    }

    const QPoint probe =
        cursorPoint(current) - QPoint(0, getIndexSize().height() + sm_iThumbnailItemMargin);
    const QModelIndex parent = current.parent();
    // From the first line of a group the probe lands on the header or beyond it. With items 100
    // high, a margin of 10 and an item at y 250, it is at 140; a header ending at 235 is then the
    // target.
    if (isGroupIndex(parent) && probe.y() <= visualRect(parent).bottom())
        return rowIndex(parent.row(), rootIndex());
    return indexAt(probe);
}

QModelIndex CThumbnailView::cursorDown(const QModelIndex& current) const
{
    if (isGroupIndex(current)) {
        const QModelIndex firstItem = rowIndex(0, current);
        // An expanded group without items is passed over, like a collapsed one.
        return firstItem.isValid() && isExpanded(current)
                   ? firstItem
                   : rowIndex(current.row() + 1, rootIndex());
    }
    return indexAt(cursorPoint(current)
                   + QPoint(0, getIndexSize().height() + sm_iThumbnailItemMargin));
}

QModelIndex CThumbnailView::cursorByPage(const QModelIndex& current, int direction) const
{
    QPoint probe = cursorPoint(current) + QPoint(0, direction * height());
    for (int attempt = 0; attempt <= kPageProbes; ++attempt) {
        if (const QModelIndex found = indexAt(probe); found.isValid())
            return found;
        // Goes back towards the start by one margin each time. From y 40 in a view 600 high, page
        // down probes 640, then 630 and 620 with a margin of 10, until an item or a header is hit.
        probe.ry() -= direction * sm_iThumbnailItemMargin;
    }
    return {};
}

/// The corner from which the keys probe; for a header, a point above the first column.
QPoint CThumbnailView::cursorPoint(const QModelIndex& current) const
{
    QPoint point = visualRect(current).topLeft();
    // A header starts at x 0 and items do not. With a margin of 10 and thumbnails 120 wide, the
    // probe is moved to x 70, over the first column.
    if (point.x() == 0)
        point.setX(sm_iThumbnailItemMargin + m_sizeThumb.width() / 2);
    return point;
}
