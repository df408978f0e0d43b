#pragma once

#include <QByteArray>
#include <QImage>

namespace assetgen {

/// The image as a GIF file: its colours reduced to a palette of 256, fully transparent pixels
/// kept as the transparent colour.
QByteArray gifOf(const QImage& image);

} // namespace assetgen
