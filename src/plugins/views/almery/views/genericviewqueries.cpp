// What the view holds where: the selection, the items under the pointer and the regions of the
// view.

#include "almery/model/layout/dategrid.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/genericview.h"
#include "almery/views/graphicview.h"
#include "almery/views/separator.h"

#include <QApplication>
#include <QGraphicsScene>

namespace {

constexpr int kRightToLeftPointerOffset = 11;
constexpr int kWeeks = 6;
constexpr int kDaysPerWeek = 7;

} // namespace

// Selection and items ------------------------------------------------------------------------

QList<CCellItem*> CGenericView::selectedCells() const
{
    // Cells of the main scene come before those of the all-day scene, and within a scene Qt gives
    // the items in no particular order. A caller that needs the earliest cell must compare times,
    // as selectedCellRange() does.
    QList<CCellItem*> cells;
    for (QGraphicsScene* scene : {m_mainScene, m_allDayScene}) {
        for (QGraphicsItem* item : scene->selectedItems()) {
            if (auto* cell = dynamic_cast<CCellItem*>(item))
                cells.append(cell);
        }
    }
    return cells;
}

QList<CDefaultCalendarItem> CGenericView::selectedEntries() const
{
    QList<CDefaultCalendarItem> entries;
    for (QGraphicsScene* scene : {m_mainScene, m_allDayScene}) {
        // The all-day scene is last in the list, so leaving the loop here skips just that scene
        // and keeps the entries already gathered from the main one.
        if (scene == m_allDayScene && !m_allDayGrid)
            break;
        for (QGraphicsItem* item : scene->selectedItems()) {
            if (auto* entry = dynamic_cast<CEventItem*>(item))
                entries.append(entry->entry());
        }
    }
    return entries;
}

// Needs at least one selected cell, because the first one seeds both ends of the range. Both ends
// are start times: with cells of 10:00, 9:00 and 9:30 selected the result is {9:00, 10:00}, and
// the length of the last cell is not added.
std::pair<QDateTime, QDateTime> CGenericView::selectedCellRange() const
{
    const QList<CCellItem*> cells = selectedCells();
    QDateTime first = cells.first()->getDateTime();
    QDateTime last = first;
    for (const CCellItem* cell : cells) {
        first = std::min(first, cell->getDateTime());
        last = std::max(last, cell->getDateTime());
    }
    return {first, last};
}

CCellItem* CGenericView::hoveredCell() const
{
    for (QGraphicsScene* scene : {m_allDayScene, m_mainScene}) {
        for (QGraphicsItem* item : scene->items()) {
            auto* cell = dynamic_cast<CCellItem*>(item);
            if (cell && cell->isUnderMouse())
                return cell;
        }
    }
    return nullptr;
}

CGenericItem* CGenericView::itemUnderCursor() const
{
    // Entries are asked before the scenes are searched, so an entry lying over a cell wins against
    // that cell. Hidden entries are passed over, which lets the cell below them be found by the
    // second search.
    for (CEventItem* entry : m_entryList) {
        if (entry->isVisible() && entry->isUnderMouse())
            return entry;
    }
    for (QGraphicsScene* scene : {m_mainScene, m_allDayScene}) {
        for (QGraphicsItem* item : scene->items()) {
            auto* generic = dynamic_cast<CGenericItem*>(item);
            if (generic && generic->isUnderMouse())
                return generic;
        }
    }
    return nullptr;
}

QList<CCellItem*> CGenericView::cellsInRect(const QRectF& rect, bool main) const
{
    QList<CCellItem*> cells;
    const auto collect = [&](QGraphicsScene* scene) {
        for (QGraphicsItem* item : scene->items(rect, Qt::IntersectsItemShape)) {
            if (auto* cell = dynamic_cast<CCellItem*>(item))
                cells.append(cell);
        }
    };
    // The flag picks one scene, and the result never mixes cells of both. The rectangle is in the
    // coordinates of the scene that is searched.
    if (main)
        collect(m_mainScene);
    if (cells.isEmpty() && !main)
        collect(m_allDayScene);
    return cells;
}

void CGenericView::clearSelections()
{
    m_mainScene->clearSelection();
    m_allDayScene->clearSelection();
}

int CGenericView::weekRowOf(QDate date) const
{
    CDateGrid grid(kWeeks, kDaysPerWeek);
    // The grid is filled for the month of the given date, not for the month on display, so the row
    // counts within that date's own month. It runs from 0 to 5, or is -1 when the date is not
    // found.
    m_model->fillMonthGrid(&grid, date);
    int column = -1;
    int row = -1;
    return grid.findDate(date, &column, &row) ? row : -1;
}

CDateGrid CGenericView::intervalGrid(QDate from, QDate to) const
{
    CDateGrid grid(kWeeks, kDaysPerWeek);
    m_model->fillIntervalGrid(&grid, from, to);
    return grid;
}

bool CGenericView::isEntry(const CGenericItem* item)
{
    return item && item->typeName() == u"event";
}

bool CGenericView::isCell(const CGenericItem* item)
{
    return item && item->typeName() == u"cell";
}

// Regions ------------------------------------------------------------------------------------

bool CGenericView::inAllDayBand(QPoint position) const
{
    // The upper edge belongs to the band and the lower one does not: with a header of 20 and an
    // all-day pane of 30 pixels, y from 20 to 49 is inside.
    return position.y() >= m_headerPane->height()
           && position.y() < m_headerPane->height() + m_allDayPane->height();
}

bool CGenericView::inMainArea(QPoint position) const
{
    return position.y() > m_headerPane->height() + m_allDayPane->height() + m_separator->height();
}

bool CGenericView::inRowHeader(QPoint position) const
{
    // Left to right, a width of 0 needs no check of its own, because no x from 0 upwards is
    // smaller than it.
    if (!QApplication::isRightToLeft())
        return position.x() < m_rowHeaderWidth;
    // Mirrored, the column of hours or week numbers stands at the right of the grid.
    if (m_rowHeaderWidth <= 0)
        return false;
    // The start of the header column is known in scene coordinates. It goes through the pane's
    // viewport into this widget's coordinates, the ones that the position is given in.
    const QPoint start = m_mainPane->mapFromScene(QPointF(rowHeaderPosition(0, 0).x(), 0));
    return position.x() >= m_mainPane->viewport()->mapTo(this, start).x();
}

QPoint CGenericView::pointerCell(QPoint position) const
{
    const QSize size = cellSize();
    // Both sizes are divisors below, so a view that has no cell size yet must leave here.
    if (size.width() <= 0 || size.height() <= 0)
        return kUnset;
    // Where the scene's origin now lies in the viewport. Scrolled down by 200 pixels, its y is
    // -200, and subtracting it below adds the hidden part back to the pointer's height.
    const QPoint origin = m_mainPane->mapFromScene(QPointF(0, 0));
    const int left = QApplication::isRightToLeft() ? kRightToLeftPointerOffset : m_rowHeaderWidth;
    const int top = m_headerPane->height() + m_allDayPane->height() + m_separator->height();
    // The result is (column, row), with columns counted from the left of the screen. With left at
    // 50 and cells 100 wide, x = 260 gives 210 / 100 = column 2. Integer division cuts towards
    // zero, so x = 20 gives column 0 as well; inRowHeader() is what tells the two apart.
    return QPoint((position.x() - left) / size.width(),
                  (position.y() - top - origin.y()) / size.height());
}
