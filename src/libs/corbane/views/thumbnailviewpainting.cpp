// CThumbnailView: painting.

#include "corbane/views/thumbnailgroupheader.h"
#include "corbane/views/thumbnailview.h"

#include <QPaintEvent>
#include <QPainter>

// Paints the visible part of the view, either as one flat grid below the root or as one grid for
// each expanded group. paintEvent prepares a shared style option and hands it with the exposed
// area to drawItemsIn, which picks the rows near that area and gives drawItem a copy with the cell
// filled in. drawItem sets the state flags that the later steps read, then draws a tile or a
// picture with optional text, and the selection and focus frames last. Group headers are widgets
// of their own, which are moved here and not painted.
void CThumbnailView::paintEvent(QPaintEvent* event)
{
    if (!event || !model())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QRect area = event->rect();

    // Without a grouping model the items lie directly below the root index and their grid starts
    // at content y 0.
    if (!groupingModel()) {
        drawItemsIn(&painter, option, area, rootIndex(), 0);
        return;
    }
    forEachGroup([&](const QModelIndex& group, int top) {
        // The headers follow the content as it scrolls.
        const QRect band = headerBand(top);
        corbane::ThumbnailGroupHeader* const header = headerOf(group);
        // The old geometry counts as well as the new band, so a header that has just scrolled out
        // of the area is moved along instead of staying behind.
        if (header && (area.intersects(band) || area.intersects(header->geometry())))
            header->setGeometry(band);
        if (isExpanded(group))
            drawItemsIn(&painter, option, area, group, gridTopBelow(top));
        return true;
    });
}

/// Draws the items below `parent`, whose grid starts at the content y `gridTop`, that touch the
/// viewport area.
void CThumbnailView::drawItemsIn(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QRect& area, const QModelIndex& parent, int gridTop)
{
    // Shadows and selection frames reach into the margins around their items.
    const int reach = sm_iThumbnailItemMargin / 2;
    // With a margin of 10, reach is 5, and an area from y 100 to 199 is searched from 95 to 204.
    // An item just outside the area thus still repaints the part of its shadow that falls inside.
    const QRect reached = area.adjusted(-reach, -reach, reach, reach);
    const ItemSpan near = itemsNear(gridTop, model()->rowCount(parent), contentY(reached.top()),
                                    contentY(reached.bottom()));
    // The span is half open: end is one past the last row. It preselects rows by height, and the
    // rectangle test below decides for the single cell.
    for (int row = near.first; row < near.end; ++row) {
        QStyleOptionViewItem itemOption = option;
        itemOption.rect = cellRect(row, gridTop);
        const QModelIndex index = rowIndex(row, parent);
        if (index.isValid() && itemOption.rect.intersects(reached))
            drawItem(painter, index, itemOption);
    }
}

void CThumbnailView::drawIndex(QPainter* painter, const QModelIndex& index,
                               const QStyleOptionViewItem& option)
{
    drawPicture(painter, index, option);
    if (m_bIndexText)
        drawText(painter, index, option);
    drawShadow(painter, option.rect);
}

void CThumbnailView::drawSelectionRectangle(QPainter* painter, const QStyleOptionViewItem& option)
{
    // A default QPalette carries the application's colours, whereas drawText takes its highlight
    // from the option's palette.
    const QBrush highlight = QPalette().brush(colorGroup(), QPalette::Highlight);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        painter->setPen(QPen(highlight, m_iShadowWidth));
        // The frame surrounds the thumbnail and leaves out the text below it. The focus rectangle
        // further down takes the whole cell.
        painter->drawRect(QRect(option.rect.topLeft(), m_sizeThumb));
    }
    // testFlags asks for both flags, so a disabled current item gets no focus rectangle.
    if (option.state.testFlags(QStyle::State_HasFocus | QStyle::State_Enabled)) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.state = QStyle::State_HasFocus;
        if (selected)
            focus.backgroundColor = highlight.color();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
}

void CThumbnailView::drawPicture(QPainter* painter, const QModelIndex& index,
                                 const QStyleOptionViewItem& option) const
{
    const auto icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QIcon::Mode mode = option.state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture = icon.pixmap(icon.actualSize(m_sizeThumb), devicePixelRatio(), mode);
    if (picture.isNull())
        return;

    // The pixmap may hold more pixels than it covers on screen: 200 x 200 pixels at a ratio of 2
    // count as 100 x 100 here.
    QSize size = picture.deviceIndependentSize().toSize();
    if (m_bScaleImages)
        size.scale(m_sizeThumb, Qt::KeepAspectRatio);
    // What the picture leaves free is split evenly to centre it. In a 160 x 120 thumbnail, a 100 x
    // 50 picture scales to 160 x 80 and starts 20 below the top; unscaled it starts at (30, 35).
    const QSize slack = m_sizeThumb - size;
    const QPoint corner = option.rect.topLeft() + QPoint(slack.width() / 2, slack.height() / 2);
    painter->drawPixmap(QRect(corner, size), picture);
}

QPalette::ColorGroup CThumbnailView::colorGroup() const
{
    return hasFocus() ? QPalette::Active : QPalette::Inactive;
}

void CThumbnailView::drawItem(QPainter* painter, const QModelIndex& index,
                              QStyleOptionViewItem option)
{
    // The current index may be in another column of the same row, so it is moved to this item's
    // column before the comparison.
    const bool isCurrent = currentIndex().siblingAtColumn(index.column()) == index;
    // The drop target is drawn as selected although the selection model does not contain it.
    option.state.setFlag(QStyle::State_Selected,
                         selectionModel()->isSelected(index) || m_indexDropTarget == index);
    option.state.setFlag(QStyle::State_HasFocus, isCurrent && hasFocus());
    option.state.setFlag(QStyle::State_Enabled, index.flags().testFlag(Qt::ItemIsEnabled));

    // Save and restore keep pens and other painter settings of one step from leaking into the
    // frames or the next item.
    painter->save();
    if (m_bTilesMode)
        drawTile(painter, index, option);
    else
        drawIndex(painter, index, option);
    painter->restore();

    painter->save();
    drawSelectionRectangle(painter, option);
    painter->restore();
}

void CThumbnailView::drawText(QPainter* painter, const QModelIndex& index,
                              const QStyleOptionViewItem& option)
{
    // With a shadow width of 4 and a 160 x 120 thumbnail, the text starts at (4, 124) from the
    // cell's corner, clear of the shadow.
    const QPoint offset(m_iShadowWidth, m_sizeThumb.height() + m_iShadowWidth);
    const QRect rect(option.rect.topLeft() + offset, getTextIndexSize());
    if (option.state & QStyle::State_Selected) {
        // The view's own colours: the style sheet gives its selection a readable text colour.
        const QPalette& colors = option.palette;
        painter->fillRect(rect, colors.brush(colorGroup(), QPalette::Highlight));
        painter->setPen(colors.color(colorGroup(), QPalette::HighlightedText));
    }
    const QString text =
        fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, rect.width());
    painter->drawText(rect, Qt::TextSingleLine, text);
}

void CThumbnailView::drawTile(QPainter* painter, const QModelIndex& index,
                              const QStyleOptionViewItem& option)
{
    // The tile is stretched over the whole cell, without the centring and aspect ratio of
    // drawPicture.
    painter->drawPixmap(option.rect, index.data(TilePixmapRole).value<QPixmap>());
    drawShadow(painter, option.rect);
}

void CThumbnailView::drawShadow(QPainter* painter, const QRect& cell)
{
    QStyleOptionFrame frame;
    // The height is the thumbnail's and not the cell's, so the shadow does not enclose the text
    // line.
    frame.rect = QRect(cell.topLeft(), QSize(cell.width(), m_sizeThumb.height()));
    style()->drawPrimitive(sm_iPE_ThumbnailShadow, &frame, painter);
}
