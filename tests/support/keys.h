#pragma once

#include <QString>

namespace support {

/// Asks the window manager to activate the X window, waits until the window has the keyboard focus
/// and the window manager reports it active, and then presses the keys there ("alt+F4"). A key
/// pressed before then is lost, so this presses nothing, and is false, when that never came or the
/// window was destroyed first.
[[nodiscard]] bool pressKeysIn(const QString& window, const QString& keys);

/// Presses the keys when the X window has the keyboard focus and the window manager reports it
/// active now; otherwise presses nothing and is false at once. For a window that another may
/// cover at any moment, such as a message box over which a second one opens: the caller looks
/// again at what is in front rather than waiting for a window that may never be.
[[nodiscard]] bool pressKeysIfFocused(const QString& window, const QString& keys);

} // namespace support
