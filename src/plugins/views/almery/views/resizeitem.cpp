/*
 * Paints a faint rounded rectangle over the item's current rectangle and swallows key presses.
 */
#include "almery/views/resizeitem.h"

#include <QPainter>

CResizeItem::CResizeItem(const QRectF& rect, QGraphicsItem* parent)
    : CGenericItem(rect, parent)
{}

void CResizeItem::setRect(const QRectF& rect)
{
    QGraphicsRectItem::setRect(rect);
}

void CResizeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    constexpr qreal kRoundness = 3;
    painter->setBrush(QColor(0, 100, 100, 30));
    painter->setPen(QColor(140, 140, 140));
    // With relative radii, 3 means percent of half the side, so a 200 pixel wide item gets a
    // horizontal radius of 3 pixels.
    painter->drawRoundedRect(rect(), kRoundness, kRoundness, Qt::RelativeSize);
}

void CResizeItem::keyPressEvent(QKeyEvent*) {}
