#pragma once

#include <QImage>

class QWidget;

namespace support {

/// The widget's picture, taken once pending events have run. With KAVREL_SCREENSHOTS naming a
/// folder, it is saved there as `name`.png.
QImage screenshot(QWidget& widget, const QString& name);

/// The widget's picture as it stands, saved as screenshot() saves it, without running pending
/// events first: for a slot whose caller must not be re-entered, such as a timer that a run in a
/// nested event loop waits on.
QImage screenshotAsItStands(QWidget& widget, const QString& name);

} // namespace support
