/*
 * Holds the slide's picture as a pixmap or an SVG renderer and stretches it over the widget when
 * painting. SetImage drops the old picture, then tries the bitmap and, failing that, the SVG.
 * GetImageSize gives the natural size to which the slide fits the frame.
 */
#include "tessaly/slides/slideimageitem.h"

#include "tessaly/model/mms/attachmentfile_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

CSlideImageItem::CSlideImageItem(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

CSlideImageItem::~CSlideImageItem() = default;

void CSlideImageItem::SetImage(CAttachmentFile_Image* image)
{
    ClearImage();
    if (!image)
        return;

    QPixmap* pixmap = nullptr;
    if (image->GetPixmap(pixmap) == 0 && pixmap) {
        // The item takes ownership and deletes the object at the next ClearImage.
        m_pixmap.reset(pixmap);
    } else {
        QSvgRenderer* renderer = nullptr;
        if (image->GetSvg(renderer) == 0 && renderer) {
            m_svg.reset(renderer);
            // An animated drawing asks for its next frame through this signal.
            connect(m_svg.get(), &QSvgRenderer::repaintNeeded, this,
                    qOverload<>(&QWidget::repaint));
        }
    }
    updateGeometry();
}

void CSlideImageItem::ClearImage()
{
    m_pixmap.reset();
    m_svg.reset();
}

QSize CSlideImageItem::GetImageSize() const
{
    if (m_pixmap)
        return m_pixmap->size();
    if (m_svg && m_svg->isValid())
        return m_svg->defaultSize();
    // Keeps GetAspectRatio from dividing by zero without a picture.
    return {1, 1};
}

float CSlideImageItem::GetAspectRatio() const
{
    const QSize size = GetImageSize();
    return float(size.width()) / float(size.height());
}

bool CSlideImageItem::event(QEvent* event)
{
    if (FollowDragGesture(this, event))
        return true;
    // Leave events get here too, since FollowDragGesture returns false for them.
    return QWidget::event(event);
}

void CSlideImageItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_pixmap)
        painter.drawPixmap(rect(), *m_pixmap);
    else if (m_svg)
        m_svg->render(&painter, rect());
    event->accept();
}
