#pragma once

#include <QPixmap>

namespace flickwell {

/// A strip of two ends and a middle that is stretched between them.
struct ThreePieces
{
    /// Across the strip the pieces are centred at their own size, or with `stretch` fill `rect`.
    void paint(QPainter* painter, const QRect& rect, Qt::Orientation orientation,
               bool stretch = false) const;

    QPixmap first;
    QPixmap middle;
    QPixmap last;
};

} // namespace flickwell
