#include "platform/widgets/windowplacement.h"

#include "platform/widgets/captiondrag.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

/// The start of a span of `length` centred on `over`, kept inside `area` from its start on.
int centredStart(int overStart, int overLength, int length, int areaStart, int areaLength)
{
    const int centred = overStart + (overLength - length) / 2;
    return std::max(std::min(centred, areaStart + areaLength - length), areaStart);
}

} // namespace

void centreOverOwner(QWidget& window)
{
    if (!canPlaceWindows())
        return;
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect over = owner ? owner->frameGeometry() : area;
    const QSize size = window.size();
    window.move(centredStart(over.x(), over.width(), size.width(), area.x(), area.width()),
                centredStart(over.y(), over.height(), size.height(), area.y(), area.height()));
}

} // namespace platform
