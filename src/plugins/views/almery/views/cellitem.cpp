/*
 * Keeps a cell's entry boxes in numbered slots and places, sizes and paints around them. Adding a
 * box or resizing the cell ends in layoutEntries, which stacks the boxes or sets them side by
 * side. A box that runs over several cells is a child of the cell where it starts; the others just
 * record it in their slots and leave room for it. Painting also measures the more marker, and
 * later layouts and mouse presses use that measurement.
 */
#include "almery/views/cellitem.h"

#include "almery/views/calendarstyle.h"
#include "almery/views/eventitem.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr qreal kEntryMargin = 2;
constexpr qreal kMinimumEntryHeight = 15;
constexpr int kEntryZ = 2000;
const QColor kEntryMarkerColor(64, 168, 240);
const QColor kDarkEdge(40, 40, 40);
const QColor kLightEdge(93, 93, 93);

// These kinds draw their label without a margin and, like the header kinds, are painted as one
// framed rectangle without separators.
bool isOpenKind(int kind)
{
    return kind == 1 || kind == 6 || kind == 7;
}

bool isHeaderKind(int kind)
{
    return kind == 2 || kind == 8 || kind == 9;
}

} // namespace

CCellItem::CCellItem(const QRectF& rect, QGraphicsItem* parent)
    : CGenericItem(rect, parent)
    , m_dateTime(QDateTime::currentDateTime())
    , m_font(almery::cellFont())
{
    // Without this flag the setSelected call on a mouse press would have no effect.
    setFlag(ItemIsSelectable);
    setFlag(ItemIsFocusable);
}

CCellItem::~CCellItem()
{
    m_slots.clear();
    // childItems returns a copy, so deleting a box does not disturb the loop. Boxes that merely
    // continue here are children of another cell and are left to it.
    for (QGraphicsItem* child : childItems()) {
        auto* entry = dynamic_cast<CEventItem*>(child);
        if (!entry)
            continue;
        // Must come before the delete, or the view's list would keep a dangling pointer.
        if (m_entryList)
            m_entryList->removeAll(entry);
        delete entry;
    }
}

QString CCellItem::typeName() const
{
    return QStringLiteral("cell");
}

int CCellItem::addEntry(CEventItem* entry)
{
    // The parent has to be set before the layout, which positions just the boxes whose parent is
    // this cell.
    entry->setParentItem(this);
    entry->addCell(this);
    entry->setZValue(kEntryZ);
    const int slot = freeSlot();
    m_slots.insert(slot, entry);
    layoutEntries();
    return slot;
}

// Reuses a slot that holds null, then a gap, and otherwise takes the number after the largest.
// Gaps arise because a continuation keeps the slot number of its first cell: with slots 0 and 2
// filled the result is 1, with 0 and 1 filled it is 2.
int CCellItem::freeSlot() const
{
    if (m_slots.isEmpty())
        return 0;
    for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
        if (!it.value())
            return it.key();
    }
    const int largest = m_slots.lastKey();
    for (int slot = 0; slot < largest; ++slot) {
        if (!m_slots.contains(slot))
            return slot;
    }
    return largest + 1;
}

// The parent stays the same and no layout runs here; the box takes up room from the next addEntry
// or setRect on.
void CCellItem::addContinuation(CEventItem* entry, int slot)
{
    m_slots.insert(slot, entry);
    entry->addCell(this);
}

bool CCellItem::hasHiddenEntries() const
{
    // Continuations count too, so a box hidden by its first cell also counts as hidden in the
    // later cells it covers.
    for (const CEventItem* entry : m_slots) {
        if (entry && !entry->isVisible())
            return true;
    }
    return false;
}

void CCellItem::setRect(const QRectF& rect)
{
    // Read before the base class overwrites it, since resizeEntries scales the boxes by the old
    // height.
    const QRectF oldRect = this->rect();
    QGraphicsRectItem::setRect(rect);
    if (m_resizeEntries)
        resizeEntries(oldRect);
    layoutEntries();
}

void CCellItem::resizeEntries(const QRectF& oldRect)
{
    const QRectF box = rect();
    for (QGraphicsItem* child : childItems()) {
        auto* entry = dynamic_cast<CEventItem*>(child);
        if (!entry)
            continue;
        // A cell 100 wide and a factor of 1 give 96, which leaves the margin free on both sides.
        const qreal width = entry->widthFactor() * box.width() - 2 * kEntryMargin;
        qreal height = entry->heightFactor() * box.height() - 2 * kEntryMargin;
        // A box within one cell keeps its share of the cell's height: 20 of 100 becomes 40 of 200,
        // but no more than its own label height if that is set. A taller box uses its factor
        // instead: 3 cells of 30 give 90 - 4 = 86.
        if (entry->heightFactor() <= 1.0) {
            qreal ratio = oldRect.height() > 0 ? entry->rect().height() / oldRect.height() : 1;
            // A box without height would stay at zero for good, so it starts again from the full
            // cell height.
            if (ratio == 0)
                ratio = 1;
            height = box.height() * ratio;
            if (entry->labelHeight() != 0 && entry->labelHeight() < height)
                height = entry->labelHeight();
        }
        // Applied last, so a label height of 10 still gives a box of 15.
        height = std::max(height, kMinimumEntryHeight);
        entry->setRect(QRectF(entry->rect().topLeft(), QSizeF(width, height)));
    }
}

void CCellItem::layoutEntries()
{
    if (m_verticalStacking)
        stackEntries();
    else
        placeSideBySide();
}

void CCellItem::stackEntries()
{
    // Each box lies below the boxes of the lower slots, continuations included.
    const qreal bottomLimit = rect().height() - 2 * kEntryMargin - m_moreMarkerHeight;
    // With a cell height of 100 and a marker height of 5 the limit is 91. Under a label of 20, a
    // first box of 40 lies at 22 and ends at 62; a second one lies at 64, ends at 104 and is
    // hidden.
    qreal y = labelHeight();
    for (CEventItem* entry : std::as_const(m_slots)) {
        if (!entry)
            continue;
        if (entry->parentItem() == this) {
            entry->setPos(kEntryMargin, kEntryMargin + y);
            // Shown before the test so that a box hidden earlier comes back once the cell has
            // grown.
            entry->show();
            const bool overflows = bottomLimit < entry->pos().y() + entry->rect().height();
            if (overflows && entry->heightFactor() <= 1.0 && !m_keepOverflowing)
                entry->hide();
        }
        // Also advanced for hidden boxes and continuations, which keeps a slot's place the same
        // whether or not its box is drawn.
        y += entry->rect().height() + kEntryMargin;
    }
}

void CCellItem::placeSideBySide()
{
    // Each box lies after the boxes of the lower slots, continuations included; right to left
    // the first slot is the rightmost.
    const int count = entryCount();
    const bool rightToLeft = QApplication::isRightToLeft();
    qreal x = kEntryMargin;
    for (CEventItem* entry : std::as_const(m_slots)) {
        if (!entry)
            continue;
        const qreal width = entry->rect().width();
        if (entry->parentItem() == this) {
            // In a cell 100 wide, two boxes of 46 get x = 2 and 52, so right to left they lie at
            // 52 and 2.
            const qreal left = rightToLeft ? rect().width() - x - width : x;
            entry->setPos(left, kEntryMargin + labelHeight());
            // The count includes continuations and is at least 1 here. resizeEntries turns the
            // factor into a width at the next setRect.
            entry->setSizeFactors(1.0 / count, entry->heightFactor());
            entry->show();
        }
        x += width + 2 * kEntryMargin;
    }
    shareWidthFactor();
}

// A box that crosses several cells has a single width, so the narrowest share found here is passed
// to the boxes of the cells it crosses. If this cell shares by 1/2 but a continuation has 1/3, its
// boxes go down to 1/3.
void CCellItem::shareWidthFactor()
{
    const int count = entryCount();
    double smallest = 1.0;
    for (int slot = 0; slot < count; ++slot) {
        if (const CEventItem* entry = m_slots.value(slot, nullptr))
            smallest = std::min(smallest, entry->widthFactor());
    }
    for (int slot = 0; slot < count; ++slot) {
        CEventItem* entry = m_slots.value(slot, nullptr);
        if (!entry)
            continue;
        entry->setSizeFactors(smallest, entry->heightFactor());
        for (CCellItem* cell : *entry->cells()) {
            for (CEventItem* other : cell->m_slots) {
                // The minimum keeps a neighbour that is already narrower as it is.
                if (other && other != entry)
                    other->setSizeFactors(std::min(smallest, other->widthFactor()),
                                          other->heightFactor());
            }
        }
    }
}

bool CCellItem::isToday() const
{
    // Compared with the clock at each call, so after midnight the highlight moves with the next
    // repaint.
    return kind() == 0 && m_dateTime.date() == QDate::currentDate();
}

void CCellItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box = rect();
    const bool selected = isSelected();
    paintBackground(painter, box, selected);

    QColor text = selected ? selectedTextColor : textColor;
    // Later tests win: today's colour beats the one for days outside the month, which beats the
    // selected one.
    if (!m_inCurrentMonth)
        text = outsideTextColor;
    if (isToday())
        text = todayTextColor;
    // Set after paintBackground, which leaves its border pen on the painter.
    painter->setPen(text);

    QFont font = painter->font();
    if (kind() == 7 || kind() == 9)
        font.setPointSize(7);
    else if (kind() == 0 || kind() == 5)
        font.setPixelSize(14);
    else if (kind() == 4)
        font.setPixelSize(10);
    painter->setFont(font);
    // Recorded for font(), which returns the calendar's cell font until the first paint.
    m_font = font;

    const int margin = isOpenKind(kind()) ? 0 : 2;
    const QRect label(int(box.left()) + margin, int(box.top()) + margin,
                      int(box.width()) - 2 * margin, labelHeight());
    painter->drawText(label, labelFlags, labelText);

    paintEdges(painter, box);
    paintMarkers(painter, box);
}

void CCellItem::paintBackground(QPainter* painter, const QRectF& box, bool selected)
{
    QBrush brush(selected ? selectedBackgroundColor : backgroundColor);
    QPen pen(selected ? selectedBorderColor : borderColor);
    // Kinds 1 and 2 keep the outside colour even when selected; other kinds show the selection.
    if (!m_inCurrentMonth && (!selected || kind() == 1 || kind() == 2))
        brush = QBrush(outsideBackgroundColor);
    if (isToday() && !selected)
        brush = QBrush(todayBackgroundColor);
    // The width is also the inset of the fill below, so a painter pen of width 0 is raised to 1.
    pen.setWidth(std::max(1, painter->pen().width()));
    const int width = pen.width();
    painter->setPen(pen);
    painter->setBrush(brush);

    if (isOpenKind(kind()) || isHeaderKind(kind()) || kind() == 5)
        painter->drawRect(box);
    if (m_underlined && (kind() == 1 || kind() == 2)) {
        painter->setPen(underlineColor);
        painter->drawLine(QPointF(box.left() + 2, box.bottom() - 2),
                          QPointF(box.right() - 3, box.bottom() - 2));
        painter->setPen(pen);
    }
    if (isOpenKind(kind()) || isHeaderKind(kind()))
        return;
    painter->fillRect(box.adjusted(width, width, -width, -width), brush);
    painter->drawLine(box.bottomRight(), box.topRight());
    if (m_bottomSeparator) {
        painter->setPen(m_alternateSeparator ? separatorColor : separatorColor2);
        painter->drawLine(box.bottomLeft(), box.bottomRight());
        painter->setPen(pen);
    }
}

void CCellItem::paintEdges(QPainter* painter, const QRectF& box)
{
    const bool doubleEdge =
        kind() == 6 || kind() == 8 || ((kind() == 1 || kind() == 2) && m_bottomEdge);
    if (doubleEdge) {
        // Without the shift the dark line lies at bottom - 2 and the light one at bottom - 1; with
        // it both move down by 1. Header kinds get just the dark line, at bottom - 1.
        const qreal shift = m_bottomEdge || isHeaderKind(kind()) ? 1 : 0;
        const qreal y = box.bottom() - 2 + shift;
        painter->setPen(kDarkEdge);
        painter->drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        if (!isHeaderKind(kind())) {
            painter->setPen(kLightEdge);
            painter->drawLine(QPointF(box.left(), y + 1), QPointF(box.right(), y + 1));
        }
    }
    if (kind() == 7 || kind() == 9) {
        // The vertical edge lies on the side where the next column follows in reading direction.
        const qreal x = QApplication::isRightToLeft() ? box.left() : box.right();
        const QPointF top(x - 1, box.top() - 1);
        const QPointF bottom(x - 1, box.bottom() - 1);
        painter->setPen(kDarkEdge);
        painter->drawLine(top, bottom);
        if (kind() == 7) {
            painter->setPen(kLightEdge);
            painter->drawLine(top + QPointF(1, 2), bottom + QPointF(1, 0));
        }
    }
}

void CCellItem::paintMarkers(QPainter* painter, const QRectF& box)
{
    if (m_hasEntries) {
        const QPointF corners[] = {{box.right() - 5, box.bottom() - 2},
                                   {box.right() - 2, box.bottom() - 2},
                                   {box.right() - 2, box.bottom() - 5}};
        painter->setPen(kEntryMarkerColor);
        painter->setBrush(kEntryMarkerColor);
        painter->drawPolygon(corners, int(std::size(corners)));
    }
    if (!m_showMoreMarker || !hasHiddenEntries())
        return;
    const QPixmap marker = almery::moreMarkerPixmap();
    // Centred on the lower edge: a marker 20 wide in a cell 100 wide starts at 50 - 10 = 40.
    const QPointF topLeft(box.left() + int(box.width()) / 2 - marker.width() / 2,
                          box.top() + box.height() - marker.height());
    painter->drawPixmap(topLeft, marker);
    // Until a marker has been painted the layout reserves 5 pixels; from then on stackEntries
    // reserves the real height. Nothing is laid out again here.
    m_moreMarkerHeight = marker.height();
    m_moreRect = QRectF(topLeft, QSizeF(marker.size()));
}

bool CCellItem::sceneEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMouseDoubleClick:
        QGraphicsRectItem::mouseDoubleClickEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        emit Sig_cellActivated(m_dateTime);
        return true;
    case QEvent::GraphicsSceneMousePress: {
        auto* press = static_cast<QGraphicsSceneMouseEvent*>(event);
        const bool left = press->button() == Qt::LeftButton;
        // Taken without touching the selection, so a click with Shift or Ctrl neither adds nor
        // removes a cell.
        if (left && (press->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            press->accept();
            return true;
        }
        // The press goes on after the signal, so a click on the marker selects the cell as well.
        if (left && isInMoreMarker(press->pos()))
            emit Sig_showMoreClicked(m_dateTime);
        QGraphicsRectItem::mousePressEvent(press);
        setSelected(true);
        // Taken for the right button too, or the scene would drop the selection again.
        press->accept();
        return true;
    }
    case QEvent::KeyPress:
        return QGraphicsRectItem::sceneEvent(event);
    default:
        // Other events do not reach the base class, so a new handler override in this class also
        // needs a case here.
        event->ignore();
        return false;
    }
}

void CCellItem::doKeyPressedForward(QKeyEvent* event)
{
    keyPressEvent(event);
}

// Walks the view's whole list, not just this cell's slots, so Tab moves through the visible boxes
// of all cells in list order.
QList<CEventItem*> CCellItem::tabCandidates() const
{
    QList<CEventItem*> candidates;
    if (!m_entryList)
        return candidates;
    for (CEventItem* entry : *m_entryList) {
        if (entry->isVisible() && entry->isEnabled())
            candidates.append(entry);
    }
    return candidates;
}

void CCellItem::keyPressEvent(QKeyEvent* event)
{
    const QList<CEventItem*> candidates = tabCandidates();
    if (candidates.isEmpty()) {
        QGraphicsRectItem::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // The first selected box is the starting point, and the loop clears every selection so
        // that one box is left selected afterwards.
        int current = -1;
        for (int i = 0; i < candidates.size(); ++i) {
            if (current < 0 && candidates[i]->isSelected())
                current = i;
            candidates[i]->setSelected(false);
        }
        const int count = int(candidates.size());
        // Wraps at both ends: of 3 boxes, Tab goes from 2 to 0 and Backtab from 0 to (0 + 2) % 3 =
        // 2. With none selected they begin at the first and the last.
        int next = 0;
        if (key == Qt::Key_Tab)
            next = current < 0 ? 0 : (current + 1) % count;
        else
            next = current < 0 ? count - 1 : (current + count - 1) % count;
        candidates[next]->setSelected(true);
        candidates[next]->setFocus(Qt::OtherFocusReason);
        return;
    }
    QGraphicsRectItem::keyPressEvent(event);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        for (CEventItem* entry : candidates) {
            if (entry->isSelected())
                entry->doItemActivated();
        }
    }
}
