#pragma once

#include <QMargins>
#include <QPixmap>
#include <QRegion>

class QPainter;

namespace styles {

/// Cuts `pixmap` at `margins` into nine pieces and fills `target` with them: the corners at their
/// own size, the edges and the centre stretched.
void drawNinePartPixmap(QPainter* painter, const QPixmap& pixmap, const QRect& target,
                        const QMargins& margins);

enum class Centre { Drawn, Skipped };

/// Like `drawNinePartPixmap`, but the edges repeat instead of stretching.
void drawTiledBorderPixmap(QPainter* painter, const QPixmap& pixmap, const QRect& target,
                           const QMargins& margins, Centre centre = Centre::Drawn);

/// Paints `color` over the opaque pixels; the colour's alpha says how strongly.
QPixmap tintPixmap(const QPixmap& pixmap, const QColor& color);
QPixmap mirroredPixmap(const QPixmap& pixmap);
QPixmap rotatedPixmap(const QPixmap& pixmap, int degrees);
/// Without that many columns on either side.
QPixmap croppedPixmap(const QPixmap& pixmap, int left, int right);

/// Draws the pixmap at its own size in the middle of `rect`.
void drawCentred(QPainter* painter, const QPixmap& pixmap, const QRect& rect);
/// Draws the border pixels of `rect` with a plain pen, and leaves the painter as it was.
void drawOutline(QPainter* painter, const QRect& rect, const QColor& color);

/// The shape of a window with slightly rounded corners.
QRegion roundedWindowMask(QSize size);
/// The whole rectangle except its four corner pixels.
QRegion clippedCornersMask(QSize size);

} // namespace styles
