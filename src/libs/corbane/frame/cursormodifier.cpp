/*
 * Turns mouse positions in the band around a window into resize edges, a matching cursor and a
 * drag. The exclude rectangle decides which edges a point touches. A left press stores those
 * edges, and later moves reshape the target until a release clears them. Where the program cannot
 * place windows itself, the press hands the resize to the window system and stores nothing.
 */
#include "corbane/frame/cursormodifier.h"

#include "platform/widgets/captiondrag.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

constexpr int kGripReach = 10;

struct EdgeCursor
{
    Qt::Edges edges;
    Qt::CursorShape shape;
};

// edgesAt yields at most one horizontal and one vertical edge, so these eight entries cover its
// non-empty results.
constexpr EdgeCursor kEdgeCursors[] = {
    {Qt::LeftEdge, Qt::SizeHorCursor},
    {Qt::RightEdge, Qt::SizeHorCursor},
    {Qt::TopEdge, Qt::SizeVerCursor},
    {Qt::BottomEdge, Qt::SizeVerCursor},
    {Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
    {Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
    {Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
    {Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
};

} // namespace

CCursorModifier::CCursorModifier(QWidget* target, bool gripCorner)
    : QWidget(target)
    , m_target(target)
    , m_gripCorner(gripCorner)
{
    // Without tracking, moves arrive only while a button is held, and hovering would not change
    // the cursor.
    setMouseTracking(true);
}

void CCursorModifier::setExcludeRect(QRect r)
{
    m_excludeRect = r;
}

void CCursorModifier::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
        return;

    const Qt::Edges edges = edgesAt(event->position().toPoint());
    if (platform::canPlaceWindows())
        m_dragEdges = edges;
    else if (edges)
        m_target->windowHandle()->startSystemResize(edges);
}

void CCursorModifier::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_dragEdges = {};
}

void CCursorModifier::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragEdges) {
        showCursorFor(edgesAt(event->position().toPoint()));
        return;
    }
    // The event's own position may refer to where the window was before the last step.
    dragEdgesTo(event->globalPosition().toPoint() - m_target->pos());
}

Qt::Edges CCursorModifier::edgesAt(QPoint point) const
{
    // The corner begins kGripReach pixels inside the rectangle: with right 299 and bottom 199,
    // (289, 189) hits and (288, 189) does not. It is tested first because the checks below find no
    // edge inside the rectangle.
    if (m_gripCorner && m_excludeRect.right() - point.x() <= kGripReach
        && m_excludeRect.bottom() - point.y() <= kGripReach) {
        return Qt::BottomEdge | Qt::RightEdge;
    }

    Qt::Edges edges;
    if (point.y() < m_excludeRect.top())
        edges |= Qt::TopEdge;
    else if (point.y() > m_excludeRect.bottom())
        edges |= Qt::BottomEdge;
    if (point.x() < m_excludeRect.left())
        edges |= Qt::LeftEdge;
    else if (point.x() > m_excludeRect.right())
        edges |= Qt::RightEdge;
    return edges;
}

void CCursorModifier::showCursorFor(Qt::Edges edges)
{
    for (const EdgeCursor& entry : kEdgeCursors) {
        if (entry.edges == edges) {
            setCursor(entry.shape);
            return;
        }
    }
    unsetCursor();
}

void CCursorModifier::dragEdgesTo(QPoint point)
{
    // This starts at (0, 0), so a new left or top is also the distance to move. Dragging the left
    // edge of a 300 pixel wide window to x = -5 gives width 305 and shift -5.
    QRect wanted = m_target->rect();
    if (m_dragEdges.testFlag(Qt::TopEdge))
        wanted.setTop(point.y());
    if (m_dragEdges.testFlag(Qt::BottomEdge))
        wanted.setBottom(point.y());
    if (m_dragEdges.testFlag(Qt::LeftEdge))
        wanted.setLeft(point.x());
    if (m_dragEdges.testFlag(Qt::RightEdge))
        wanted.setRight(point.x());

    // An edge that is pushed past the minimum size must not push the window along.
    const QPoint shift(wanted.width() > m_target->minimumWidth() ? wanted.left() : 0,
                       wanted.height() > m_target->minimumHeight() ? wanted.top() : 0);
    if (!shift.isNull())
        m_target->move(m_target->pos() + shift);
    // Dragging past the opposite edge can make a side zero or negative, hence the floor of one
    // pixel.
    m_target->resize(wanted.size().expandedTo(QSize(1, 1)));
}
