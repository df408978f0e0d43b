#pragma once

#include <QColor>
#include <QImage>
#include <QMap>

namespace assetgen {

/// One page that shows each image at its own size, above its file name.
QImage contactSheet(const QMap<QString, QImage>& images, const QColor& background);

} // namespace assetgen
