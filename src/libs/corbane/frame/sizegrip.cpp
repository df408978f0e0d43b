/*
 * Paints the style's size grip, drawn for the bottom-right corner wherever the widget sits.
 */
#include "corbane/frame/sizegrip.h"

#include <QStyleOption>
#include <QStylePainter>

void CSizeGrip::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionSizeGrip option;
    option.initFrom(this);
    option.corner = Qt::BottomRightCorner;
    QStylePainter(this).drawControl(QStyle::CE_SizeGrip, option);
}
