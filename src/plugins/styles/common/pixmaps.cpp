#include "styles/common/pixmaps.h"

#include "styles/common/savedpainter.h"

#include <array>

namespace styles {
namespace {

/// The piece in `column` and `row` (0 to 2) of a rectangle that is cut at `margins`.
QRect piece(const QRect& rect, const QMargins& margins, int column, int row)
{
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const std::array xs{rect.left(), rect.left() + margins.left(), right - margins.right(), right};
    const std::array ys{rect.top(), rect.top() + margins.top(), bottom - margins.bottom(), bottom};
    return {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
}

/// Calls `draw(target, source, column, row)` for each of the nine pieces that is not empty.
template<typename Draw>
void forEachPiece(const QPixmap& pixmap, const QRect& target, const QMargins& margins, Draw draw)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect to = piece(target, margins, column, row);
            const QRect from = piece(pixmap.rect(), margins, column, row);
            if (!to.isEmpty() && !from.isEmpty())
                draw(to, from, column, row);
        }
    }
}

} // namespace

void drawNinePartPixmap(QPainter* painter, const QPixmap& pixmap, const QRect& target,
                        const QMargins& margins)
{
    if (!painter || pixmap.isNull())
        return;
    const bool wasSmooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    forEachPiece(pixmap, target, margins, [&](const QRect& to, const QRect& from, int, int) {
        painter->drawPixmap(to, pixmap, from);
    });
    painter->setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
}

void drawTiledBorderPixmap(QPainter* painter, const QPixmap& pixmap, const QRect& target,
                           const QMargins& margins, Centre centre)
{
    forEachPiece(pixmap, target, margins,
                 [&](const QRect& to, const QRect& from, int column, int row) {
                     if (column != 1 || row != 1)
                         painter->drawTiledPixmap(to, pixmap.copy(from));
                     else if (centre == Centre::Drawn)
                         painter->drawPixmap(to, pixmap, from);
                 });
}

QPixmap tintPixmap(const QPixmap& pixmap, const QColor& color)
{
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(image.rect(), color);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap mirroredPixmap(const QPixmap& pixmap)
{
    return pixmap.transformed(QTransform::fromScale(-1, 1));
}

QPixmap rotatedPixmap(const QPixmap& pixmap, int degrees)
{
    return pixmap.transformed(QTransform().rotate(degrees));
}

QPixmap croppedPixmap(const QPixmap& pixmap, int left, int right)
{
    return pixmap.copy(pixmap.rect().adjusted(left, 0, -right, 0));
}

void drawCentred(QPainter* painter, const QPixmap& pixmap, const QRect& rect)
{
    painter->drawPixmap(rect.left() + rect.width() / 2 - pixmap.width() / 2,
                        rect.top() + rect.height() / 2 - pixmap.height() / 2, pixmap);
}

void drawOutline(QPainter* painter, const QRect& rect, const QColor& color)
{
    const SavedPainter saved(*painter);
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

QRegion roundedWindowMask(QSize size)
{
    constexpr int kRadius = 3;
    constexpr int kDiameter = 2 * kRadius;
    const QRect rect(QPoint(), size);
    QRegion mask =
        QRegion(rect.adjusted(kRadius, 0, -kRadius, 0)) + rect.adjusted(0, kRadius, 0, -kRadius);
    for (const int x : {0, size.width() - kDiameter}) {
        for (const int y : {0, size.height() - kDiameter})
            mask += QRegion(x, y, kDiameter, kDiameter, QRegion::Ellipse);
    }
    return mask;
}

QRegion clippedCornersMask(QSize size)
{
    const QRect rect(QPoint(), size);
    return QRegion(rect.adjusted(1, 0, -1, 0)) + rect.adjusted(0, 1, 0, -1);
}

} // namespace styles
