#include "corbane/frame/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace corbane {

bool canPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

QPoint globalCentre(const QWidget& widget)
{
    return widget.isWindow() ? widget.frameGeometry().center()
                             : widget.mapToGlobal(widget.rect().center());
}

void centreOn(QWidget& window, const QPoint& point)
{
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) {
        window.adjustSize();
        window.setAttribute(Qt::WA_Resized, false);
    }
    window.move(point - window.rect().center());
}

QSize fittedToScreen(const QWidget& window, const QSize& size)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : &window;
    const QScreen* screen = owner->screen();
    return screen ? size.boundedTo(screen->availableGeometry().size()) : size;
}

} // namespace corbane
