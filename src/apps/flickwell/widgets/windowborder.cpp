/*
 * Turns mouse drags on a thin strip into a new geometry for the parent window. A left press stores
 * the edges under the pointer, the global position and the window's geometry. Moves with the
 * button held compute the size afresh from these stored values, limit it and set it on the parent.
 * hitTest() serves both the press and the cursor shape.
 */
#include "flickwell/widgets/windowborder.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

namespace flickwell {
namespace {

constexpr int kThickness = 3;

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (!(edges & (Qt::TopEdge | Qt::BottomEdge)))
        return Qt::SizeHorCursor;
    if (!(edges & (Qt::LeftEdge | Qt::RightEdge)))
        return Qt::SizeVerCursor;
    // Equal flags mean the top left corner (both set) or the bottom right one (neither set), which
    // share a diagonal.
    const bool falling = edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

} // namespace

CWindowBorder::CWindowBorder(QWidget* window, const QColor& colour, Qt::Edge side, bool tracking,
                             int cornerSize)
    : QWidget(window)
    , m_colour(colour)
    , m_side(side)
    , m_tracking(tracking)
    , m_cornerSize(cornerSize)
{
    setMouseTracking(tracking);
    if (isUpright())
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followParent();
}

QSize CWindowBorder::sizeHint() const
{
    return {1, 1};
}

// Reads the parent's size once, so the call has to be repeated after the window's size changes.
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
    // With a length of 200 and corners of 10, positions 0 to 9 and 191 to 199 are corners, and 190
    // is not. Where the corners overlap on a short strip, the near end wins, as it is tested
    // first.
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
    // Qt sends moves with a button held even when mouse tracking is off, so the flag is tested
    // here too.
    if (!m_tracking)
        return;
    if (event->buttons() & Qt::LeftButton)
        resizeWindow(event->globalPosition().toPoint() - m_pressPosition);
    else
        setCursor(cursorFor(hitTest(event->pos())));
}

void CWindowBorder::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), m_colour);
}

QSize CWindowBorder::boundedSize(QPoint travel) const
{
    const QWidget* window = parentWidget();
    const QLayout* layout = window->layout();
    const auto sign = [this](Qt::Edge growing, Qt::Edge shrinking) {
        // 1 when the growing edge is dragged, -1 for the shrinking one and 0 for neither: a left
        // edge pulled by -20 widens the window by 20.
        return int(m_activeEdges.testFlag(growing)) - int(m_activeEdges.testFlag(shrinking));
    };
    const QSize growth(travel.x() * sign(Qt::RightEdge, Qt::LeftEdge),
                       travel.y() * sign(Qt::BottomEdge, Qt::TopEdge));
    // The window's own limits hold as well, so that the edge opposite a drag stays in place.
    QSize size = (m_pressGeometry.size() + growth)
                     .expandedTo(window->minimumSize())
                     .boundedTo(window->maximumSize());
    if (layout)
        size = size.expandedTo(layout->minimumSize()).boundedTo(layout->maximumSize());
    return size;
}

void CWindowBorder::resizeWindow(QPoint travel)
{
    QRect area(m_pressGeometry.topLeft(), boundedSize(travel));
    // Keeps the right edge in place: with x 100 and width 300, right() is 399, and a new width of
    // 320 puts the left edge at 80.
    if (m_activeEdges & Qt::LeftEdge)
        area.moveRight(m_pressGeometry.right());
    if (m_activeEdges & Qt::TopEdge)
        area.moveBottom(m_pressGeometry.bottom());
    parentWidget()->setGeometry(area);
}

} // namespace flickwell
