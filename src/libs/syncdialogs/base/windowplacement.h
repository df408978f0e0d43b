#pragma once

#include "platform/export.h"

class QWidget;

namespace syncdialogs {

/// Puts a window that is about to be shown in the middle of its owner's window, or of the
/// screen when it has none, and within the screen's work area.
///
/// The window is placed before it shows, so that it appears where it stays: a dialog that the
/// toolkit centres only once it is on screen can leave the window system's idea of its place
/// behind, and then opens its drop-down lists away from their boxes.
KAVREL_EXPORT void PlaceOverOwner(QWidget& window);

} // namespace syncdialogs
