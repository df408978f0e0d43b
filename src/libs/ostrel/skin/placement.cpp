/*
 * Converts between left-to-right rectangles and real widget positions, with QStyle::visualRect
 * doing the mirroring.
 */
#include "ostrel/skin/placement.h"

#include <QStyle>
#include <QWidget>

namespace ostrel {

namespace {

/// Mirroring is its own inverse, so one mapping serves both ways.
QRect mapWithinParent(const QWidget* child, const QRect& rectangle)
{
    // In a right-to-left parent 100 wide, x 10 and width 20 become x 70, and 70 becomes 10 again.
    // A window's position is not relative to its parent, so it is not mirrored.
    const QWidget* parent = child->parentWidget();
    if (!parent || child->isWindow())
        return rectangle;
    return QStyle::visualRect(parent->layoutDirection(), parent->rect(), rectangle);
}

} // namespace

void placeChild(QWidget* child, const QRect& leftToRight)
{
    if (child)
        child->setGeometry(mapWithinParent(child, leftToRight));
}

QRect childGeometry(const QWidget* child)
{
    return child ? mapWithinParent(child, child->geometry()) : QRect();
}

// Works on the unmirrored rectangle: in that same parent, widening from 20 to 30 moves x from 70
// to 60 and the right edge stays.
void resizeChild(QWidget* child, const QSize& size)
{
    if (child)
        placeChild(child, QRect(childGeometry(child).topLeft(), size));
}

QRect placeOnWidget(const QWidget* widget, const QRect& leftToRight)
{
    if (!widget)
        return leftToRight;
    return QStyle::visualRect(widget->layoutDirection(), widget->rect(), leftToRight);
}

QPoint leadingCorner(const QWidget* widget, const QRect& area)
{
    return widget && widget->isRightToLeft() ? area.topRight() : area.topLeft();
}

QRegion pieceOnWidget(const QWidget* widget, const QRegion& piece, const QRect& leftToRight)
{
    return piece.translated(placeOnWidget(widget, leftToRight).topLeft());
}

} // namespace ostrel
