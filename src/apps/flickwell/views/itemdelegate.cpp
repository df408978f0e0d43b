/*
 * Draws a tree view's cells in one of two ways: group headers come entirely from theme images and
 * text, while other cells get a themed selection background and then pass through QItemDelegate,
 * which calls back into drawDecoration for the picture. isGroup decides for both painting and
 * sizing, so the two stay in step.
 */
#include "flickwell/views/itemdelegate.h"

#include "flickwell/theme/themehelper.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>

namespace flickwell {
namespace {

constexpr QSize kGroupSize(20, 20);
constexpr QSize kRowSize(24, 24);
constexpr int kArrowLeft = 6;
constexpr int kGroupTextLeft = 18;
constexpr int kCellIndent = 4;
constexpr int kCellRightMargin = 2;

} // namespace

ItemDelegate::ItemDelegate(QTreeView* view, bool grouped)
    : ItemDelegate(view, grouped, Qt::ElideRight)
{}

ItemDelegate::ItemDelegate(QTreeView* view, bool grouped, Qt::TextElideMode elideMode)
    : QItemDelegate(view)
    , m_view(view)
    , m_grouped(grouped)
    , m_elideMode(elideMode)
{}

int ItemDelegate::headerPointSize()
{
    // Scripts that need larger type come with a larger application font.
    return QApplication::font().pointSize() == 10 ? 8 : 10;
}

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    if (isGroup(index)) {
        paintGroup(painter, option, index);
        return;
    }

    // The selection image fills the whole option.rect, so it is painted before the cell is
    // narrowed and before the base draws the text over it.
    if (option.state & QStyle::State_Selected)
        CThemeHelper::paintElement(CTheme::TreeViewItem, CTheme::Selected, painter, option.rect);
    QStyleOptionViewItem cell = option;
    cell.rect.adjust(kCellIndent, 0, -kCellRightMargin, 0);
    cell.textElideMode = m_elideMode;
    QItemDelegate::paint(painter, cell, index);
}

void ItemDelegate::paintGroup(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    CThemeHelper::paintScaled(CTheme::TreeViewItemGroup, CTheme::None, painter, option.rect);
    // The background above is painted for every column of a header row, the arrow and the text for
    // the first alone.
    if (index.column() != 0)
        return;

    // Takes left-to-right offsets and mirrors them for right-to-left layouts. In a header 200 wide
    // at x 0, the arrow's area of 10 at offset 6 moves to x 184, again 6 from the edge.
    const auto placed = [&](int left, int width) {
        const QRect area(option.rect.x() + left, option.rect.y(), width, option.rect.height());
        return QStyle::visualRect(option.direction, option.rect, area);
    };
    const int arrow = m_view->isExpanded(index) ? CTheme::ToDown : CTheme::ToRight;
    CThemeHelper::paintCentered(CTheme::TreeViewItemGroupArrow, arrow, painter,
                                placed(kArrowLeft, kGroupTextLeft - kArrowLeft - kCellRightMargin));

    const QColor themed = CThemeHelper::color(CTheme::TreeViewItemGroup, CTheme::Foreground);
    QFont font = option.font;
    font.setPointSize(headerPointSize());
    // The view goes on to use the same painter for other cells, so font and pen must not leak out.
    painter->save();
    painter->setFont(font);
    painter->setPen(themed.isValid() ? themed : option.palette.color(QPalette::Text));
    painter->drawText(placed(kGroupTextLeft, option.rect.width() - kGroupTextLeft),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    painter->restore();
}

void ItemDelegate::drawDecoration(QPainter* painter, const QStyleOptionViewItem&, const QRect& rect,
                                  const QPixmap& pixmap) const
{
    // The base would darken a selected row's picture with the palette's empty highlight.
    CThemeHelper::drawCentered(pixmap, painter, rect);
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return isGroup(index) ? kGroupSize : kRowSize;
}

} // namespace flickwell
