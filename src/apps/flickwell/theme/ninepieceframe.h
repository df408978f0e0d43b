#pragma once

#include <QPixmap>

namespace flickwell {

/// The frame and ground of a window that has none from the system.
struct NinePieceFrame
{
    /// The element's pictures for Top, Middle and Bottom with Left, Center and Right.
    static NinePieceFrame fromTheme(int element);

    /// In a window too narrow for two corners, each gets half. `extraTop` heightens the top row.
    void paint(QPainter* painter, QSize window, int extraTop = 0) const;

    QPixmap topLeft, top, topRight;
    QPixmap left, middle, right;
    QPixmap bottomLeft, bottom, bottomRight;
};

} // namespace flickwell
