// Moving and stretching an entry box with the mouse: the ghost that follows the pointer, and the
// new times that the release gives the entry.

#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/genericview.h"
#include "almery/views/resizeitem.h"

#include <QApplication>
#include <QGraphicsScene>

namespace {

// Shows a stretch or a move of an entry as a ghost box and turns the result into new times. The
// ghost takes its first size and place from the pressed entry and then follows the hovered cell.
// On release its rectangle and scene are read, the ghost is deleted, and the times are worked out
// from the date-times of cells, not from pixels. The pressed entry, the ghost, the last hovered
// cell and the drag points carry the state between steps, so a press has to set them before a step
// can have an effect.
constexpr int kGhostZ = 655360;

} // namespace

// The ghost ----------------------------------------------------------------------------------

void CGenericView::createGhost()
{
    removeGhost();
    const QRectF box(0, 0, m_pressedEntry->rect().width(), m_pressedEntry->rect().height());
    m_ghost = new CResizeItem(box, nullptr);
    auto* parentCell = dynamic_cast<CCellItem*>(m_pressedEntry->parentItem());
    QPointF origin(0, 0);
    QGraphicsScene* scene = m_allDayScene;
    int column = -1;
    int row = -1;
    if (parentCell && m_allDayGrid && m_allDayGrid->findCell(parentCell, column, row))
        origin = allDayPosition(column, row);
    // The main grid is searched second, so a match there replaces both the origin and the scene
    // chosen for the all-day row.
    if (parentCell && m_mainGrid && m_mainGrid->findCell(parentCell, column, row)) {
        origin = cellPosition(column, row);
        scene = m_mainScene;
    }
    m_ghost->setPos(origin + m_pressedEntry->pos());
    scene->addItem(m_ghost);
    // The pointer may go back by less than the box's own size: pressed at x 300 on a box 120 wide,
    // the limit is 181.
    m_lowestDragPoint = QPoint(m_lowestDragPoint.x() - int(box.width()) + 1,
                               m_lowestDragPoint.y() - int(box.height()) + 1);
    m_lastHoveredCell = nullptr;
}

// A scene owns its items until removeItem() hands them back, so the ghost is taken out first and
// deleted afterwards. The pointer is nulled because the other methods test it to see whether a
// ghost exists.
void CGenericView::removeGhost()
{
    if (!m_ghost)
        return;
    if (m_ghost->scene())
        m_ghost->scene()->removeItem(m_ghost);
    delete m_ghost;
    m_ghost = nullptr;
}

// Changes the ghost by one cell when the pointer enters a different cell, not pixel by pixel. The
// first step after createGhost() finds no last hovered cell, so it records the cell and leaves the
// size alone.
void CGenericView::stepGhostResize(QPoint position)
{
    const int dx = m_onSideEdge ? position.x() - m_lastDragPoint.x() : 0;
    const int dy = m_onBottomEdge ? position.y() - m_lastDragPoint.y() : 0;
    m_lastDragPoint += QPoint(dx, dy);
    if (!m_pressedEntry || !m_ghost)
        return;
    CCellItem* start = cellOfEntryItem(m_pressedEntry);
    if (!start || (dx == 0 && dy == 0))
        return;
    QRectF box = m_ghost->rect();
    const qreal width = box.width();
    const qreal height = box.height();
    CCellItem* hovered = hoveredCell();
    if (hovered && hovered != m_lastHoveredCell) {
        if (dx != 0 && cellsDiffer(hovered, m_lastHoveredCell, true)) {
            const int step = dx > 0 ? 1 : -1;
            const int cellWidth = int(hovered->rect().width());
            if (QApplication::isRightToLeft())
                box.moveLeft(box.x() + step * cellWidth);
            else
                box.setWidth(width + step * cellWidth);
        }
        if (dy != 0 && cellsDiffer(hovered, m_lastHoveredCell, false)) {
            int cellHeight = int(hovered->rect().height());
            const int step = dy > 0 ? 1 : -1;
            const int offset = m_lastHoveredCell == start ? int(m_pressedEntry->pos().y()) : 0;
            // A box lower than its cell is filled up to the cell's end as well. With cells 40 high
            // and a box 30 high that starts 10 below the cell's top, the step is 2 * 40 - 30 = 50,
            // and 30 + 50 - 10 = 70 puts the bottom at 80, the end of the second cell.
            if (cellHeight > height)
                cellHeight = 2 * cellHeight - int(height);
            box.setHeight(height + step * cellHeight - offset);
        }
    }
    m_lastHoveredCell = hovered;
    m_ghost->setZValue(kGhostZ);
    m_ghost->setRect(box);
    m_ghost->update();
}

void CGenericView::stepGhostMove()
{
    CCellItem* start = cellOfEntryItem(m_pressedEntry);
    CCellItem* hovered = hoveredCell();
    if (!start)
        return;
    if (hovered && m_ghost) {
        m_ghost->setPos(hovered->mapToScene(hovered->rect().topLeft()));
        m_ghost->setZValue(kGhostZ);
        m_ghost->update();
    }
    m_moving = true;
}

bool CGenericView::cellsDiffer(CCellItem* first, CCellItem* second, bool horizontal) const
{
    if (!first || !second)
        return false;
    const QPointF a = first->mapToScene(first->pos());
    const QPointF b = second->mapToScene(second->pos());
    return horizontal ? a.x() != b.x() : a.y() != b.y();
}

// Stretching goes forwards and down from the entry's starting cell and over cells of the same
// kind, which keeps a box of the all-day row (kind 10) out of the time cells (kind 0). Forwards
// means leftwards in a right-to-left layout.
bool CGenericView::canExtendTo(CEventItem* item) const
{
    if (m_busy || !item)
        return false;
    CCellItem* start = cellOfEntryItem(item);
    CCellItem* hovered = hoveredCell();
    if (!start || !hovered || start->kind() != hovered->kind())
        return false;
    const QPointF from = start->scenePos();
    const QPointF to = hovered->scenePos();
    if (QApplication::isRightToLeft() ? to.x() > from.x() : to.x() < from.x())
        return false;
    return to.y() >= from.y();
}

// Left to right, the parent cell is the answer. Mirrored, the walk goes from the parent towards
// column 0 while the entry still covers the cells: with columns 2 to 4 covered and the parent in
// column 4, it returns the cell in column 2.
CCellItem* CGenericView::cellOfEntryItem(CEventItem* item) const
{
    if (!item)
        return nullptr;
    auto* cell = dynamic_cast<CCellItem*>(item->parentItem());
    if (!cell || !QApplication::isRightToLeft())
        return cell;
    const CCellGrid* grid = item->scene() == m_mainScene ? m_mainGrid.get() : m_allDayGrid.get();
    int column = -1;
    int row = -1;
    if (!grid || !grid->findCell(cell, column, row))
        return nullptr;
    CCellItem* result = nullptr;
    for (int c = column; c >= 0; --c) {
        CCellItem* candidate = grid->cellAt(c, row);
        if (!candidate || !item->cells()->contains(candidate))
            break;
        result = candidate;
    }
    return result;
}

// Release ------------------------------------------------------------------------------------

void CGenericView::finishResize()
{
    QRectF box;
    bool unchanged = false;
    bool inMain = false;
    if (m_ghost) {
        m_lastHoveredCell = nullptr;
        // Rectangle and scene have to be read before removeGhost() deletes the item they come
        // from.
        box = QRectF(m_ghost->mapToScene(m_ghost->rect().topLeft()), m_ghost->rect().size());
        if (m_pressedEntry) {
            const QSizeF own = m_pressedEntry->rect().size();
            unchanged = qFuzzyCompare(box.width(), own.width())
                        && qFuzzyCompare(box.height(), own.height());
        }
        inMain = m_ghost->scene() == m_mainScene;
        removeGhost();
    }
    CCellItem* start = nullptr;
    std::optional<CDefaultCalendarItem> entry;
    if (m_pressedEntry) {
        start = cellOfEntryItem(m_pressedEntry);
        entry = m_pressedEntry->entry();
        m_pressedEntry.clear();
    }
    m_resizing = m_resizeArmed = m_moveArmed = false;
    if (!unchanged && entry && start && m_movedSincePress)
        updateItemFromView(start->getDateTime(), box, inMain, *entry);
}

void CGenericView::finishMove()
{
    const bool hadGhost = m_ghost != nullptr;
    removeGhost();
    m_onMoveHandle = m_moving = m_moveArmed = false;
    if (!hadGhost || !m_pressedEntry || !m_movedSincePress)
        return;
    if (CCellItem* start = cellOfEntryItem(m_pressedEntry))
        moveItemFromView(start->getDateTime(), m_pressedEntry->entry());
}

void CGenericView::updateItemFromView(const QDateTime& origin, const QRectF& ghost, bool main,
                                      const CDefaultCalendarItem& entry)
{
    QDateTime first(QDate(3000, 1, 1), QTime(23, 59, 59));
    QDateTime last(QDate(1800, 1, 1), QTime(0, 0));
    for (const CCellItem* cell : cellsInRect(ghost, main)) {
        first = std::min(first, cell->getDateTime());
        last = std::max(last, cell->getDateTime());
    }
    if (const CCellItem* hovered = hoveredCell(); hovered && hovered->getDateTime() == last)
        last = last.addSecs(kHalfHourSecs);
    if (origin > first)
        return;
    const QDateTime start = entry.isRecurring() && entry.occurrenceDateTime().isValid()
                                ? entry.occurrenceDateTime()
                                : entry.startDateTime();
    // The sum is the time from the entry's start to the new end. For a start of 09:15 in the 09:00
    // cell and a last time of 10:30 it is -900 + 5400 = 4500 seconds, which gives an end of 10:30.
    const qint64 seconds = start.secsTo(origin) + origin.secsTo(last);
    QDateTime newEnd = entry.startDateTime().addSecs(seconds);
    if (entry.category() == CDefaultCalendarItem::MemoCategory)
        newEnd = newEnd.addDays(1);
    if (newEnd != entry.endDateTime())
        updateItemFromSpecificView(entry, entry.startDateTime(), newEnd, 0);
}

void CGenericView::moveItemFromView(const QDateTime& origin, const CDefaultCalendarItem& entry)
{
    const CCellItem* hovered = hoveredCell();
    if (!hovered)
        return;
    // The shift runs from cell to cell, so the offset inside the cell survives: an entry at 09:15
    // in the 09:00 cell, dropped on 11:00, moves by 7200 seconds to 11:15 and keeps its length.
    const qint64 shift = origin.secsTo(hovered->getDateTime());
    const QDateTime newStart = entry.startDateTime().addSecs(shift);
    const QDateTime newEnd = newStart.addSecs(entry.startDateTime().secsTo(entry.endDateTime()));
    updateItemFromSpecificView(entry, newStart, newEnd, int(shift));
}
