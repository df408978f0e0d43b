#include "flickwell/widgets/windowborder.h"

#include <QMouseEvent>

namespace flickwell {
namespace {

constexpr int kThickness = 3;

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (!(edges & (Qt::TopEdge | Qt::BottomEdge)))
        return Qt::SizeHorCursor;
    if (!(edges & (Qt::LeftEdge | Qt::RightEdge)))
        return Qt::SizeVerCursor;
    const bool falling = edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

} // namespace

CWindowBorder::CWindowBorder(QWidget* window, Qt::Edge side, int cornerSize)
    : QWidget(window)
    , m_side(side)
    , m_cornerSize(cornerSize)
{
    setMouseTracking(true);
    followParent();
}

void CWindowBorder::followParent()
{
    const QSize whole = parentWidget()->size();
    if (isUpright())
        setGeometry(m_side == Qt::RightEdge ? whole.width() - kThickness : 0, 0, kThickness,
                    whole.height());
    else
        setGeometry(0, m_side == Qt::BottomEdge ? whole.height() - kThickness : 0, whole.width(),
                    kThickness);
}

Qt::Edges CWindowBorder::hitTest(QPoint position) const
{
    const int along = isUpright() ? position.y() : position.x();
    const int length = isUpright() ? height() : width();
    if (along < m_cornerSize)
        return m_side | (isUpright() ? Qt::TopEdge : Qt::LeftEdge);
    if (along > length - m_cornerSize)
        return m_side | (isUpright() ? Qt::BottomEdge : Qt::RightEdge);
    return m_side;
}

void CWindowBorder::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_activeEdges = hitTest(event->pos());
    m_pressPosition = event->globalPosition().toPoint();
    m_pressGeometry = parentWidget()->geometry();
}

void CWindowBorder::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        resizeWindow(event->globalPosition().toPoint() - m_pressPosition);
    else
        setCursor(cursorFor(hitTest(event->pos())));
}

QSize CWindowBorder::boundedSize(QPoint travel) const
{
    const auto sign = [this](Qt::Edge growing, Qt::Edge shrinking) {
        return int(m_activeEdges.testFlag(growing)) - int(m_activeEdges.testFlag(shrinking));
    };
    const QSize growth(travel.x() * sign(Qt::RightEdge, Qt::LeftEdge),
                       travel.y() * sign(Qt::BottomEdge, Qt::TopEdge));
    return (m_pressGeometry.size() + growth)
        .expandedTo(parentWidget()->minimumSize())
        .boundedTo(parentWidget()->maximumSize());
}

void CWindowBorder::resizeWindow(QPoint travel)
{
    QRect area(m_pressGeometry.topLeft(), boundedSize(travel));
    if (m_activeEdges & Qt::LeftEdge)
        area.moveRight(m_pressGeometry.right());
    if (m_activeEdges & Qt::TopEdge)
        area.moveBottom(m_pressGeometry.bottom());
    parentWidget()->setGeometry(area);
}

} // namespace flickwell
