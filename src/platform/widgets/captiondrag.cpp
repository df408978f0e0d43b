/*
 * Drags a window by a stored grab offset, or hands the move to the system.
 */
#include "platform/widgets/captiondrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace platform {

bool canPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

void CaptionDrag::begin(QWidget* window, const QPoint& globalPosition)
{
    m_window = window;
    if (window)
        m_grabOffset = globalPosition - window->pos();
}

void CaptionDrag::follow(const QMouseEvent& event)
{
    // The QPointer also reads null once the window is destroyed mid-drag.
    if (!m_window || !event.buttons().testFlag(Qt::LeftButton))
        return;

    if (canPlaceWindows()) {
        // Window at x 100, grabbed at 150: offset 50, so a pointer at 200 puts it at 150.
        m_window->move(event.globalPosition().toPoint() - m_grabOffset);
        return;
    }
    if (QWindow* handle = m_window->windowHandle())
        handle->startSystemMove();
    end();
}

void CaptionDrag::end()
{
    m_window = nullptr;
}

bool CaptionDrag::isActive() const
{
    return !m_window.isNull();
}

} // namespace platform
