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

} // namespace

bool pressKeysIn(const QString& window, const QString& keys)
{
    // Under load the window may hold the X focus well before the window manager sees it active;
    // a key pressed in between is lost.
    run("xdotool", {"windowactivate", window});
    if (!waitUntil([&] { return isFocusedAndActive(window); }))
        return false;
    return run("xdotool", {"key", keys}).exitCode == 0;
}

} // namespace support
