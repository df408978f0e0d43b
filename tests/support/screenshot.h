#pragma once

#include <QImage>

class QWidget;

namespace support {

/// The widget's picture. With KAVREL_SCREENSHOTS naming a folder, it is saved there as `name`.png.
QImage screenshot(QWidget& widget, const QString& name);

} // namespace support
