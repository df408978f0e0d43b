#pragma once

#include "platform/export.h"

#include <cstdint>

class QWidget;

namespace syncdialogs {

/// Puts a window that is about to be shown in the middle of its owner's window, or of the
/// screen when it has none, and within the screen's work area.
///
/// The window is placed before it shows, so that it appears where it stays: a dialog that the
/// toolkit centres only once it is on screen can leave the window system's idea of its place
/// behind, and then opens its drop-down lists away from their boxes.
KAVREL_EXPORT void PlaceOverOwner(QWidget& window);

/// The window of this process that a progress sink names as the parent of a run's windows
/// (`GetParentWnd`); null for none, or for a window of another process.
KAVREL_EXPORT QWidget* FindParentWindow(std::int32_t parentWindow);

} // namespace syncdialogs
