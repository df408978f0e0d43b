#pragma once

#include "platform/export.h"

#include <QPoint>
#include <QSize>

class QWidget;

namespace corbane {

/// The middle of a window with its frame (without it, while the frame is not known), or of a child
/// widget, in screen coordinates.
KAVREL_EXPORT QPoint globalCentre(const QWidget& widget);

/// Moves the window so that its middle lies on the point. A window that has no size of its own yet
/// is measured as it would be shown.
KAVREL_EXPORT void centreOn(QWidget& window, const QPoint& point);

/// The size, reduced where it would not fit into the free area of the screen that the window is
/// shown on: its owner's screen, for a window that is not shown yet.
KAVREL_EXPORT QSize fittedToScreen(const QWidget& window, const QSize& size);

} // namespace corbane
