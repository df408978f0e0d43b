#pragma once

#include "almery/views/genericitem.h"

/// The translucent ghost that stands for an entry while the user moves or stretches it.
class CResizeItem : public CGenericItem
{
    Q_OBJECT

public:
    CResizeItem(const QRectF& rect, QGraphicsItem* parent);

    using CGenericItem::setRect;
    void setRect(const QRectF& rect) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
