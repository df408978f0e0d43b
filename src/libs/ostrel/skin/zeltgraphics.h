#pragma once

#include "platform/export.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace ostrel {

class CZeltBitmap;

/// Draws skin pictures with a painter, blending each mask over what the painter's device shows.
/// It paints only on an image or within a paint event.
class KAVREL_EXPORT CZeltGraphics
{
public:
    explicit CZeltGraphics(QPainter& painter)
        : m_painter(&painter)
    {}
    virtual ~CZeltGraphics() = default;

    QPainter& painter() const { return *m_painter; }

    /// Mirrors what the painter draws next across an area `width` pixels wide, as a client's
    /// drawing is mirrored in a right-to-left layout.
    static void MirrorDrawing(QPainter& painter, int width);
    /// Whether the painter's drawing comes out mirrored.
    static bool IsMirrored(const QPainter& painter);
    /// Draws text that stays readable where the drawing is mirrored: it stands in the mirrored
    /// place of its rectangle, aligned to the mirrored side, and runs right to left. Elsewhere
    /// it is the painter's own drawText.
    static void DrawUprightText(QPainter& painter, const QRect& rectangle, int flags,
                                const QString& text);

    void DrawImage(const CZeltBitmap* bitmap, int x, int y);
    void DrawImage(const CZeltBitmap* bitmap, int x, int y, int width, int height);
    void DrawImage(const CZeltBitmap* bitmap, const QRect& destination);
    void DrawImage(const CZeltBitmap* bitmap, const QRect& destination, const QRect& source);
    void DrawImage(const CZeltBitmap* bitmap, const QRect& destination, int x, int y, int width,
                   int height);
    /// Draws a piece of a control's own outline. Where the drawing is mirrored, the piece is
    /// mirrored with it, so that the control shows as its left-to-right self reflected; the
    /// other drawing operations show a picture as it was loaded.
    void DrawOutlineImage(const CZeltBitmap* bitmap, const QRect& destination);
    void DrawOutlineImage(const CZeltBitmap* bitmap, const QRect& destination, const QRect& source);

protected:
    static QImage CopyBitmapPart(const QImage& bitmap, const QRect& source, int width, int height);
    /// What the painter's device now shows under the area, when it is an image.
    QImage backgroundUnder(const QRect& area) const;

private:
    void drawPicture(const CZeltBitmap* bitmap, const QRect& destination, const QRect& source,
                     bool reflected);
    void drawAsLoaded(const QPoint& topLeft, const QImage& picture);

    QPainter* m_painter;
};

} // namespace ostrel
