/*
 * Gives the items of the calendar scenes their colours and answers questions about the mouse.
 * setKind looks up a row in a fixed table and copies its filled slots into the public colour
 * fields and the item flags, where painting code can read them. isPointerOnBorders tells which
 * edge or corner a point touches, and isUnderMouse adjusts Qt's answer for right-to-left layouts.
 * Nothing is painted here.
 */
#include "almery/views/genericitem.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>

#include <optional>

namespace {

using Colour = std::optional<QColor>;
using Flag = std::optional<bool>;

/// One row of the kind table: a slot left empty keeps what the item had.
struct KindScheme
{
    // The table rows fill these fields by position, so a change of their order has to be made in
    // the rows as well.
    std::optional<int> labelFlags;
    Colour background;
    Colour background2;
    Colour border;
    Colour text;
    Colour selectedBackground;
    Colour selectedBackground2;
    Colour selectedBorder;
    Colour selectedText;
    Colour underline;
    Colour outsideBackground;
    Colour outsideText;
    Flag selectable;
    Flag focusable;
};

QColor grey(int value)
{
    return QColor(value, value, value);
}

const QColor kClear(0, 0, 0, 0);
const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

const KindScheme& schemeOf(int kind)
{
    static const KindScheme open{kCentred, kClear, kClear, kClear, kWhite,    grey(123), grey(123),
                                 kClear,   kWhite, kWhite, kClear, grey(120), {},        {}};
    static const KindScheme top{Qt::AlignTop, kClear, kClear, kClear, grey(200), kClear, {},
                                kClear,       {},     {},     {},     {},        false,  true};
    // The position in the array is the kind, so a row put in the middle would shift the kinds
    // after it.
    static const KindScheme kinds[] = {
        {Qt::AlignRight, {}, {}, {}, {}, {}, {}, grey(177), {}, {}, {}, {}, {}, {}},
        open,
        {kCentred,
         kClear,
         kClear,
         kClear,
         kBlack,
         grey(123),
         grey(123),
         kClear,
         kWhite,
         kBlack,
         kClear,
         grey(120),
         {},
         {}},
        {Qt::AlignRight,
         grey(248),
         grey(237),
         grey(140),
         {},
         QColor(189, 240, 254),
         QColor(165, 226, 252),
         QColor(120, 187, 199),
         {},
         {},
         {},
         {},
         {},
         {}},
        {Qt::AlignHCenter,
         grey(248),
         grey(248),
         grey(218),
         grey(87),
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         false,
         true},
        {Qt::AlignHCenter,
         grey(248),
         grey(248),
         grey(218),
         grey(87),
         grey(248),
         grey(248),
         {},
         {},
         {},
         {},
         {},
         false,
         true},
        {Qt::AlignHCenter,
         kClear,
         kClear,
         kClear,
         kWhite,
         kClear,
         kClear,
         kClear,
         {},
         {},
         {},
         {},
         false,
         true},
        top,
        {Qt::AlignHCenter,
         kClear,
         kClear,
         kClear,
         kBlack,
         kClear,
         kClear,
         kClear,
         {},
         {},
         {},
         {},
         false,
         true},
        top,
        {Qt::AlignHCenter,
         grey(188),
         grey(188),
         grey(128),
         kBlack,
         kWhite,
         kWhite,
         grey(128),
         {},
         {},
         {},
         {},
         true,
         true},
    };
    static const KindScheme unknown{};
    return kind >= 0 && kind < int(std::size(kinds)) ? kinds[kind] : unknown;
}

template<typename T>
void apply(const std::optional<T>& value, T& slot)
{
    if (value)
        slot = *value;
}

// Both ends count: for an edge at 100, values from 98 to 102 are near.
bool near(qreal value, qreal edge)
{
    constexpr qreal kTolerance = 2;
    return value >= edge - kTolerance && value <= edge + kTolerance;
}

} // namespace

// The QObject side has no parent; the graphics parent deletes the item along with its other
// children.
CGenericItem::CGenericItem(const QRectF& rect, QGraphicsItem* parent)
    : QObject(nullptr)
    , QGraphicsRectItem(rect, parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

// Schemes add up: a slot that the new row leaves empty keeps its last value. An item that goes
// from kind 6 to kind 3 gets the new fill and border but keeps the white text and stays
// unselectable. Colours set by hand before this call are lost where the row has a value.
void CGenericItem::setKind(int kind)
{
    m_kind = kind;
    const KindScheme& scheme = schemeOf(kind);
    apply(scheme.labelFlags, labelFlags);
    apply(scheme.background, backgroundColor);
    apply(scheme.background2, backgroundColor2);
    apply(scheme.border, borderColor);
    apply(scheme.text, textColor);
    apply(scheme.selectedBackground, selectedBackgroundColor);
    apply(scheme.selectedBackground2, selectedBackgroundColor2);
    apply(scheme.selectedBorder, selectedBorderColor);
    apply(scheme.selectedText, selectedTextColor);
    apply(scheme.underline, underlineColor);
    apply(scheme.outsideBackground, outsideBackgroundColor);
    apply(scheme.outsideText, outsideTextColor);
    if (scheme.selectable)
        setFlag(ItemIsSelectable, *scheme.selectable);
    if (scheme.focusable)
        setFlag(ItemIsFocusable, *scheme.focusable);
}

// The height comes from the caller and is not measured from the text; CEventItem uses it as the
// height of its first line.
void CGenericItem::setText(const QString& text, int labelHeight)
{
    labelText = text;
    m_labelHeight = labelHeight;
}

void CGenericItem::setRect(int x, int y, int width, int height)
{
    // Goes through the virtual overload, so a subclass's own setRect runs for whole numbers too.
    setRect(QRectF(x, y, width, height));
}

QString CGenericItem::typeName() const
{
    return QStringLiteral("generic");
}

QBrush CGenericItem::gradientBrush(const QColor& first, const QColor& second, QPointF start,
                                   QPointF end)
{
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, first);
    gradient.setColorAt(0.5, second);
    return QBrush(gradient);
}

// Later tests win over earlier ones, right over left and bottom over top, and a top or bottom hit
// clears atLeft and atRight, so a corner is told by the diagonal flags. In a box 100 by 40 at the
// origin, the point 1, 39 hits left and bottom: onCrossDiagonal is set, atLeft is not.
bool CGenericItem::isPointerOnBorders(QPointF position, BorderHit* hit) const
{
    const QRectF box = rect();
    *hit = {};
    bool lastLeft = false;
    bool lastTop = false;
    if (near(position.x(), box.left())) {
        hit->onLeftOrRight = hit->atLeft = lastLeft = true;
    }
    if (near(position.x(), box.right())) {
        hit->onLeftOrRight = hit->atRight = true;
        hit->atLeft = lastLeft = false;
    }
    if (near(position.y(), box.top())) {
        hit->onTopOrBottom = hit->atTop = lastTop = true;
        hit->atLeft = hit->atRight = false;
    }
    // The bottom edge has no flag of its own; it is onTopOrBottom without atTop.
    if (near(position.y(), box.bottom())) {
        hit->onTopOrBottom = true;
        hit->atTop = hit->atLeft = hit->atRight = lastTop = false;
    }
    if (hit->onTopOrBottom && hit->onLeftOrRight) {
        hit->onMainDiagonal = lastLeft == lastTop;
        hit->onCrossDiagonal = lastLeft != lastTop;
    }
    return hit->onTopOrBottom || hit->onLeftOrRight;
}

bool CGenericItem::isUnderMouse() const
{
    if (!QApplication::isRightToLeft() || !scene())
        return QGraphicsItem::isUnderMouse();
    for (QGraphicsView* view : scene()->views()) {
        const QScrollBar* bar = view->verticalScrollBar();
        // One view without a visible scroll bar settles the matter with Qt's own answer, and later
        // views are not asked.
        if (!bar || !bar->isVisible())
            return QGraphicsItem::isUnderMouse();
        QPointF point = mapFromScene(view->mapToScene(view->mapFromGlobal(QCursor::pos())));
        point.rx() -= bar->width();
        if (contains(point))
            return true;
    }
    return false;
}
