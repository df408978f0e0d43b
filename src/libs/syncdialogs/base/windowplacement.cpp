#include "syncdialogs/base/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace syncdialogs {

namespace {

/// The visible window that owns this one, if any.
const QWidget* shownOwner(const QWidget& window)
{
    const QWidget* parent = window.parentWidget();
    const QWidget* owner = parent ? parent->window() : nullptr;
    return owner && owner->isVisible() ? owner : nullptr;
}

/// The rectangle moved, as little as it takes, to lie within the area; a rectangle larger than
/// the area keeps its top left corner in it.
QRect keptWithin(QRect rectangle, const QRect& area)
{
    rectangle.moveLeft(
        std::max(area.left(), std::min(rectangle.left(), area.right() + 1 - rectangle.width())));
    rectangle.moveTop(
        std::max(area.top(), std::min(rectangle.top(), area.bottom() + 1 - rectangle.height())));
    return rectangle;
}

} // namespace

void PlaceOverOwner(QWidget& window)
{
    const QWidget* owner = shownOwner(window);
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect around = owner ? owner->frameGeometry() : screen->availableGeometry();
    QRect placed(QPoint(0, 0), window.frameGeometry().size());
    placed.moveCenter(around.center());
    window.move(keptWithin(placed, screen->availableGeometry()).topLeft());
}

QWidget* FindParentWindow(std::int32_t parentWindow)
{
    if (parentWindow == 0)
        return nullptr;
    return QWidget::find(WId(std::uint32_t(parentWindow)));
}

} // namespace syncdialogs
