// The keyboard, mouse and hover handling that every calendar page shares.

#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/genericview.h"
#include "almery/views/graphicview.h"
#include "almery/views/resizeitem.h"
#include "almery/views/separator.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Turns keys, mouse and hover on a calendar page into selections, signals and new entry times.
// Positions are sorted into regions by the pane heights and the row header, and those in the main
// area are reduced to a column and row. Hovering over an entry's border arms a move or stretch,
// the press starts it with a ghost, moves drive it and the release computes the times, so arming
// has to come before the press. A press on a plain cell can set an anchor for a range, and one
// inside an entry can lead to a drag.
constexpr int kGhostZ = 655360;
constexpr int kHalfHourSecs = 1800;
constexpr int kRightToLeftPointerOffset = 11;
// Stands for no point in the drag points and no cell in m_anchorCell; isSet() tells it apart from
// a real value.
const QPoint kUnset(-1, -1);

bool isSet(QPoint point)
{
    return point != kUnset;
}

bool isEntry(const CGenericItem* item)
{
    return item && item->typeName() == u"event";
}

// requestContextMenu() casts to CCellItem without a check on the strength of this answer, so the
// type name must belong to that class alone.
bool isCell(const CGenericItem* item)
{
    return item && item->typeName() == u"cell";
}

/// The earliest and latest date-times of the cells.
std::pair<QDateTime, QDateTime> dateRangeOf(const QList<CCellItem*>& cells)
{
    // The list must not be empty, because first() has nothing to return then. Callers test for
    // that.
    QDateTime first = cells.first()->getDateTime();
    QDateTime last = first;
    for (const CCellItem* cell : cells) {
        first = std::min(first, cell->getDateTime());
        last = std::max(last, cell->getDateTime());
    }
    return {first, last};
}

} // namespace

// Regions ------------------------------------------------------------------------------------

bool CGenericView::inAllDayBand(QPoint position) const
{
    // The band includes its first pixel and excludes the one past its end: below a header 30 high,
    // a band of 50 covers y 30 to 79.
    return position.y() >= m_headerPane->height()
           && position.y() < m_headerPane->height() + m_allDayPane->height();
}

// With a separator of 5 under that header and band, the main area starts at y 86. Positions on the
// separator belong to neither region.
bool CGenericView::inMainArea(QPoint position) const
{
    return position.y() > m_headerPane->height() + m_allDayPane->height() + m_separator->height();
}

bool CGenericView::inRowHeader(QPoint position) const
{
    if (!QApplication::isRightToLeft())
        return position.x() < m_rowHeaderWidth;
    // Mirrored, the column of hours or week numbers stands at the right of the grid.
    if (m_rowHeaderWidth <= 0)
        return false;
    // The edge is taken from the scene through the view, so horizontal scrolling and the pane's
    // own offset are counted.
    const QPoint start = m_mainPane->mapFromScene(QPointF(rowHeaderPosition(0, 0).x(), 0));
    return position.x() >= m_mainPane->viewport()->mapTo(this, start).x();
}

// Counts columns from the left edge even in a mirrored layout; selectRange() does the mirroring.
// Results are not limited to the grid, so callers compare them with m_rows and m_columns. Cells
// without a size give kUnset, which also avoids a division by zero.
QPoint CGenericView::pointerCell(QPoint position) const
{
    const QSize size = cellSize();
    if (size.width() <= 0 || size.height() <= 0)
        return kUnset;
    const QPoint origin = m_mainPane->mapFromScene(QPointF(0, 0));
    const int left = QApplication::isRightToLeft() ? kRightToLeftPointerOffset : m_rowHeaderWidth;
    const int top = m_headerPane->height() + m_allDayPane->height() + m_separator->height();
    // The scene origin adds the scrolled distance. With cells of 100 by 20, left 40, top 85 and a
    // view scrolled by 200, the point (260, 125) gives column 220 / 100 = 2 and row (40 + 200) /
    // 20 = 12.
    return QPoint((position.x() - left) / size.width(),
                  (position.y() - top - origin.y()) / size.height());
}

// Selects in time order down the columns, not as a rectangle. Cells are numbered column by column:
// with 48 rows, (1, 46) to (2, 1) is 94 to 97, the last two rows of column 1 and the first two of
// column 2. A range drawn backwards is swapped.
void CGenericView::selectRange(QPoint from, QPoint to)
{
    if (!m_mainGrid || m_rows == 0)
        return;
    int first = from.x() * m_rows + from.y();
    int last = to.x() * m_rows + to.y();
    if (first > last)
        std::swap(first, last);
    m_mainScene->clearSelection();
    const bool rightToLeft = QApplication::isRightToLeft();
    for (int index = first; index <= last; ++index) {
        // Mirrored, pointer column 1 of 7 becomes grid column 5.
        const int column = rightToLeft ? m_columns - index / m_rows - 1 : index / m_rows;
        if (CCellItem* cell = m_mainGrid->cellAt(column, index % m_rows))
            cell->setSelected(true);
    }
}

// Keys ---------------------------------------------------------------------------------------

void CGenericView::keyPressEvent(QKeyEvent* event)
{
    if (!m_mainScene) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // The argument is true for paging back and false for paging forward.
        emit Sig_ScrollView(key == Qt::Key_PageUp);
        QWidget::keyPressEvent(event);
        return;
    }
    QList<QGraphicsItem*> selected = m_mainScene->selectedItems();
    if (m_allDayGrid)
        selected += m_allDayScene->selectedItems();
    QGraphicsItem* first = selected.isEmpty() ? nullptr : selected.first();
    auto* firstCell = dynamic_cast<CCellItem*>(first);
    const bool inMain = firstCell && m_mainGrid && m_mainGrid->containsItem(firstCell);
    const bool inBand = firstCell && m_allDayGrid && m_allDayGrid->containsItem(firstCell);

    // Escape gets in without a selected cell, so that it can also drop a selected entry.
    if ((first && (inMain || inBand)) || key == Qt::Key_Escape) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && inMain) {
            const QList<CCellItem*> cells = selectedCells();
            if (!cells.isEmpty()) {
                const auto [from, to] = dateRangeOf(cells);
                // A cell's date-time is the start of its slot, so the end needs another half hour:
                // cells from 09:00 to 10:00 ask for an event from 09:00 to 10:30. Returning here
                // leaves the selection in place.
                emit Sig_newEventForDates(from, to.addSecs(kHalfHourSecs));
                QWidget::keyPressEvent(event);
                return;
            }
        }
        // The old selection goes before moveSelectionByKey() sets a new one. Tab, Backtab and
        // Escape stop after this step and leave nothing selected.
        for (QGraphicsItem* item : selected)
            item->setSelected(false);
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && first)
            moveSelectionByKey(event, first);
        QWidget::keyPressEvent(event);
        return;
    }
    // Reached when the first selected item is not a grid cell, such as an entry box; the cell it
    // sits in gets the key.
    if (first && first->parentItem()) {
        if (auto* cell = dynamic_cast<CCellItem*>(first->parentItem()))
            cell->doKeyPressedForward(event);
    }
}

// Moves the selection from the given cell and returns false if that cell is not in the main grid,
// as with one of the all-day row. Keys other than the arrows leave column and row unchanged, so
// the same cell is selected again.
bool CGenericView::moveSelectionByKey(QKeyEvent* event, QGraphicsItem* first)
{
    auto* cell = dynamic_cast<CCellItem*>(first);
    int column = -1;
    int row = -1;
    if (!cell || !m_mainGrid || !m_mainGrid->findCell(cell, column, row))
        return false;
    const int key = event->key();
    column += key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    row += key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;

    // In this view type the selection stays on its cell, and the new date is only reported. With
    // the week view active, left and right step by seven days, as up and down do.
    if (viewType() == 0) {
        cell->setSelected(true);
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
        return true;
    }

    const bool outside = column < 0 || row < 0 || column >= m_columns || row >= m_rows;
    if (outside) {
        cell->setSelected(true);
        // By default leaving the grid scrolls the page above the top row, below the bottom row, or
        // sideways from the first or last cell.
        bool up = row < 0 || (column < 0 && row == 0);
        bool down = row == m_rows || (column == m_columns && row + 1 == m_rows);
        // The week and day views scroll sideways only. Up in the top row then finds both flags
        // false and keeps the cell selected.
        if (viewType() == WeekView || viewType() == DayView) {
            up = column < 0;
            down = column == m_columns;
        }
        if (up || down) {
            emit Sig_ScrollView(up);
        } else if (column < 0 || column == m_columns) {
            // Sideways steps wrap to the neighbouring row: with seven columns, left from column 0
            // in row 3 leads to column 6 in row 2, and right from column 6 in row 3 to column 0 in
            // row 4.
            const QPoint target = column < 0 ? QPoint(m_columns - 1, row - 1) : QPoint(0, row + 1);
            if (CCellItem* next = m_mainGrid->cellAt(target.x(), target.y())) {
                cell->setSelected(false);
                next->setSelected(true);
            }
        }
        return true;
    }

    CCellItem* target = m_mainGrid->cellAt(column, row);
    // A disabled or absent target falls back to the old cell, which was deselected before this
    // call and would otherwise stay so.
    if (!target || !target->isEnabled())
        target = cell;
    target->setSelected(true);
    target->setFocus(Qt::OtherFocusReason);
    target->ensureVisible(target->rect(), 0, 0);
    emit Sig_CellSelectedByKeyboard(target->getDateTime());
    return true;
}

// Tool tips, hover and focus -----------------------------------------------------------------

bool CGenericView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return handleToolTip(static_cast<QHelpEvent*>(event));
    case QEvent::HoverMove:
        // These flags are set by the press, so the pressed entry and the chosen edges stay fixed
        // until the release.
        if (!m_resizing && !m_moving)
            handleHover(static_cast<QHoverEvent*>(event)->position().toPoint());
        return QWidget::event(event);
    case QEvent::FocusIn:
        if (QApplication::keyboardModifiers() == Qt::NoModifier && m_mainPane) {
            m_mainPane->setFocus();
            return true;
        }
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

// Hover positions arrive in the viewport's coordinates and are mapped to this widget, the form
// handleHover() expects.
bool CGenericView::eventFilter(QObject* watched, QEvent* event)
{
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (!viewport)
        return false;
    if (event->type() == QEvent::ToolTip) {
        return handleToolTip(static_cast<QHelpEvent*>(event));
    }
    if (event->type() == QEvent::HoverMove && !m_resizing && !m_moving) {
        const QPoint local = static_cast<QHoverEvent*>(event)->position().toPoint();
        handleHover(viewport->mapTo(this, local));
    }
    return false;
}

bool CGenericView::handleToolTip(QHelpEvent* event)
{
    CGenericItem* item = itemUnderCursor();
    if (!item)
        return true;
    QString text;
    if (auto* entry = dynamic_cast<CEventItem*>(item); entry && isEntry(item)) {
        text = entry->entry().toolTipText();
    } else if (auto* cell = dynamic_cast<CCellItem*>(item); cell && cell->kind() == 1 && m_model) {
        QList<CDefaultCalendarItem> entries;
        m_model->getEventListForDay(cell->getDateTime(), &entries, -1);
        for (const CDefaultCalendarItem& day : entries)
            text += day.toolTipText() + u'\n';
        // Takes off the line break after the last entry; for a day without entries the text is
        // empty and this does nothing.
        text.chop(1);
    }
    if (!text.isEmpty()) {
        QGraphicsView* view = item->scene()->views().value(0);
        const QRect tip =
            view ? view->mapFromScene(item->mapToScene(item->rect())).boundingRect() : QRect();
        QToolTip::showText(event->globalPos(), text, this,
                           view ? QRect(view->viewport()->mapTo(this, tip.topLeft()), tip.size())
                                : QRect());
    }
    return true;
}

// Sets m_moveArmed or m_resizeArmed and remembers the entry, which is what mousePressEvent() later
// acts on. One flag clears the other, so a press cannot start both gestures.
void CGenericView::handleHover(QPoint position)
{
    if (m_busy)
        return;
    CGenericItem* item = itemUnderCursor();
    auto* entry = dynamic_cast<CEventItem*>(item);
    if (!entry || !isEntry(item) || !entry->scene() || entry->scene()->views().isEmpty()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (testEntryHandles(position, entry)) {
        if (m_onMoveHandle) {
            m_moveArmed = true;
            m_resizeArmed = false;
            m_moving = false;
            m_pressedEntry = entry;
        } else if (entry->entry().category() == CDefaultCalendarItem::BirthdayCategory
                   || entry->entry().category() == CDefaultCalendarItem::ReminderCategory) {
            setCursor(Qt::ArrowCursor);
        } else {
            m_resizeArmed = true;
            m_pressedEntry = entry;
            m_resizing = m_moveArmed = m_onMoveHandle = false;
        }
        return;
    }
    m_resizeArmed = m_moveArmed = false;
    setCursor(Qt::ArrowCursor);
    m_pressedEntry.clear();
}

// Returns true if the point lies on a handle. A move handle sets m_onMoveHandle alone, while a
// stretch handle clears it and records the edges that stepGhostResize() reads. Recurring memos
// have no handles.
bool CGenericView::testEntryHandles(QPoint position, CEventItem* item)
{
    QGraphicsView* view = item->scene()->views().value(0);
    if (!view)
        return false;
    const QPoint inView = view->viewport()->mapFrom(this, position);
    QPointF point = item->mapFromScene(view->mapToScene(inView)).toPoint();
    const CDefaultCalendarItem entry = item->entry();
    if (entry.isRecurring() && entry.category() == CDefaultCalendarItem::MemoCategory)
        return false;
    const bool rightToLeft = QApplication::isRightToLeft();
    if (rightToLeft && m_mainPane->verticalScrollBar()->isVisible())
        point.rx() -= m_mainPane->verticalScrollBar()->width();
    BorderHit hit;
    if (!item->isPointerOnBorders(point, &hit))
        return false;
    const bool leading = rightToLeft ? hit.atRight : hit.atLeft;
    if (hit.atTop || leading) {
        setCursor(Qt::OpenHandCursor);
        m_onMoveHandle = true;
        return true;
    }
    m_onMoveHandle = false;
    if (hit.onLeftOrRight && !hit.onTopOrBottom)
        setCursor(Qt::SizeHorCursor);
    else if (hit.onTopOrBottom && !hit.onLeftOrRight)
        setCursor(Qt::SizeVerCursor);
    m_onSideEdge = hit.onLeftOrRight;
    m_onBottomEdge = hit.onTopOrBottom;
    return true;
}

// Mouse --------------------------------------------------------------------------------------

void CGenericView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Ignoring the press lets Qt offer it to the parent widget.
    if (inRowHeader(position) || position.y() < m_headerPane->height()) {
        event->ignore();
        return;
    }
    // Cleared on each press that gets this far, so that a plain click on a handle does not change
    // the entry's times at release.
    m_movedSincePress = false;
    CGenericItem* item = itemUnderCursor();
    if (!item) {
        event->ignore();
        return;
    }
    const bool entry = isEntry(item);
    const bool cell = !entry && isCell(item);
    const bool inBand = inAllDayBand(position);
    const bool inMain = !inBand && inMainArea(position);

    if (event->button() == Qt::RightButton) {
        requestContextMenu(event, item, inMain);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier)
        return;
    // A left press clears the selection of the other band, so the all-day row and the main grid do
    // not stay selected together.
    QGraphicsScene* otherBand = inMain ? m_allDayScene : m_mainScene;
    // Shift extends from the anchor of an earlier press, and an entry in the main area drops that
    // anchor. The early return keeps the anchor from being reset below, so several Shift clicks
    // can extend from the same cell.
    if (modifiers & Qt::ShiftModifier) {
        if (entry)
            otherBand->clearSelection();
        if (!isSet(m_anchorCell) || !inMain)
            return;
        if (entry) {
            m_anchorCell = kUnset;
            return;
        }
        const QPoint target = pointerCell(position);
        if (cell && target != m_anchorCell && target.y() < m_rows && target.x() < m_columns)
            selectRange(m_anchorCell, target);
        return;
    }

    QWidget::mousePressEvent(event);
    // QWidget's own handler ignores the press, so it is accepted after that call, not before.
    event->accept();
    setFocus();
    m_pressPoint = m_anchorCell = m_lastDragPoint = m_lowestDragPoint = kUnset;
    otherBand->clearSelection();
    if (entry && !m_busy) {
        // The points have to be set before createGhost(), which works out the lower limit of the
        // drag from m_lowestDragPoint.
        m_pressPoint = m_lastDragPoint = m_lowestDragPoint = position;
        if (m_moveArmed)
            setCursor(Qt::ClosedHandCursor);
        if (m_resizeArmed)
            m_resizing = true;
        if (m_moveArmed)
            m_moving = true;
        if ((m_resizeArmed || m_moveArmed) && m_pressedEntry)
            createGhost();
    } else if (cell && inMain && (viewType() == WeekView || viewType() == DayView)) {
        // Dragging out a range of cells is offered in the week and day views only. Elsewhere the
        // anchor stays unset and the move handler skips that branch.
        m_anchorCell = pointerCell(position);
    }
}

// Needs m_pressedEntry, which the caller has tested. The ghost has no parent item, so its place is
// the cell's position plus the entry's position inside the cell.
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
    if (parentCell && m_mainGrid && m_mainGrid->findCell(parentCell, column, row)) {
        origin = cellPosition(column, row);
        scene = m_mainScene;
    }
    m_ghost->setPos(origin + m_pressedEntry->pos());
    scene->addItem(m_ghost);
    m_lowestDragPoint = QPoint(m_lowestDragPoint.x() - int(box.width()) + 1,
                               m_lowestDragPoint.y() - int(box.height()) + 1);
    m_lastHoveredCell = nullptr;
}

// Goes through the three scenes because the grabbing item may be in whichever band the drag began;
// a scene that does not exist is skipped.
void CGenericView::releaseMouseGrabs()
{
    for (QGraphicsScene* scene : {m_mainScene, m_headerScene, m_allDayScene}) {
        if (QGraphicsItem* grabber = scene ? scene->mouseGrabberItem() : nullptr)
            grabber->ungrabMouse();
    }
}

// Does nothing without a ghost, so createGhost() and the release handlers can call it
// unconditionally.
void CGenericView::removeGhost()
{
    if (!m_ghost)
        return;
    if (m_ghost->scene())
        m_ghost->scene()->removeItem(m_ghost);
    delete m_ghost;
    m_ghost = nullptr;
}

// Sends one of three requests: for a selected entry without times, for a cell of the main grid
// with a range, and otherwise with neither. An entry that is not selected takes the last path.
void CGenericView::requestContextMenu(QMouseEvent* event, CGenericItem* item, bool inMain)
{
    const QPoint global = event->globalPosition().toPoint();
    if (isEntry(item) && item->isSelected()) {
        emit Sig_requestContextMenu(global, true, {}, {});
        return;
    }
    if (isCell(item) && inMain) {
        if (viewType() == 0)
            return;
        const QList<CCellItem*> cells = selectedCells();
        // Without a selection, the clicked cell is both ends of the range.
        auto [from, to] = cells.isEmpty() ? std::pair(static_cast<CCellItem*>(item)->getDateTime(),
                                                      static_cast<CCellItem*>(item)->getDateTime())
                                          : dateRangeOf(cells);
        // Outside the month view the range is widened to the end of its last slot, so a single
        // cell at 14:00 gives 14:00 to 14:30. In the month view the date-times of the cells are
        // passed on unchanged.
        if (viewType() != MonthView)
            to = to.addSecs(kHalfHourSecs);
        emit Sig_requestContextMenu(global, false, from, to);
        return;
    }
    emit Sig_requestContextMenu(global, false, {}, {});
}

// Tests the possible gestures in a fixed order: dragging entries out, selecting a range,
// stretching, moving. The armed flags rule out the first, and the anchor is set only by a press on
// a cell.
void CGenericView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint position = event->position().toPoint();
    m_movedSincePress = true;
    event->accept();

    if (isSet(m_pressPoint) && !m_resizeArmed && !m_resizing && !m_moveArmed) {
        // Small movements below the platform's drag distance still count as a click. If the model
        // gives no data, the press point stays and the next move tries again.
        if ((position - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()
            && m_model) {
            QMimeData* data = m_model->mimeDataForItems(selectedEntries());
            if (data) {
                auto* drag = new QDrag(this);
                drag->setMimeData(data);
                // exec() does not return until the drag is over, so the press point is cleared
                // first; a move handled in the meantime cannot start a second drag.
                m_pressPoint = kUnset;
                drag->exec(Qt::CopyAction | Qt::MoveAction);
                // Otherwise the next press would go to that entry, wherever it is made.
                releaseMouseGrabs();
            }
        }
        return;
    }
    if (isSet(m_anchorCell)) {
        const int top = m_headerPane->height() + m_allDayPane->height() + m_separator->height();
        if (!inRowHeader(position) && position.y() >= top) {
            const QPoint target = pointerCell(position);
            // Limits the target to the grid, since pointerCell() can return a column or row past
            // the last one.
            if (target != m_anchorCell && target.y() < m_rows && target.x() < m_columns)
                selectRange(m_anchorCell, target);
        }
        return;
    }
    // The pointer has to stay at or beyond m_lowestDragPoint in both directions and over a cell
    // the entry may reach. Otherwise control falls through and the ghost keeps its size.
    if (m_resizeArmed && isSet(m_lastDragPoint) && canExtendTo(m_pressedEntry)
        && isSet(m_lowestDragPoint) && position.x() >= m_lowestDragPoint.x()
        && position.y() >= m_lowestDragPoint.y()) {
        stepGhostResize(position);
        return;
    }
    if (m_moveArmed && isSet(m_lastDragPoint)) {
        CCellItem* start = cellOfEntryItem(m_pressedEntry);
        CCellItem* hovered = hoveredCell();
        if (start) {
            if (hovered && m_ghost) {
                // The ghost snaps to the corner of the hovered cell. Between cells it stays at the
                // last one.
                m_ghost->setPos(hovered->mapToScene(hovered->rect().topLeft()));
                m_ghost->setZValue(kGhostZ);
                m_ghost->update();
            }
            m_moving = true;
        }
    }
}

void CGenericView::stepGhostResize(QPoint position)
{
    const int dx = m_onSideEdge ? position.x() - m_lastDragPoint.x() : 0;
    const int dy = m_onBottomEdge ? position.y() - m_lastDragPoint.y() : 0;
    // Advances along the armed edges only, and before the early returns, so the next step measures
    // from here even if the ghost did not change.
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
            // The offset counts only while leaving the starting cell, because the entry may begin
            // below that cell's top; later steps add whole cells.
            const int offset = m_lastHoveredCell == start ? int(m_pressedEntry->pos().y()) : 0;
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

// A missing cell counts as no difference, which is why the first step of a stretch leaves the size
// unchanged.
bool CGenericView::cellsDiffer(CCellItem* first, CCellItem* second, bool horizontal) const
{
    if (!first || !second)
        return false;
    const QPointF a = first->mapToScene(first->pos());
    const QPointF b = second->mapToScene(second->pos());
    return horizontal ? a.x() != b.x() : a.y() != b.y();
}

bool CGenericView::canExtendTo(CEventItem* item) const
{
    if (m_busy || !item)
        return false;
    CCellItem* start = cellOfEntryItem(item);
    CCellItem* hovered = hoveredCell();
    // The kind test keeps a stretch inside its own sort of cell, and no hovered cell means no
    // stretch.
    if (!start || !hovered || start->kind() != hovered->kind())
        return false;
    const QPointF from = start->scenePos();
    const QPointF to = hovered->scenePos();
    if (QApplication::isRightToLeft() ? to.x() > from.x() : to.x() < from.x())
        return false;
    return to.y() >= from.y();
}

CCellItem* CGenericView::cellOfEntryItem(CEventItem* item) const
{
    if (!item)
        return nullptr;
    // In a left-to-right layout the parent cell is the starting cell and no grid is needed.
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
        // Stops at the first gap. If the entry does not list even its parent cell, the result is
        // null and the callers give up the gesture.
        if (!candidate || !item->cells()->contains(candidate))
            break;
        result = candidate;
    }
    return result;
}

void CGenericView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The cursor is reset first, because the finishing methods clear the flags tested here.
    if (m_moveArmed || m_resizeArmed)
        setCursor(Qt::ArrowCursor);
    if (m_resizing)
        finishResize();
    else if (m_moving)
        finishMove();
}

// Ends a stretch. The state is cleared whatever the outcome, and the times are updated only if the
// pointer moved, the ghost's size differs from the entry's, and the starting cell is known.
void CGenericView::finishResize()
{
    QRectF box;
    bool unchanged = false;
    bool inMain = false;
    if (m_ghost) {
        m_lastHoveredCell = nullptr;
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
        // The entry's data is held in a local value and the pressed entry is let go before the
        // update, which therefore does not depend on the box still being there.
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
    // Reset before the checks below, so a click without movement ends the move as well.
    m_onMoveHandle = m_moving = m_moveArmed = false;
    if (!hadGhost || !m_pressedEntry || !m_movedSincePress)
        return;
    if (CCellItem* start = cellOfEntryItem(m_pressedEntry))
        moveItemFromView(start->getDateTime(), m_pressedEntry->entry());
}

void CGenericView::updateItemFromView(const QDateTime& origin, const QRectF& ghost, bool main,
                                      const CDefaultCalendarItem& entry)
{
    // The two start values are at opposite extremes, so the first cell found replaces both.
    QDateTime first(QDate(3000, 1, 1), QTime(23, 59, 59));
    QDateTime last(QDate(1800, 1, 1), QTime(0, 0));
    for (const CCellItem* cell : cellsInRect(ghost, main)) {
        first = std::min(first, cell->getDateTime());
        last = std::max(last, cell->getDateTime());
    }
    // A cell's date-time is its start. If the pointer is on the last cell, that slot is meant to
    // be included: last at 10:00 becomes 10:30.
    if (const CCellItem* hovered = hoveredCell(); hovered && hovered->getDateTime() == last)
        last = last.addSecs(kHalfHourSecs);
    if (origin > first)
        return;
    // For a recurring entry the distance is measured from the occurrence on screen and then
    // applied to the start of the series. If a series from Monday 09:15 is stretched to 10:30 on
    // its Wednesday box, the end becomes Monday 10:30.
    const QDateTime start = entry.isRecurring() && entry.occurrenceDateTime().isValid()
                                ? entry.occurrenceDateTime()
                                : entry.startDateTime();
    const qint64 seconds = start.secsTo(origin) + origin.secsTo(last);
    QDateTime newEnd = entry.startDateTime().addSecs(seconds);
    if (entry.category() == CDefaultCalendarItem::MemoCategory)
        newEnd = newEnd.addDays(1);
    // Without a change of the end no update is sent; a stretch leaves the start alone and passes a
    // shift of 0.
    if (newEnd != entry.endDateTime())
        updateItemFromSpecificView(entry, entry.startDateTime(), newEnd, 0);
}

// Nothing happens if the release is over no cell. Otherwise start and end move by the same shift,
// which is also handed on in seconds.
void CGenericView::moveItemFromView(const QDateTime& origin, const CDefaultCalendarItem& entry)
{
    const CCellItem* hovered = hoveredCell();
    if (!hovered)
        return;
    const qint64 shift = origin.secsTo(hovered->getDateTime());
    const QDateTime newStart = entry.startDateTime().addSecs(shift);
    const QDateTime newEnd = newStart.addSecs(entry.startDateTime().secsTo(entry.endDateTime()));
    updateItemFromSpecificView(entry, newStart, newEnd, int(shift));
}

// Drag and drop ------------------------------------------------------------------------------

void CGenericView::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignoring the enter event tells Qt that this widget does not take the drag.
    event->ignore();
}

void CGenericView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void CGenericView::dropEvent(QDropEvent*) {}
