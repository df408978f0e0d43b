/*
 * Paints skin pictures and text so that they come out the right way round under a mirrored
 * painter. Every picture method leads to drawPicture, which cuts and scales the colours and the
 * mask, blends them over the background read from the device, and passes the result to
 * drawAsLoaded. Blending is done in the device's orientation; drawAsLoaded then flips the result
 * so that the mirrored painter's own flip cancels out. Painting order matters, since a masked
 * picture takes in what is already on the image.
 */
#include "ostrel/skin/zeltgraphics.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/zeltbitmap.h"

#include <QStyle>

namespace ostrel {

// A point x lands at width - x: at width 200, 10 goes to 190. The translation has to be called
// first, because the painter applies the later scale to the coordinates before it.
void CZeltGraphics::MirrorDrawing(QPainter& painter, int width)
{
    painter.translate(width, 0);
    painter.scale(-1, 1);
}

bool CZeltGraphics::IsMirrored(const QPainter& painter)
{
    // m11 is the horizontal scale, which MirrorDrawing turns negative; a second call turns it
    // positive again.
    return painter.transform().m11() < 0;
}

void CZeltGraphics::DrawUprightText(QPainter& painter, const QRect& rectangle, int flags,
                                    const QString& text)
{
    if (!IsMirrored(painter)) {
        painter.drawText(rectangle, flags, text);
        return;
    }
    // Reflecting the text within its own rectangle undoes the painter's mirroring there.
    const qreal centre = rectangle.left() + rectangle.width() / 2.0;
    // For a rectangle at 10, 40 wide, the centre is 30 and x = 10 becomes 50. A painter mirrored
    // across 200 then puts it at 150, the left edge of the mirrored rectangle, so the text reads
    // forwards.
    const QTransform reflection = QTransform::fromTranslate(-centre, 0)
                                  * QTransform::fromScale(-1, 1)
                                  * QTransform::fromTranslate(centre, 0);
    painter.save();
    // In Qt the left factor applies first, so the reflection works in the painter's logical
    // coordinates, where the rectangle is given.
    painter.setTransform(reflection * painter.transform());
    painter.setLayoutDirection(Qt::RightToLeft);
    // visualAlignment swaps left and right and marks the result absolute, which stops drawText
    // from swapping them back.
    const int alignment = QStyle::visualAlignment(Qt::RightToLeft, Qt::Alignment(flags));
    painter.drawText(rectangle, (flags & ~int(Qt::AlignHorizontal_Mask)) | alignment, text);
    painter.restore();
}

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
        // The device holds pixels as they are after the transform, so the area is mapped to find
        // them. A device other than a QImage leaves the background black.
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
    drawPicture(bitmap, destination, source, false);
}

void CZeltGraphics::DrawOutlineImage(const CZeltBitmap* bitmap, const QRect& destination)
{
    if (bitmap)
        DrawOutlineImage(bitmap, destination, QRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()));
}

void CZeltGraphics::DrawOutlineImage(const CZeltBitmap* bitmap, const QRect& destination,
                                     const QRect& source)
{
    drawPicture(bitmap, destination, source, IsMirrored(*m_painter));
}

void CZeltGraphics::drawPicture(const CZeltBitmap* bitmap, const QRect& destination,
                                const QRect& source, bool reflected)
{
    if (!bitmap || bitmap->GetPrimary().isNull() || bitmap->GetWidth() == 0
        || bitmap->GetHeight() == 0 || destination.isEmpty())
        return;
    const int width = destination.width();
    const int height = destination.height();
    auto part = [&](const QImage& picture) {
        const QImage cut = CopyBitmapPart(picture, source, width, height);
        // An outline piece is flipped here and again in drawAsLoaded, so the painter's mirroring
        // is what shows; a picture flipped only there shows as loaded.
        return reflected ? cut.mirrored(true, false) : cut;
    };
    const QImage colour = part(bitmap->GetPrimary());
    if (bitmap->GetMask().isNull()) {
        drawAsLoaded(destination.topLeft(), colour);
        return;
    }
    // The mask weighs what lies below against the picture, as the whole library blends.
    const QImage mask = part(bitmap->GetMask());
    // Mask, background and colours all have the destination's size and the BGR888 format here, so
    // they match pixel for pixel.
    drawAsLoaded(destination.topLeft(),
                 CZeltLib::BlendBitmap(mask, backgroundUnder(destination), colour));
}

void CZeltGraphics::drawAsLoaded(const QPoint& topLeft, const QImage& picture)
{
    // A picture is mirrored as it loads when it should be, so mirrored drawing keeps it as it is.
    if (IsMirrored(*m_painter))
        m_painter->drawImage(topLeft, picture.mirrored(true, false));
    else
        m_painter->drawImage(topLeft, picture);
}

} // namespace ostrel
