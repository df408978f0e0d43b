#include "flickwell/theme/threepieces.h"

#include <QPainter>

namespace flickwell {

void ThreePieces::paint(QPainter* painter, const QRect& rect, Qt::Orientation orientation,
                        bool stretch) const
{
    // Sizes are turned so that their width runs along the strip.
    const bool horizontal = orientation == Qt::Horizontal;
    const auto turned = [horizontal](QSize size) { return horizontal ? size : size.transposed(); };
    const QSize area = turned(rect.size());
    const int across = stretch ? 0 : (area.height() - turned(first.size()).height()) / 2;

    const auto draw = [&](const QPixmap& piece, int start, int length) {
        const int thickness = stretch ? area.height() : turned(piece.size()).height();
        const QPoint offset = horizontal ? QPoint(start, across) : QPoint(across, start);
        if (length > 0)
            painter->drawPixmap(QRect(rect.topLeft() + offset, turned({length, thickness})), piece);
    };
    const int firstLength = turned(first.size()).width();
    const int lastLength = turned(last.size()).width();
    draw(first, 0, firstLength);
    draw(middle, firstLength, area.width() - firstLength - lastLength);
    draw(last, area.width() - lastLength, lastLength);
}

} // namespace flickwell
