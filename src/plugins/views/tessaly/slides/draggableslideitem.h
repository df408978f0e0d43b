#pragma once

#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>

/// The drag gesture that the media items of a slide share. The items start no drag of their own:
/// the owner of the slides follows the gesture through the item's BeginDragging, Dragging and
/// EndDragging signals and moves the attachment itself.
class ADraggableSlideItem
{
public:
    /// What a mouse event turned the gesture into.
    enum class Step { None, Dragging, BeginDragging, EndDragging, Click };

    virtual ~ADraggableSlideItem() = default;

    /// The attachment kind that the item shows: 0 image, 1 music, 2 video.
    virtual int GetItemType() const = 0;

    bool IsDragging() const { return m_dragging; }
    /// The slides panel clears this when it cancels a drag.
    void SetDragging(bool dragging) { m_dragging = dragging; }

    // The steps of the gesture; FollowDragGesture calls them.
    Step PressEvent(const QMouseEvent& event);
    /// A move while dragging reports Dragging; a move that passes the start distance reports
    /// BeginDragging. Returns both in that order.
    QList<Step> MoveEvent(const QMouseEvent& event);
    Step ReleaseEvent(const QMouseEvent& event);
    Step LeaveEvent();

private:
    bool m_dragging = false;
    bool m_pressed = false;
    QPoint m_pressPosition;
};

/// Runs the gesture for a mouse or leave event of `item` and emits the item's signals; true when
/// the event was one of the gesture's. Only an item with a Clicked() signal reports clicks.
template<typename Item>
bool FollowDragGesture(Item* item, QEvent* event)
{
    QList<ADraggableSlideItem::Step> steps;
    bool mouseEvent = true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        steps.append(item->PressEvent(*static_cast<QMouseEvent*>(event)));
        break;
    case QEvent::MouseMove:
        steps = item->MoveEvent(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        steps.append(item->ReleaseEvent(*static_cast<QMouseEvent*>(event)));
        break;
    case QEvent::Leave:
        steps.append(item->LeaveEvent());
        mouseEvent = false;
        break;
    default:
        return false;
    }
    for (const ADraggableSlideItem::Step step : steps) {
        switch (step) {
        case ADraggableSlideItem::Step::Dragging:
            emit item->Dragging();
            break;
        case ADraggableSlideItem::Step::BeginDragging:
            emit item->BeginDragging(item);
            break;
        case ADraggableSlideItem::Step::EndDragging:
            emit item->EndDragging();
            break;
        case ADraggableSlideItem::Step::Click:
            if constexpr (requires { item->Clicked(); })
                emit item->Clicked();
            break;
        case ADraggableSlideItem::Step::None:
            break;
        }
    }
    if (mouseEvent)
        event->accept();
    return mouseEvent;
}

#define ADraggableSlideItem_iid "com.Kavrel.Tessaly.ADraggableSlideItem"
Q_DECLARE_INTERFACE(ADraggableSlideItem, ADraggableSlideItem_iid)
