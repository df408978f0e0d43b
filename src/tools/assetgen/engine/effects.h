#pragma once

#include <QColor>
#include <QImage>

/// Changes to a whole picture in `Format_ARGB32_Premultiplied`.
namespace assetgen {

/// Gives every pixel the colour and keeps its coverage.
void tint(QImage& image, const QColor& color);

/// The look of something disabled: grey and faint.
void dim(QImage& image);

/// A soft blur that reaches about `radius` pixels.
void blur(QImage& image, int radius);

} // namespace assetgen
