#include "harvane/widgets/panestep.h"

#include <QWidget>

#include <algorithm>

namespace harvane {

bool stepPaneHeight(QWidget* pane, int targetHeight)
{
    QRect geometry = pane->geometry();
    const int height = geometry.height();
    if (height == targetHeight)
        return false;
    const int distance = std::min(kPaneStepPixels, std::abs(targetHeight - height));
    geometry.setTop(geometry.top() + (height < targetHeight ? -distance : distance));
    pane->setGeometry(geometry);
    return true;
}

} // namespace harvane
