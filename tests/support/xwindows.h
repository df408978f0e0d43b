#pragma once

#include "support/wait.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

class QImage;
class QWidget;

namespace support {

/// What a user sees of the programs on the test's X screen, and the keys that a user presses
/// there, through xdotool. Windows are X window ids, as xdotool prints them.

/// The visible windows that xdotool's search finds with the criteria ("--name", "^Title$"), in the
/// window manager's order. A window destroyed while the search looks at it ends that search with
/// an X error and a part of the list; such a search is made again.
QStringList searchWindows(const QStringList& criteria);

/// The visible windows whose title is exactly `title`, in the window manager's order.
QStringList windowsNamed(const QString& title);

/// The title of a window, shown or not; empty when it has none or is gone.
QString windowName(const QString& window);

/// The visible window with that title, once there is one; empty when none came.
QString waitForWindow(const QString& title, std::chrono::milliseconds deadline = kPatience);

/// A visible window with that title that is none of `known`, once there is one; empty when none
/// came. For a program whose dialogs carry its main window's title.
QString waitForAnotherWindow(const QString& title, const QStringList& known,
                             std::chrono::milliseconds deadline = kPatience);

/// The window that `window` is a dialog of, as its WM_TRANSIENT_FOR names it; empty for a window
/// of its own.
QString ownerOf(const QString& window);

/// A visible window with that title that is no other window's dialog, once there is one; empty
/// when none came. For a program that may show a dialog with its main window's title as soon as
/// the main window.
QString waitForMainWindow(const QString& title, std::chrono::milliseconds deadline = kPatience);

/// A visible window with that title that is a dialog of `owner`, once there is one; empty when
/// none came.
QString waitForDialogOf(const QString& title, const QString& owner,
                        std::chrono::milliseconds deadline = kPatience);

/// A menu that the program of `window` shows, a drop-down or a pop-up, once one is up; empty when
/// none came. Once it is up, the keys that a user presses go to it.
QString waitForMenuOf(const QString& window, std::chrono::milliseconds deadline = kPatience);

/// The window that the window manager holds active, the one that takes the keys a user presses.
QString activeWindow();

bool isShown(const QString& window);
[[nodiscard]] bool waitUntilGone(const QString& window);

/// Where the window lies on the screen, or an empty rectangle when it is not there.
QRect windowGeometry(const QString& window);

/// Waits until the X server has the window of that top-level widget where Qt holds it to be. Qt
/// takes a move at once, while the window manager carries it out a while later: a click given
/// within the window in between lands where the window was. Whether it came there in time.
[[nodiscard]] bool waitUntilPlaced(const QWidget& window,
                                   std::chrono::milliseconds deadline = kPatience);

/// Presses the keys, one after another, in that window once it has the focus. The keys after
/// the first go on even when the first opened a menu that now holds the keyboard.
[[nodiscard]] bool pressKeys(const QString& window, const QStringList& keys);

/// Types the text where that window has its focus.
[[nodiscard]] bool typeText(const QString& window, const QString& text);

/// Clicks the left button at `at`, counted from the window's top left, where a user's pointer
/// would. Whether xdotool could.
[[nodiscard]] bool clickInWindow(const QString& window, QPoint at);

/// Moves the pointer to `point` of the widget, where a user's pointer would go, without waiting:
/// the move lands while the test's event loop runs, such as that of a modal dialog opened next.
/// The point is given within the widget's own window, so that it lands wherever the window
/// manager has put the window.
void pointLater(const QWidget* widget, QPoint point);

/// Clicks the left button at `point` of the widget as `pointLater` moves there; `clicks` 2
/// double-clicks.
void clickLater(const QWidget* widget, QPoint point, int clicks = 1);

/// Clicks the middle of the widget as `pointLater` moves there.
void clickLater(const QWidget* widget);

/// What the test's screen shows now; a null image when it could not be grabbed.
QImage grabScreen();

/// Waits until the window shows its picture: its part of the screen has more than one colour and
/// stays the same from one grab to the next. Whether it did within the deadline.
[[nodiscard]] bool waitUntilPainted(const QString& window,
                                    std::chrono::milliseconds deadline = kPatience);

/// With KAVREL_SCREENSHOTS naming a folder, saves the whole screen there as `name`.png.
void saveScreen(const QString& name);

} // namespace support
