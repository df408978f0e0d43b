/*
 * Paints a window's frame and ground from nine theme pictures, laid out as three rows of left,
 * centre and right. Each picture is scaled to the area it is given, so the edges and the middle
 * stretch with the window.
 */
#include "flickwell/theme/ninepieceframe.h"

#include "flickwell/theme/themehelper.h"

#include <QPainter>

namespace flickwell {
namespace {

// The corners are placed from x 0, so a row must start there. With corners 10 wide, a row of 15 is
// narrow: the left gets 7, the right the remaining 8, and no centre is drawn.
void paintRow(QPainter* painter, const QRect& row, const QPixmap& left, const QPixmap& centre,
              const QPixmap& right)
{
    const bool narrow = row.width() < left.width() + right.width();
    const int leftWidth = narrow ? row.width() / 2 : left.width();
    const int rightWidth = narrow ? row.width() - leftWidth : right.width();

    painter->drawPixmap(QRect(0, row.y(), leftWidth, row.height()), left);
    painter->drawPixmap(QRect(row.width() - rightWidth, row.y(), rightWidth, row.height()), right);
    if (!narrow)
        painter->drawPixmap(row.adjusted(leftWidth, 0, -rightWidth, 0), centre);
}

} // namespace

NinePieceFrame NinePieceFrame::fromTheme(int element)
{
    const auto piece = [element](int row, int column) {
        return CThemeHelper::pixmap(element, row | column);
    };
    using enum CTheme::State;
    // The order must match that of the fields, since they are filled by position.
    return {piece(Top, Left),    piece(Top, Center),    piece(Top, Right),
            piece(Middle, Left), piece(Middle, Center), piece(Middle, Right),
            piece(Bottom, Left), piece(Bottom, Center), piece(Bottom, Right)};
}

void NinePieceFrame::paint(QPainter* painter, QSize window, int extraTop) const
{
    const int width = window.width();
    // With a top of 20, a bottom of 10 and 5 extra, a window 100 high has rows from 0, 25 and 90.
    const int middleTop = top.height() + extraTop;
    const int bottomTop = window.height() - bottom.height();

    paintRow(painter, {0, 0, width, middleTop}, topLeft, top, topRight);
    paintRow(painter, {0, middleTop, width, bottomTop - middleTop}, left, middle, right);
    paintRow(painter, {0, bottomTop, width, bottom.height()}, bottomLeft, bottom, bottomRight);
}

} // namespace flickwell
