#pragma once

#include "platform/export.h"

#include <QPoint>

class QWidget;

namespace corbane {

/// False where only the compositor may move a window, as on Wayland.
bool canPlaceWindows();

/// The middle of a window with its frame, or of a child widget, in screen coordinates.
KAVREL_EXPORT QPoint globalCentre(const QWidget& widget);

/// Moves the window so that its middle lies on the point. A window that has no size of its own yet
/// is measured as it would be shown.
KAVREL_EXPORT void centreOn(QWidget& window, const QPoint& point);

} // namespace corbane
