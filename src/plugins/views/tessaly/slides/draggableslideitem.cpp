/*
 * Turns raw mouse events into gesture steps with two flags: a left press arms the gesture and
 * stores its position, a move beyond the start distance turns armed into dragging, and a left
 * release or a leave ends the drag. FollowDragGesture emits the returned steps as signals.
 */
#include "tessaly/slides/draggableslideitem.h"

#include <QApplication>
#include <QMouseEvent>

ADraggableSlideItem::Step ADraggableSlideItem::PressEvent(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return Step::None;
    m_pressed = true;
    m_pressPosition = event.position().toPoint();
    return Step::None;
}

QList<ADraggableSlideItem::Step> ADraggableSlideItem::MoveEvent(const QMouseEvent& event)
{
    QList<Step> steps;
    // Tested before the flag is set below, so the move that starts a drag does not also report
    // Dragging.
    if (m_dragging)
        steps.append(Step::Dragging);
    const int distance = (event.position().toPoint() - m_pressPosition).manhattanLength();
    if (m_pressed && distance > QApplication::startDragDistance()) {
        m_pressed = false;
        m_dragging = true;
        steps.append(Step::BeginDragging);
    }
    return steps;
}

ADraggableSlideItem::Step ADraggableSlideItem::ReleaseEvent(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return Step::None;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        return Step::EndDragging;
    }
    return Step::Click;
}

ADraggableSlideItem::Step ADraggableSlideItem::LeaveEvent()
{
    if (!m_dragging)
        return Step::None;
    m_dragging = false;
    return Step::EndDragging;
}
