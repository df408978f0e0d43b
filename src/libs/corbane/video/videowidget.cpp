/*
 * Carries video frames from the engine's thread to the GUI thread. `present` stores a frame under
 * `m_lock` and queues one repaint at most; painting then takes whichever frame is the latest.
 * Readers copy the frame under the lock and use their copy after releasing it, so the engine does
 * not wait for drawing.
 */
#include "corbane/video/videowidget.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <utility>

namespace corbane {

namespace {

/// Borrows the frame's pixels.
QImage viewOf(const platform::VideoFrame& frame)
{
    // The image is valid only while a frame that holds these pixels is alive, so callers keep
    // theirs in a local.
    if (!frame.pixels)
        return {};
    return {frame.pixels.get(), frame.width, frame.height, frame.bytesPerLine,
            QImage::Format_RGB32};
}

QRect fitted(const platform::VideoFrame& frame, const QRect& area)
{
    // A 400 x 300 frame with a pixel aspect of 2 counts as 800 x 300. In an area of 400 x 400 it
    // becomes 400 x 150, with 125 rows free above and below.
    const double pixelAspect = frame.pixelAspect > 0 ? frame.pixelAspect : 1;
    const QSizeF natural(frame.width * pixelAspect, frame.height);
    const QSize size = natural.scaled(area.size(), Qt::KeepAspectRatio).toSize();
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area);
}

} // namespace

VideoWidget::VideoWidget(QWidget* parent)
    : QWidget(parent)
{}

void VideoWidget::present(const platform::VideoFrame& frame)
{
    platform::VideoFrame previous; // Released after the lock.
    const QMutexLocker locker(&m_lock);
    previous = std::exchange(m_frame, frame);
    // A repaint that is already queued will pick up this frame too.
    if (!std::exchange(m_repaintPending, true))
        QMetaObject::invokeMethod(this, &VideoWidget::repaintForNewFrame, Qt::QueuedConnection);
}

void VideoWidget::clear()
{
    present({});
}

void VideoWidget::repaintForNewFrame()
{
    QMutexLocker locker(&m_lock);
    // Cleared before the update, so that a frame arriving from now on queues a repaint of its own.
    m_repaintPending = false;
    locker.unlock();
    update();
}

platform::VideoFrame VideoWidget::latestFrame() const
{
    const QMutexLocker locker(&m_lock);
    return m_frame;
}

QImage VideoWidget::picture() const
{
    const platform::VideoFrame frame = latestFrame();
    // A deep copy, because the pixels may go with the local frame.
    return viewOf(frame).copy();
}

void VideoWidget::paintEvent(QPaintEvent* /*event*/)
{
    const platform::VideoFrame frame = latestFrame();
    const QImage image = viewOf(frame);
    if (image.isNull())
        return;

    const QRect target = fitted(frame, rect());
    QPainter painter(this);
    for (const QRect& bar : QRegion(rect()) - target)
        painter.fillRect(bar, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

void VideoWidget::cover(QWidget* host)
{
    // The ties to the former host go first; otherwise its later destruction would detach the
    // widget from the new one.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    disconnect(m_hostDestroyed);
    setParent(host);
    if (!host)
        return;

    // A widget announces its end before it deletes its children.
    m_hostDestroyed = connect(host, &QObject::destroyed, this, [this] { cover(nullptr); });
    host->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(host->rect());
    // `setParent` has hidden the widget.
    show();
}

bool VideoWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace corbane
