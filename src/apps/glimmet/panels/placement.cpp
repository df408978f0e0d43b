#include "glimmet/panels/placement.h"

#include <QStyle>
#include <QWidget>

namespace glimmet {

namespace {

/// Mirroring is its own inverse, so one mapping serves both ways.
QRect mapWithinParent(const QWidget* control, const QRect& rectangle)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return rectangle;
    return QStyle::visualRect(control->layoutDirection(), parent->rect(), rectangle);
}

} // namespace

void PlaceLogically(QWidget* control, const QRect& logical)
{
    control->setGeometry(mapWithinParent(control, logical));
}

QRect LogicalGeometry(const QWidget* control)
{
    return mapWithinParent(control, control->geometry());
}

} // namespace glimmet
