#include "corbane/frame/shadowwindow.h"

#include "corbane/services/corbane.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

CShadowWindow::CShadowWindow(QObject* parent)
    : QObject(parent)
{
    CCorbane::loadResources();
}

void CShadowWindow::shadow(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool CShadowWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only now is the modality known, and the native window is not yet on screen.
    if (event->type() != QEvent::Show || event->spontaneous())
        return false;

    const auto* widget = static_cast<QWidget*>(watched);
    if (QWindow* window = widget->windowHandle()) {
        const Qt::WindowFlags flags = widget->windowFlags();
        window->setFlags(widget->isModal() ? flags | Qt::Dialog : flags);
    }
    return false;
}
