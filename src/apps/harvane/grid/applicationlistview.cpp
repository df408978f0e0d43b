#include "harvane/grid/applicationlistview.h"

#include "harvane/grid/applicationlistmodel.h"

#include <QMouseEvent>

namespace harvane {

namespace {

constexpr int kCellSize = 68;

} // namespace

QellApplicationListView::QellApplicationListView(QWidget* parent)
    : QListView(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setGridSize(QSize(kCellSize, kCellSize));
    setMovement(QListView::Static);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setMouseTracking(true);
}

void QellApplicationListView::setPressFlag(bool pressed)
{
    if (auto* listModel = qobject_cast<QellApplicationListModel*>(model()))
        listModel->pressFlag = pressed;
}

void QellApplicationListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && model()) {
            m_pressedIndex = index;
            setPressFlag(true);
        }
    } else if (event->button() == Qt::RightButton) {
        setPressFlag(false);
    }
    QListView::mousePressEvent(event);
}

void QellApplicationListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        setPressFlag(false);
    QListView::mouseReleaseEvent(event);
}

void QellApplicationListView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace harvane
