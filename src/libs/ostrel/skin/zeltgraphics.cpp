#include "ostrel/skin/zeltgraphics.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/zeltbitmap.h"

namespace ostrel {

QImage CZeltGraphics::CopyBitmapPart(const QImage& bitmap, const QRect& source, int width,
                                     int height)
{
    const QImage part = bitmap.copy(source);
    if (part.size() == QSize(width, height))
        return part.convertToFormat(QImage::Format_BGR888);
    return part.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_BGR888);
}

QImage CZeltGraphics::backgroundUnder(const QRect& area) const
{
    QImage background(area.size(), QImage::Format_BGR888);
    background.fill(Qt::black);
    auto* device = dynamic_cast<QImage*>(m_painter->device());
    if (device) {
        const QRect mapped = m_painter->transform().mapRect(area);
        QPainter(&background).drawImage(QPoint(0, 0), *device, mapped);
    }
    return background;
}

void CZeltGraphics::DrawImage(const CZeltBitmap* bitmap, int x, int y)
{
    if (bitmap)
        DrawImage(bitmap, QRect(x, y, bitmap->GetWidth(), bitmap->GetHeight()),
                  QRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()));
}

void CZeltGraphics::DrawImage(const CZeltBitmap* bitmap, int x, int y, int width, int height)
{
    DrawImage(bitmap, QRect(x, y, width, height));
}

void CZeltGraphics::DrawImage(const CZeltBitmap* bitmap, const QRect& destination)
{
    if (bitmap)
        DrawImage(bitmap, destination, QRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()));
}

void CZeltGraphics::DrawImage(const CZeltBitmap* bitmap, const QRect& destination, int x, int y,
                              int width, int height)
{
    DrawImage(bitmap, destination, QRect(x, y, width, height));
}

void CZeltGraphics::DrawImage(const CZeltBitmap* bitmap, const QRect& destination,
                              const QRect& source)
{
    if (!bitmap || bitmap->GetPrimary().isNull() || bitmap->GetWidth() == 0
        || bitmap->GetHeight() == 0 || destination.isEmpty())
        return;
    const int width = destination.width();
    const int height = destination.height();
    const QImage colour = CopyBitmapPart(bitmap->GetPrimary(), source, width, height);
    if (bitmap->GetMask().isNull()) {
        m_painter->drawImage(destination.topLeft(), colour);
        return;
    }
    // The mask weighs what lies below against the picture, as the whole library blends.
    const QImage mask = CopyBitmapPart(bitmap->GetMask(), source, width, height);
    const QImage blended = CZeltLib::BlendBitmap(mask, backgroundUnder(destination), colour);
    m_painter->drawImage(destination.topLeft(), blended);
}

} // namespace ostrel
