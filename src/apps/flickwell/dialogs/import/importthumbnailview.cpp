/*
 * Draws the cells of a thumbnail list and narrows the input its base class accepts. Each cell is a
 * picture, a line of shortened text below it and a frame around the picture part. Arrow keys alone
 * reach the inherited cursor movement, and a mouse press goes straight to QAbstractItemView. The
 * edit override and the inherited code share m_indexEdited, which records the rename in progress.
 */
#include "flickwell/dialogs/import/importthumbnailview.h"

#include <QMouseEvent>
#include <QPainter>

namespace flickwell {

namespace {

/// From the bottom of the cell to the base line of its text.
constexpr int kTextBaseLine = 2;
constexpr QSize kCellPicture(100, 100);

} // namespace

ImportThumbnailView::ImportThumbnailView()
{
    setThumbnailColumn(0);
    m_sizeThumb = kCellPicture;
    setIconSize(m_sizeThumb);
    m_iShadowWidth = 0;
}

void ImportThumbnailView::drawIndex(QPainter* painter, const QModelIndex& index,
                                    const QStyleOptionViewItem& option)
{
    const QRect cell = option.rect;
    drawPicture(painter, index, option);

    const QString text = fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                  getTextIndexSize().width());
    // The y value is the base line, not the top of the text: with cell.bottom() at 119 it is 117.
    // This form of drawText() does not clip, hence the shortening before it.
    painter->drawText(cell.left() + 2, cell.bottom() - kTextBaseLine, text);

    QStyleOptionFrame frame;
    frame.rect = QRect(cell.topLeft(), QSize(cell.width(), m_sizeThumb.height()));
    style()->drawPrimitive(QStyle::PE_Frame, &frame, painter);
}

void ImportThumbnailView::drawSelectionRectangle(QPainter* painter,
                                                 const QStyleOptionViewItem& option)
{
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->setPen(QPen(QPalette().brush(colorGroup(), QPalette::Highlight), 2));
        painter->drawRect(option.rect);
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.state = QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
}

QModelIndex ImportThumbnailView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const bool isArrow =
        action == MoveUp || action == MoveDown || action == MoveLeft || action == MoveRight;
    // Returning the current index makes keys such as Home and Page Down leave the current item
    // alone.
    return isArrow ? CThumbnailView::moveCursor(action, modifiers) : currentIndex();
}

void ImportThumbnailView::mousePressEvent(QMouseEvent* event)
{
    beginPress(*event);
    QAbstractItemView::mousePressEvent(event);
}

bool ImportThumbnailView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool renames = trigger & (SelectedClicked | EditKeyPressed);
    if (!renames || !m_indexEdited.isValid())
        return CThumbnailView::edit(index, trigger, event);

    onEditorEditingFinished();
    // The base class must find no recorded rename when it starts the new one; if it refuses, the
    // earlier index goes back.
    const QPersistentModelIndex earlier = std::exchange(m_indexEdited, QPersistentModelIndex());
    if (CThumbnailView::edit(index, trigger, event))
        return true;
    m_indexEdited = earlier;
    return false;
}

void ImportThumbnailView::selectionChanged(const QItemSelection&, const QItemSelection&)
{
    viewport()->update();
}

} // namespace flickwell
