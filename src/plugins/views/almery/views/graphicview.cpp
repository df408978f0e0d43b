/*
 * Routes the input of one pane: presses and releases run through QGraphicsView and are then
 * ignored, which makes Qt offer them to the parent widget, the owner. Moves and drags are ignored
 * at once and never reach the scene.
 */
#include "almery/views/graphicview.h"

#include "almery/views/genericview.h"

#include <QGraphicsItem>
#include <QKeyEvent>
#include <QMouseEvent>

CGraphicView::CGraphicView(CGenericView* owner)
    : QGraphicsView(owner)
    , m_owner(owner)
{}

void CGraphicView::mousePressEvent(QMouseEvent* event)
{
    // Taken before the base class runs, because its press handling can change the selection. A
    // right click thus leaves the earlier items selected.
    const QList<QGraphicsItem*> selected =
        scene() ? scene()->selectedItems() : QList<QGraphicsItem*>();
    QGraphicsView::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        for (QGraphicsItem* item : selected)
            item->setSelected(true);
    }
    event->ignore();
}

void CGraphicView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    event->ignore();
}

void CGraphicView::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void CGraphicView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->ignore();
}

void CGraphicView::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void CGraphicView::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void CGraphicView::dropEvent(QDropEvent* event)
{
    event->ignore();
}

bool CGraphicView::focusNextPrevChild(bool next)
{
    // On false, Qt passes the Tab key to keyPressEvent(), so the scene gets it and focus stays in
    // the pane.
    if (!m_owner->selectedCells().isEmpty() || !m_owner->selectedEntries().isEmpty())
        return false;
    return QGraphicsView::focusNextPrevChild(next);
}
