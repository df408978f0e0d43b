#include "corbane/printing/previewpage.h"

#include <QPainter>

namespace {

constexpr int kBorder = 5;
constexpr int kShadowRoom = 10;
constexpr QColor kShadowColour(100, 100, 100);

} // namespace

void CPreviewPage::setScale(double scale)
{
    m_scale = scale;
    setFixedSize((m_paperSize + QSize(kShadowRoom, kShadowRoom)) * scale
                 + QSize(2 * kBorder, 2 * kBorder));
    update();
}

void CPreviewPage::setPaperSize(QSize size)
{
    m_paperSize = size;
    setScale(m_scale);
}

void CPreviewPage::setPicture(const QPicture& picture)
{
    m_picture = picture;
    update();
}

void CPreviewPage::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.translate(kBorder, kBorder);

    const int shadowOffset = kShadowRoom - static_cast<int>((1 - m_scale) * kShadowRoom - 2);
    painter.fillRect(rect().adjusted(shadowOffset, shadowOffset, -2 * kBorder, -2 * kBorder),
                     kShadowColour);

    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(), m_paperSize * m_scale));

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(m_scale, m_scale);
    painter.drawPicture(0, 0, m_picture);
}
