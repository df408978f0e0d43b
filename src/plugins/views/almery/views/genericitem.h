#pragma once

#include <QColor>
#include <QGraphicsRectItem>
#include <QLinearGradient>
#include <QObject>

/// Where a point lies on the edges of an item's rectangle; written by `isPointerOnBorders`.
struct BorderHit
{
    bool onTopOrBottom = false;
    bool onLeftOrRight = false;
    /// At the top-left or bottom-right corner.
    bool onMainDiagonal = false;
    /// At the top-right or bottom-left corner.
    bool onCrossDiagonal = false;
    bool atTop = false;
    bool atLeft = false;
    bool atRight = false;
};

/// The base of every item of the calendar scenes: a rectangle with a colour scheme chosen by its
/// kind, a label, and the helpers the views share for painting and for the mouse.
class CGenericItem : public QObject, public QGraphicsRectItem
{
    Q_OBJECT

public:
    CGenericItem(const QRectF& rect, QGraphicsItem* parent);

    /// Sets the kind, 0 to 10, and applies its colour and alignment scheme; any other kind is only
    /// stored.
    void setKind(int kind);
    int kind() const { return m_kind; }

    void setText(const QString& text, int labelHeight);
    QString text() const { return labelText; }
    int labelHeight() const { return m_labelHeight; }

    /// Sets the rectangle and arranges the children.
    virtual void setRect(const QRectF& rect) = 0;
    void setRect(int x, int y, int width, int height);
    virtual QString typeName() const;

    QList<QGraphicsItem*> children() const { return childItems(); }

    /// A linear gradient with `first` at 0 and `second` from 0.5 on.
    static QBrush gradientBrush(const QColor& first, const QColor& second, QPointF start,
                                QPointF end);
    /// Whether `position`, in item coordinates, lies within 2 pixels of an edge.
    bool isPointerOnBorders(QPointF position, BorderHit* hit) const;
    /// Under the mouse, also in right-to-left layouts where a scroll bar shifts the viewport.
    bool isUnderMouse() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override = 0;

    QColor backgroundColor{255, 255, 255};
    QColor backgroundColor2{255, 255, 255};
    QColor borderColor{182, 182, 182};
    QColor textColor{Qt::black};
    QColor separatorColor{226, 226, 226};
    QColor separatorColor2{204, 205, 235};
    QColor selectedBackgroundColor{241, 241, 241};
    QColor selectedBackgroundColor2{241, 241, 241};
    QColor selectedBorderColor{182, 182, 182};
    QColor selectedTextColor{Qt::black};
    QColor outsideBackgroundColor{249, 249, 249};
    QColor outsideTextColor{176, 176, 176};
    int labelFlags = Qt::AlignLeft;
    QColor underlineColor{Qt::black};
    QColor todayTextColor{84, 179, 241};
    QColor todayBackgroundColor{243, 255, 255};

protected:
    void keyPressEvent(QKeyEvent* event) override = 0;

    QString labelText;

private:
    int m_kind = 0;
    int m_labelHeight = 0;
};
