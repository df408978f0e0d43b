#pragma once

#include "assetgen/engine/arguments.h"

#include <QImage>
#include <QTransform>

#include <functional>

namespace assetgen {

/// An area of a picture, with coordinates of its own that run from (0, 0) to `size`.
struct Canvas
{
    QImage* image = nullptr;
    QTransform transform;
    QSizeF size;

    QRectF rect() const { return {QPointF(), size}; }
};

QImage transparentImage(QSize size);

/// Applies the options that every layer takes (its area, turn and effects) to what `draw` draws.
void drawLayer(const Canvas& parent, Arguments& arguments,
               const std::function<void(const Canvas&)>& draw);

} // namespace assetgen
