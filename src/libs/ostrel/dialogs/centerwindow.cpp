/*
 * Centres a widget on a reference rectangle and pushes it back inside an area, handling each axis
 * separately. For a child both rectangles are in the parent's coordinates, for a window in global
 * ones, matching what QWidget::move expects in either case.
 */
#include "ostrel/dialogs/centerwindow.h"

#include "ostrel/core/reshandler.h"

#include <QWidget>

#include <algorithm>

namespace ostrel {

namespace {

/// The start of a span of `length` centred on the reference's span, kept within the area's.
int centredStart(int referenceStart, int referenceEnd, int length, int areaStart, int areaEnd)
{
    const int start = (referenceStart + referenceEnd) / 2 - length / 2;
    // With an area of 0 to 100, a reference of 80 to 100 and a length of 30, the centred start of
    // 75 would end at 105, so 70 is returned.
    if (start < areaStart)
        return areaStart;
    if (start + length > areaEnd)
        return areaEnd - length;
    return start;
}

} // namespace

bool CenterWindow(QWidget* window, QWidget* reference)
{
    if (!window)
        return false;
    const bool child = !window->isWindow();
    if (!reference)
        reference = window->parentWidget();

    QRect area;
    QRect around;
    if (child) {
        QWidget* parent = window->parentWidget();
        if (!parent)
            return false;
        area = parent->rect();
        around =
            reference ? QRect(reference->mapTo(parent, QPoint(0, 0)), reference->size()) : area;
    } else {
        // A hidden or minimised reference is dropped altogether, so the work area is then looked
        // up from the window itself.
        if (reference && (!reference->isVisible() || reference->isMinimized()))
            reference = nullptr;
        GetMonitorWorkArea(reference ? reference : window, area);
        around = reference ? reference->window()->frameGeometry() : area;
    }
    const QSize size = window->frameGeometry().size();
    // Right and bottom as the exclusive edges of a rectangle.
    const int x = centredStart(around.left(), around.right() + 1, size.width(), area.left(),
                               area.right() + 1);
    const int y = centredStart(around.top(), around.bottom() + 1, size.height(), area.top(),
                               area.bottom() + 1);
    window->move(x, y);
    return true;
}

} // namespace ostrel
