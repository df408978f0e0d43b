#include "flickwell/dialogs/import/importthumbnailview.h"

#include <QMouseEvent>
#include <QPainter>

namespace flickwell {

ImportThumbnailView::ImportThumbnailView()
{
    setThumbnailColumn(0);
    SetThumbnailSize({100, 100});
    m_iShadowWidth = 0;
}

void ImportThumbnailView::drawIndex(QPainter* painter, const QModelIndex& index,
                                    const QStyleOptionViewItem& option)
{
    const QRect cell = option.rect;
    drawPicture(painter, index, option);

    const QString text = fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                  getTextIndexSize().width());
    painter->setPen(palette().color(QPalette::Text));
    painter->drawText(cell.left() + 2, cell.bottom() - fontMetrics().descent(), text);

    painter->setPen(palette().color(QPalette::Mid));
    painter->drawRect(cell.left(), cell.top(), cell.width() - 1, m_sizeThumb.height() - 1);
}

void ImportThumbnailView::drawSelectionRectangle(QPainter* painter,
                                                 const QStyleOptionViewItem& option)
{
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->setPen(QPen(palette().brush(colorGroup(), QPalette::Highlight), 2));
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
    return isArrow ? CThumbnailView::moveCursor(action, modifiers) : currentIndex();
}

void ImportThumbnailView::mousePressEvent(QMouseEvent* event)
{
    beginPress(*event);
    QAbstractItemView::mousePressEvent(event);
}

} // namespace flickwell
