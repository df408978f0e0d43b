// The mouse handling that every calendar page shares: selection, context menus, dragging entries
// out, and the presses, moves and releases of the gestures on entry boxes.

#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/genericview.h"
#include "almery/views/graphicview.h"
#include "almery/views/separator.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsScene>
#include <QMimeData>
#include <QMouseEvent>

// Follows the left button from press to release and decides which gesture it drives. A plain press
// records either a point on an entry or an anchor cell in the main grid, and mouseMoveEvent picks
// the gesture from whichever is set: dragging entries out, extending a range, or resizing or
// moving the ghost. The resize and move flags must be armed before the press, which then starts
// the gesture that the release finishes. Right presses only ask for a context menu and leave the
// gesture state alone.
void CGenericView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (inRowHeader(position) || position.y() < m_headerPane->height()) {
        event->ignore();
        return;
    }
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
    // A press in one area drops the selection of the other.
    QGraphicsScene* otherBand = inMain ? m_allDayScene : m_mainScene;
    if (modifiers & Qt::ShiftModifier) {
        if (entry)
            otherBand->clearSelection();
        // This path returns before the anchor is reset, so several Shift presses in a row all
        // measure from the same cell.
        if (isSet(m_anchorCell) && inMain)
            shiftPressAt(position, entry, cell);
        return;
    }

    QWidget::mousePressEvent(event);
    // Has to follow the base handler, which by default marks the event as ignored.
    event->accept();
    setFocus();
    // Clearing all four first means that at most one of press point and anchor is set afterwards,
    // and the move handler relies on that.
    m_pressPoint = m_anchorCell = m_lastDragPoint = m_lowestDragPoint = kUnset;
    otherBand->clearSelection();
    if (entry && !m_busy)
        pressEntryAt(position);
    else if (cell && inMain && (viewType() == WeekView || viewType() == DayView))
        m_anchorCell = pointerCell(position);
}

// A Shift press on an entry drops the anchor, so later ones do nothing until a plain press on a
// cell sets a new one.
void CGenericView::shiftPressAt(QPoint position, bool onEntry, bool onCell)
{
    if (onEntry) {
        m_anchorCell = kUnset;
        return;
    }
    const QPoint target = pointerCell(position);
    if (onCell && target != m_anchorCell && target.y() < m_rows && target.x() < m_columns)
        selectRange(m_anchorCell, target);
}

void CGenericView::pressEntryAt(QPoint position)
{
    // All three points start out equal. If nothing is armed, they only serve to start a drag out
    // of the window.
    m_pressPoint = m_lastDragPoint = m_lowestDragPoint = position;
    if (m_moveArmed)
        setCursor(Qt::ClosedHandCursor);
    if (m_resizeArmed)
        m_resizing = true;
    if (m_moveArmed)
        m_moving = true;
    if ((m_resizeArmed || m_moveArmed) && m_pressedEntry)
        createGhost();
}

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
        const QDateTime clicked = static_cast<CCellItem*>(item)->getDateTime();
        // An existing selection wins over the clicked cell. Without one, a click at 10:00 gives
        // 10:00 for both ends, and on time pages the end then moves to 10:30.
        auto [from, to] =
            selectedCells().isEmpty() ? std::pair(clicked, clicked) : selectedCellRange();
        if (viewType() != MonthView)
            to = to.addSecs(kHalfHourSecs);
        emit Sig_requestContextMenu(global, false, from, to);
        return;
    }
    // Reached for entries that are not selected and for cells outside the main area; the menu gets
    // no dates.
    emit Sig_requestContextMenu(global, false, {}, {});
}

void CGenericView::mouseMoveEvent(QMouseEvent* event)
{
    // Move events carry no single button, so the held buttons are tested instead.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint position = event->position().toPoint();
    m_movedSincePress = true;
    event->accept();

    // The order of the branches matters: an entry press with nothing armed drags out, and an
    // anchor cell comes before any ghost step.
    if (isSet(m_pressPoint) && !m_resizeArmed && !m_resizing && !m_moveArmed)
        dragOutFrom(position);
    else if (isSet(m_anchorCell))
        extendRangeTo(position);
    else if (m_resizeArmed && isSet(m_lastDragPoint) && canExtendTo(m_pressedEntry)
             && isSet(m_lowestDragPoint) && position.x() >= m_lowestDragPoint.x()
             && position.y() >= m_lowestDragPoint.y())
        stepGhostResize(position);
    else if (m_moveArmed && isSet(m_lastDragPoint))
        stepGhostMove();
}

void CGenericView::dragOutFrom(QPoint position)
{
    // Small jitters below the platform's drag distance do not start a drag.
    if ((position - m_pressPoint).manhattanLength() < QApplication::startDragDistance() || !m_model)
        return;
    QMimeData* data = m_model->mimeDataForItems(selectedEntries());
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Cleared before exec, which returns only when the drag is over, so that no later move starts
    // a second drag from the same press. The drag object owns the data, and Qt deletes the drag
    // itself.
    m_pressPoint = kUnset;
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    // Otherwise the next press would go to that entry, wherever it is made.
    releaseMouseGrabs();
}

void CGenericView::releaseMouseGrabs()
{
    for (QGraphicsScene* scene : {m_mainScene, m_headerScene, m_allDayScene}) {
        if (QGraphicsItem* grabber = scene ? scene->mouseGrabberItem() : nullptr)
            grabber->ungrabMouse();
    }
}

// Positions outside the grid area are skipped and the last range stays. selectRange starts afresh
// from the anchor each time, so dragging back shrinks the range.
void CGenericView::extendRangeTo(QPoint position)
{
    const int top = m_headerPane->height() + m_allDayPane->height() + m_separator->height();
    if (inRowHeader(position) || position.y() < top)
        return;
    const QPoint target = pointerCell(position);
    if (target != m_anchorCell && target.y() < m_rows && target.x() < m_columns)
        selectRange(m_anchorCell, target);
}

// The anchor cell is kept after the release, which is what lets a later Shift press extend the
// range.
void CGenericView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_moveArmed || m_resizeArmed)
        setCursor(Qt::ArrowCursor);
    if (m_resizing)
        finishResize();
    else if (m_moving)
        finishMove();
}

// Drag and drop ------------------------------------------------------------------------------

void CGenericView::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused on entry, so a page that takes drops has to accept the event in its own override.
    event->ignore();
}

void CGenericView::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt sends move events only after an accepted entry, so this matters to pages that override
    // dragEnterEvent.
    event->acceptProposedAction();
}

void CGenericView::dropEvent(QDropEvent*) {}
