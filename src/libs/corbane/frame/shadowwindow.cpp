#include "corbane/frame/shadowwindow.h"

#include "corbane/services/corbane.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

#include <xcb/xcb.h>

namespace {

/// The window that an X server's event exposes, or none.
std::optional<xcb_window_t> exposedWindow(const QByteArray& eventType, const void* message)
{
    if (eventType != "xcb_generic_event_t")
        return std::nullopt;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_EXPOSE)
        return std::nullopt;
    return static_cast<const xcb_expose_event_t*>(message)->window;
}

} // namespace

CShadowWindow::CShadowWindow(QObject* parent)
    : QObject(parent)
{
    CCorbane::loadResources();
}

void CShadowWindow::shadow(QWidget* widget)
{
    m_widget = widget;
    widget->installEventFilter(this);
}

bool CShadowWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        // Only now is the modality known, and the native window is not yet on screen.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            if (QWindow* window = m_widget->windowHandle())
                prepareShow(*window);
        } else if (!event->spontaneous() && m_mapping) {
            widgetChanged(*event);
        }
        return false;
    }

    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::Show) {
        // The widget has placed itself by now, and the native window is about to map.
        m_mapping = true;
        if (m_widget && m_widget->testAttribute(Qt::WA_Moved))
            m_askedGeometry = m_widget->geometry();
    } else if (event->type() == QEvent::Expose && window->isExposed()) {
        exposed(*window);
    }
    return false;
}

bool CShadowWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Qt takes in the server's events in order, and a window's position as it goes.
    QWindow* window = m_widget ? m_widget->windowHandle() : nullptr;
    if (window && !m_exposedPosition && exposedWindow(eventType, message) == window->winId())
        m_exposedPosition = window->position();
    return false;
}

void CShadowWindow::prepareShow(QWindow& window)
{
    const Qt::WindowFlags flags = m_widget->windowFlags();
    window.setFlags(m_widget->isModal() ? flags | Qt::Dialog : flags);
    m_askedGeometry.reset();
    m_exposedPosition.reset();
    m_mapping = false;
    window.installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void CShadowWindow::widgetChanged(const QEvent& event)
{
    // A widget that moves itself before it is seen, as one that grows as it opens does to stay on
    // its screen, gives itself a place, and its size goes with it.
    const bool moved = event.type() == QEvent::Move;
    const bool resized = event.type() == QEvent::Resize && m_askedGeometry;
    if (moved || resized)
        m_askedGeometry = m_widget->geometry();
}

void CShadowWindow::exposed(QWindow& window)
{
    window.removeEventFilter(this);
    QCoreApplication::instance()->removeNativeEventFilter(this);
    m_mapping = false;
    const std::optional<QRect> asked = std::exchange(m_askedGeometry, std::nullopt);
    const QPoint whenExposed =
        std::exchange(m_exposedPosition, std::nullopt).value_or(window.position());
    // A maximised or full-screen window is where the window manager put it.
    const bool placedByItself = (window.windowStates() & ~Qt::WindowActive) == Qt::WindowNoState;
    // The size that Qt has now may be one the server reported before the widget's last resize:
    // asked for with the place, it would undo that resize.
    if (asked && placedByItself && whenExposed != asked->topLeft())
        window.setGeometry(*asked);
}
