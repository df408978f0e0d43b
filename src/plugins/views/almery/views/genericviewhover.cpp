// Tool tips, hover and focus: the handles of an entry box arm a move or a stretch as the pointer
// passes over them.

#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/genericview.h"
#include "almery/views/graphicview.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

// Decides what the pointer would do to the entry beneath it and prepares that gesture before a
// button is pressed. Events reach it directly or through the filter on a viewport, whose positions
// are first mapped to this widget. The border test picks the cursor and notes which edges were
// hit, and the hover step turns that into an armed move or an armed stretch with the entry
// remembered. Tool tips take a separate path and leave this state alone.
bool CGenericView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return handleToolTip(static_cast<QHelpEvent*>(event));
    case QEvent::HoverMove:
        // While a gesture runs, a hover could replace the pressed entry or reset its flags, so it
        // is skipped.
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

// Returns false for hover events so that the viewport still handles them. Tool tip events end
// here, since handleToolTip() reports them as handled even when it shows nothing.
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
        // An entry shows its own text, while a cell of kind 1 lists the entries of its day, one to
        // a line.
        text = entry->entry().toolTipText();
    } else if (auto* cell = dynamic_cast<CCellItem*>(item); cell && cell->kind() == 1 && m_model) {
        QList<CDefaultCalendarItem> entries;
        m_model->getEventListForDay(cell->getDateTime(), &entries, -1);
        for (const CDefaultCalendarItem& day : entries)
            text += day.toolTipText() + u'\n';
        text.chop(1);
    }
    if (!text.isEmpty()) {
        QGraphicsView* view = item->scene()->views().value(0);
        const QRect tip =
            view ? view->mapFromScene(item->mapToScene(item->rect())).boundingRect() : QRect();
        // The rectangle is in this widget's coordinates, and Qt hides the tip once the pointer
        // leaves it.
        QToolTip::showText(event->globalPos(), text, this,
                           view ? QRect(view->viewport()->mapTo(this, tip.topLeft()), tip.size())
                                : QRect());
    }
    return true;
}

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
            // A birthday or reminder can get here as well; those two categories are refused a
            // stretch but not a move.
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
    // Inside the box no handle applies. With both flags off, a press there can start a drag of the
    // selected entries instead.
    m_resizeArmed = m_moveArmed = false;
    setCursor(Qt::ArrowCursor);
    m_pressedEntry.clear();
}

bool CGenericView::testEntryHandles(QPoint position, CEventItem* item)
{
    QGraphicsView* view = item->scene()->views().value(0);
    if (!view)
        return false;
    // The position passes from this widget to the viewport, then to the scene and last to the
    // item, because the border test works in the item's own coordinates.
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
    // The top and the leading side mean a move and are tested first, so a corner that touches one
    // of them moves the entry instead of stretching it.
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
    // Both flags can be set at a corner, and the ghost then follows the pointer in width and
    // height.
    m_onSideEdge = hit.onLeftOrRight;
    m_onBottomEdge = hit.onTopOrBottom;
    return true;
}
