/*
 * Draws a vertical scroll bar from skin pieces, or plainly without them, and reports its position
 * to another window. SetRange, SetPage and resizing recompute the thumb's height, while clicks and
 * drags go through SetPosition, which clamps the value, places the thumb and sends the notice. The
 * thumb state chooses the pieces to draw and follows the mouse handlers.
 */
#include "installer/controls/scrollbar.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/skinimage.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace installer {
namespace {

constexpr int kTrack = 759;
/// Top, middle, bottom and grip per thumb state: normal, pressed, hot.
constexpr int kThumbPieces[3][4] = {
    {785, 779, 776, 782}, {783, 777, 774, 780}, {784, 778, 775, 781}};
constexpr int kLargestDrag = 60000;

int piece(int state, int part)
{
    return kThumbPieces[state][part];
}

} // namespace

CInstallerScrollBar::CInstallerScrollBar(CWindowBase* parent, CWindowBase* notify,
                                         const QRect& rect, int controlId)
    : CWindowBase(parent)
    , m_notify(notify)
{
    SetControlId(controlId);
    setGeometry(rect);
    setMouseTracking(true);
    CreateAccessible(0, QAccessible::ScrollBar);
    ComputeGeometry();
    show();
}

void CInstallerScrollBar::SetRange(int minimum, int maximum)
{
    // An empty or reversed range becomes one step long, so that the clamp in SetPosition gets
    // ordered limits.
    if (minimum >= maximum)
        maximum = minimum + 1;
    m_minimum = minimum;
    m_maximum = maximum;
    m_range = unsigned(std::abs(minimum)) + unsigned(std::abs(maximum));
    ComputeGeometry();
    // Brings the old position into the new limits and also places the thumb and notifies the
    // receiver.
    SetPosition(m_position, kScrollThumbPosition);
}

void CInstallerScrollBar::SetPage(int page)
{
    m_page = page;
    SetRange(m_minimum, m_maximum);
}

// Notifies even when the clamped position is the same as before, so receivers have to compare for
// themselves.
void CInstallerScrollBar::SetPosition(int position, int code)
{
    m_position = std::clamp(position, m_minimum, m_maximum);
    PlaceThumb();
    update();
    Notify(code);
}

void CInstallerScrollBar::Notify(int code)
{
    if (!m_notify)
        return;
    // Queued, so the receiver runs from the event loop and not inside the caller, and sees the
    // position as it was when the notice was sent. Qt drops the call if the receiver is destroyed
    // first.
    QMetaObject::invokeMethod(
        m_notify,
        [notify = m_notify, code, position = m_position] { notify->OnVScroll(code, position); },
        Qt::QueuedConnection);
}

void CInstallerScrollBar::ComputeGeometry()
{
    m_thumbHeight = height();
    const int top = SkinImage(piece(0, 0)).height();
    const int bottom = SkinImage(piece(0, 2)).height();
    const int grip = SkinImage(piece(0, 3)).height();
    // Avoids a division by zero; the thumb then keeps the full height set above.
    if (m_page + int(m_range) <= 0)
        return;
    // The thumb's share of the track is the page's share of the page and range together: page 100,
    // range 300 and height 800 give 800 * 100 / 400 = 200.
    const double ratio = double(m_page) / double(m_page + int(m_range));
    m_thumbHeight = int(ratio * height());
    // Without the skin's pieces the thumb is no shorter than it is wide.
    const int pieces = top + bottom + grip;
    const int smallest = pieces > 0 ? pieces : width();
    if (m_thumbHeight < smallest || m_thumbHeight > height())
        m_thumbHeight = smallest;
    PlaceThumb();
}

void CInstallerScrollBar::PlaceThumb()
{
    // Spreads the range over the track that the thumb leaves free. With that thumb of 200,
    // position 150 gives 150 * 600 / 300 = 300. The 64-bit product keeps large ranges from
    // overflowing.
    m_thumbY = m_range == 0 ? 0
                            : int(std::int64_t(m_position - m_minimum) * (height() - m_thumbHeight)
                                  / std::int64_t(m_range));
}

QImage CInstallerScrollBar::ComposeThumb(int state) const
{
    const QImage top = SkinImage(piece(state, 0));
    const QImage middle = SkinImage(piece(state, 1));
    const QImage bottom = SkinImage(piece(state, 2));
    const QImage grip = SkinImage(piece(state, 3));
    // One missing piece gives an empty image, and paintEvent then draws a plain thumb instead.
    if (top.isNull() || middle.isNull() || bottom.isNull() || grip.isNull())
        return {};
    QImage thumb(width(), m_thumbHeight, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    QPainter painter(&thumb);
    painter.drawImage(QRect(0, 0, width(), top.height()), top);
    painter.drawImage(QRect(0, m_thumbHeight - bottom.height(), width(), bottom.height()), bottom);
    // The middle is stretched over the gap between the ends, but only if the pieces leave room for
    // it. The grip comes last so that it lies on top.
    if (top.height() + bottom.height() + grip.height() < m_thumbHeight)
        painter.drawImage(
            QRect(0, top.height(), width(), m_thumbHeight - top.height() - bottom.height()),
            middle);
    painter.drawImage((width() - grip.width()) / 2, (m_thumbHeight - grip.height()) / 2, grip);
    return thumb;
}

void CInstallerScrollBar::resizeEvent(QResizeEvent* event)
{
    CWindowBase::resizeEvent(event);
    ComputeGeometry();
}

void CInstallerScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage track = SkinImage(kTrack);
    if (track.isNull())
        painter.fillRect(rect(), palette().mid());
    else
        painter.drawImage(rect(), track);
    const QImage thumb = ComposeThumb(m_thumbState);
    if (thumb.isNull()) {
        painter.fillRect(ThumbRect(), palette().button());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(ThumbRect().adjusted(0, 0, -1, -1));
    } else {
        painter.drawImage(0, m_thumbY, thumb);
    }
}

void CInstallerScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int y = int(event->position().y());
    if (!ThumbRect().contains(0, y) || m_dragging) {
        // A click off the thumb moves by one page towards the pointer and starts no drag.
        SetPosition(y > m_thumbY ? m_position + m_page : m_position - m_page, kScrollThumbPosition);
        return;
    }
    grabMouse();
    m_dragging = true;
    m_thumbState = 1;
    Notify(kScrollThumbTrack);
    update();
}

void CInstallerScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    const int y = int(event->position().y());
    if (m_dragging) {
        // The pointer is already at the thumb's centre, so there is nothing to move or report.
        if (y == m_thumbY + m_thumbHeight / 2)
            return;
        int drag = y - m_thumbHeight / 2;
        if (y < m_thumbHeight / 2 || drag > kLargestDrag)
            drag = 0;
        const int free = height() - m_thumbHeight;
        int position;
        // A thumb as tall as the track leaves nothing to divide by.
        if (free < 1) {
            position = drag * int(m_range) + m_minimum;
        } else {
            drag = std::min(drag, free);
            // The inverse of PlaceThumb: 300 pixels of 600 free in a range of 300 give 150 above
            // the minimum.
            position = int(std::int64_t(drag) * m_range / free) + m_minimum;
        }
        SetPosition(position, m_dragCode);
        return;
    }
    const int hot = ThumbRect().contains(0, y) ? 2 : 0;
    if (hot != m_thumbState) {
        m_thumbState = hot;
        update();
    }
}

void CInstallerScrollBar::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    m_thumbState = 0;
    m_dragging = false;
    releaseMouse();
    // Reports the end of the drag, so a receiver that acts only on kScrollThumbPosition still gets
    // the final position.
    Notify(kScrollThumbPosition);
    update();
}

void CInstallerScrollBar::leaveEvent(QEvent* event)
{
    CWindowBase::leaveEvent(event);
    // During a drag the pointer may leave the bar, and the thumb has to stay pressed until the
    // button is released.
    if (!m_dragging && m_thumbState != 0) {
        m_thumbState = 0;
        update();
    }
}

} // namespace installer
