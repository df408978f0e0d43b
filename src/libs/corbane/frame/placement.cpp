#include "corbane/frame/placement.h"

#include <QScreen>
#include <QWidget>

namespace corbane {

QPoint globalCentre(const QWidget& widget)
{
    if (!widget.isWindow())
        return widget.mapToGlobal(widget.rect().center());

    // The frame is measured from the window manager's frame window. When that is measured while
    // the manager is still making it, the frame comes out as one pixel at the window's corner and
    // stays so; the window's own geometry is always right.
    const QRect frame = widget.frameGeometry();
    return frame.contains(widget.geometry()) ? frame.center() : widget.geometry().center();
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
