#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMouseEvent;

namespace platform {

/// False where only the compositor may move a window, as on Wayland.
bool canPlaceWindows();

/// A frameless window moved by dragging its caption. The window's own mouse handlers decide where
/// its caption is: they call `begin` for a press there, `follow` for every move and `end` when the
/// button goes up. While the left button is held the window keeps the point where it was grabbed
/// under the pointer. Where windows cannot place themselves, the first move hands the drag to the
/// window system, and the drag is over for the caller.
class CaptionDrag
{
public:
    /// Starts a drag of `window` grabbed at `globalPosition`; a null window starts none.
    void begin(QWidget* window, const QPoint& globalPosition);

    /// Moves the window to the pointer of `event` while a drag is on and the left button is held.
    void follow(const QMouseEvent& event);

    void end();

    bool isActive() const;

private:
    QPointer<QWidget> m_window;
    QPoint m_grabOffset; ///< the pointer's global position less the window's, at `begin`
};

} // namespace platform
