// The keyboard handling that every calendar page shares.

#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/genericview.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>

// Turns key presses into scrolling, cell selection or requests for a new entry. Page Up and Page
// Down only send Sig_ScrollView, and a key that meets a selected cell, or Escape at any time, goes
// through keyOnSelectedCells. From there moveSelectionByKey works out the neighbouring position
// and hands it to one of three step methods, for a date, a place outside the grid or a cell inside
// it. Grid positions are column first, then row, and selectRange counts cells down each column in
// turn.
void CGenericView::keyPressEvent(QKeyEvent* event)
{
    if (!m_mainScene) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        emit Sig_ScrollView(key == Qt::Key_PageUp);
        QWidget::keyPressEvent(event);
        return;
    }
    // Main scene items come first in the list, so a selection there decides how the key is handled
    // even if the all-day band has one too.
    QList<QGraphicsItem*> selected = m_mainScene->selectedItems();
    if (m_allDayGrid)
        selected += m_allDayScene->selectedItems();
    QGraphicsItem* first = selected.isEmpty() ? nullptr : selected.first();
    auto* firstCell = dynamic_cast<CCellItem*>(first);
    const bool inMain = firstCell && m_mainGrid && m_mainGrid->containsItem(firstCell);
    const bool inBand = firstCell && m_allDayGrid && m_allDayGrid->containsItem(firstCell);

    if ((first && (inMain || inBand)) || key == Qt::Key_Escape) {
        keyOnSelectedCells(event, selected, inMain);
        QWidget::keyPressEvent(event);
        return;
    }
    // A selected item that is not a grid cell may be a child of one, in which case that cell gets
    // the key.
    if (first && first->parentItem()) {
        if (auto* cell = dynamic_cast<CCellItem*>(first->parentItem()))
            cell->doKeyPressedForward(event);
    }
}

void CGenericView::keyOnSelectedCells(QKeyEvent* event, const QList<QGraphicsItem*>& selected,
                                      bool inMain)
{
    const int key = event->key();
    // Return or Enter asks for a new entry over the selected time.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && inMain && !selectedCells().isEmpty()) {
        const auto [from, to] = selectedCellRange();
        emit Sig_newEventForDates(from, to.addSecs(kHalfHourSecs));
        return;
    }
    // Everything is deselected before the move, so each step method has to select a cell again.
    // Tab, Backtab and Escape stop here and leave nothing selected.
    for (QGraphicsItem* item : selected)
        item->setSelected(false);
    QGraphicsItem* first = selected.isEmpty() ? nullptr : selected.first();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && first)
        moveSelectionByKey(event, first);
}

bool CGenericView::moveSelectionByKey(QKeyEvent* event, QGraphicsItem* first)
{
    auto* cell = dynamic_cast<CCellItem*>(first);
    int column = -1;
    int row = -1;
    if (!cell || !m_mainGrid || !m_mainGrid->findCell(cell, column, row))
        return false;
    // One key changes either the column or the row. A key that is no arrow changes neither, so a
    // selected range shrinks to its first cell.
    const int key = event->key();
    column += key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    row += key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;

    if (viewType() == 0)
        stepMiniMonthDate(cell, key);
    else if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        stepOutOfGrid(cell, column, row);
    else
        stepToCell(cell, column, row);
    return true;
}

// Leaves the selection on the same cell and only announces the new date. From the 15th, Left gives
// the 14th, or the 8th while the week page is active.
void CGenericView::stepMiniMonthDate(CCellItem* cell, int key)
{
    cell->setSelected(true);
    // While the week page is shown, the mini months step by whole weeks.
    const bool weekly = s_activeView == WeekView;
    QDateTime date = cell->getDateTime();
    if (key == Qt::Key_Up)
        date = date.addDays(-7);
    else if (key == Qt::Key_Down)
        date = date.addDays(7);
    else if (key == Qt::Key_Left)
        date = date.addDays(weekly ? -7 : -1);
    else if (key == Qt::Key_Right)
        date = date.addDays(weekly ? 7 : 1);
    emit Sig_CellSelectedByKeyboard(date);
}

void CGenericView::stepOutOfGrid(CCellItem* cell, int column, int row)
{
    cell->setSelected(true);
    // The month grid wraps from the end of a row to the next one and scrolls beyond its first
    // and last cells; the time grids scroll only beyond their first and last days.
    bool up = row < 0 || (column < 0 && row == 0);
    // In a grid of 7 columns and 6 rows, Right from (6, 5) gives column 7 in the last row and
    // scrolls, while Right from (6, 2) wraps to (0, 3).
    bool down = row == m_rows || (column == m_columns && row + 1 == m_rows);
    if (viewType() == WeekView || viewType() == DayView) {
        up = column < 0;
        down = column == m_columns;
    }
    if (up || down) {
        emit Sig_ScrollView(up);
    } else if (column < 0 || column == m_columns) {
        const QPoint target = column < 0 ? QPoint(m_columns - 1, row - 1) : QPoint(0, row + 1);
        if (CCellItem* next = m_mainGrid->cellAt(target.x(), target.y())) {
            cell->setSelected(false);
            next->setSelected(true);
        }
    }
}

void CGenericView::stepToCell(CCellItem* cell, int column, int row)
{
    // With no enabled cell at the target, the old one is selected again, and the signal then
    // repeats its date.
    CCellItem* target = m_mainGrid->cellAt(column, row);
    if (!target || !target->isEnabled())
        target = cell;
    target->setSelected(true);
    target->setFocus(Qt::OtherFocusReason);
    target->ensureVisible(target->rect(), 0, 0);
    emit Sig_CellSelectedByKeyboard(target->getDateTime());
}

void CGenericView::selectRange(QPoint from, QPoint to)
{
    if (!m_mainGrid || m_rows == 0)
        return;
    // With 48 rows, (2, 4) becomes 100 and (1, 46) becomes 94. After the swap, 94 to 100 covers
    // the last two rows of column 1 and the first five of column 2.
    int first = from.x() * m_rows + from.y();
    int last = to.x() * m_rows + to.y();
    if (first > last)
        std::swap(first, last);
    m_mainScene->clearSelection();
    const bool rightToLeft = QApplication::isRightToLeft();
    for (int index = first; index <= last; ++index) {
        // The division gives the column in reading order, which is mirrored for right-to-left
        // layouts: column 1 of 7 becomes 5.
        const int column = rightToLeft ? m_columns - index / m_rows - 1 : index / m_rows;
        if (CCellItem* cell = m_mainGrid->cellAt(column, index % m_rows))
            cell->setSelected(true);
    }
}
