#include "support/keys.h"

#include "support/process.h"
#include "support/wait.h"

namespace support {
namespace {

/// The window has the X focus, and the window manager, which acts on keys such as alt+F4 for the
/// window it holds active, has taken note of it.
bool isFocusedAndActive(const QString& window)
{
    const auto answer = [](const QString& question) {
        return QString::fromUtf8(run("xdotool", {question}).output.trimmed());
    };
    return answer("getwindowfocus") == window && answer("getactivewindow") == window;
}

/// The X server still knows the window; it forgets it once its program destroys it.
bool exists(const QString& window)
{
    return run("xdotool", {"getwindowname", window}).exitCode == 0;
}

} // namespace

bool pressKeysIn(const QString& window, const QString& keys)
{
    // Under load the window may hold the X focus well before the window manager sees it active;
    // a key pressed in between is lost. A window destroyed meanwhile, such as an editor that an
    // earlier key closed, never takes the focus: there is nothing to wait for.
    run("xdotool", {"windowactivate", window});
    bool gone = false;
    const bool ready = waitUntil([&] {
        if (isFocusedAndActive(window))
            return true;
        gone = !exists(window);
        return gone;
    });
    return ready && !gone && run("xdotool", {"key", keys}).exitCode == 0;
}

bool pressKeysIfFocused(const QString& window, const QString& keys)
{
    return isFocusedAndActive(window) && run("xdotool", {"key", keys}).exitCode == 0;
}

} // namespace support
