/*
 * Paints one image stretched over a widget and offers each incoming event to the drag handling
 * before QWidget sees it.
 */
#include "tessaly/slides/slidevideoitem.h"

#include <QPaintEvent>
#include <QPainter>

CSlideVideoItem::CSlideVideoItem(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt then skips erasing the background before a paint, so the earlier pixels stay when
    // paintEvent draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSlideVideoItem::~CSlideVideoItem() = default;

void CSlideVideoItem::SetThumbnail(const QImage& image)
{
    m_thumbnail = image;
    // Unlike update() in SetThumbnailVisible, this paints before returning.
    repaint();
}

QSize CSlideVideoItem::GetThumbnailSize() const
{
    return m_thumbnail.isNull() ? QSize(0, 0) : m_thumbnail.size();
}

float CSlideVideoItem::GetAspectRatio() const
{
    const QSize size = GetThumbnailSize();
    return float(size.width()) / float(size.height());
}

bool CSlideVideoItem::event(QEvent* event)
{
    if (FollowDragGesture(this, event))
        return true;
    return QWidget::event(event);
}

void CSlideVideoItem::paintEvent(QPaintEvent* event)
{
    if (m_thumbnailVisible && !m_thumbnail.isNull()) {
        QPainter painter(this);
        painter.drawImage(rect(), m_thumbnail);
    }
    event->accept();
}
