#include "corbane/frame/shadowwindow.h"

#include "corbane/services/corbane.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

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
        }
        return false;
    }

    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::Show && m_widget && m_widget->testAttribute(Qt::WA_Moved)) {
        // The widget has placed itself by now, and the native window is about to map.
        m_askedPosition = window->position();
    } else if (event->type() == QEvent::Expose && window->isExposed()) {
        exposed(*window);
    }
    return false;
}

void CShadowWindow::prepareShow(QWindow& window)
{
    const Qt::WindowFlags flags = m_widget->windowFlags();
    window.setFlags(m_widget->isModal() ? flags | Qt::Dialog : flags);
    m_askedPosition.reset();
    window.installEventFilter(this);
}

void CShadowWindow::exposed(QWindow& window)
{
    window.removeEventFilter(this);
    const std::optional<QPoint> asked = std::exchange(m_askedPosition, std::nullopt);
    // A maximised or full-screen window is where the window manager put it.
    const bool placedByItself = (window.windowStates() & ~Qt::WindowActive) == Qt::WindowNoState;
    if (asked && placedByItself && window.position() != *asked)
        window.setPosition(*asked);
}
