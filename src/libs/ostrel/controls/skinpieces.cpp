/*
 * Loads bitmap pieces into slots held by the caller and draws them as tiles or as strips of caps
 * and a middle, next to a few painter helpers for outlines, focus and backgrounds. An empty slot
 * measures 0, so layout code can add up piece sizes without testing for null. Loading without a
 * module depends on the shared CZeltLib::m_hInstRes, which a ThemeResourceScope switches for as
 * long as it lives. Helpers that change a painter's state put it back before they return.
 */
#include "ostrel/controls/skinpieces.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/resourcemanager.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace ostrel {

bool loadPiece(CZeltBitmap*& slot, std::uint32_t id, bool followsLayout, ModuleHandle module)
{
    // The old picture goes back first, whatever happens next, so a reload does not lose it and an
    // id of 0 leaves the slot empty.
    releasePiece(slot);
    if (id == 0)
        return true;
    const auto load = [&](ModuleHandle from) {
        return followsLayout ? CZeltResourceManager::LoadLayoutBitmap(&slot, from, id)
                             : CZeltResourceManager::LoadBitmapW(&slot, from, id, 0);
    };
    // A module that was passed in is the only one tried. Without one, the current resource module
    // comes first and the common one second, unless both are the same and a second try would
    // repeat the first.
    const ModuleHandle from = module ? module : CZeltLib::m_hInstRes;
    if (load(from))
        return true;
    // A program's theme need not carry the library's own pieces: they come from its theme then.
    const ModuleHandle common = module ? nullptr : Ostrel_GetCommonZRG();
    return common && common != from && load(common);
}

void releasePiece(CZeltBitmap*& slot)
{
    if (slot)
        CZeltResourceManager::UnloadBitmap(&slot);
    slot = nullptr;
}

bool pieceMissing(std::uint32_t id, const CZeltBitmap* slot)
{
    return id != 0 && !slot;
}

int pieceWidth(const CZeltBitmap* piece)
{
    return piece ? piece->GetWidth() : 0;
}

int pieceHeight(const CZeltBitmap* piece)
{
    return piece ? piece->GetHeight() : 0;
}

void tilePiece(CZeltGraphics& graphics, const CZeltBitmap* piece, QPoint from, int until, int clip)
{
    const int width = pieceWidth(piece);
    const int height = pieceHeight(piece);
    // Besides skipping a missing piece, this keeps a width of 0 from looping forever below.
    if (width <= 0 || height <= 0)
        return;
    for (int x = from.x(); x < until; x += width) {
        // `until` limits where a copy may start and `clip` where it must end: with width 10, start
        // 0, until 25 and clip 23 the copies begin at 0, 10 and 20, and the last is cut to 3
        // pixels.
        const int cut = std::min(width, clip - x);
        if (cut <= 0)
            break;
        graphics.DrawImage(piece, QRect(x, from.y(), cut, height), QRect(0, 0, cut, height));
    }
}

namespace {

/// A piece's length along the strip and its thickness across it.
int lengthOf(const CZeltBitmap* piece, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? pieceWidth(piece) : pieceHeight(piece);
}

int thicknessOf(const CZeltBitmap* piece, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? pieceHeight(piece) : pieceWidth(piece);
}

/// The area of a piece that starts `from` along the strip and runs `length`.
QRect pieceArea(const QRect& area, Qt::Orientation orientation, int from, int length, int thickness)
{
    if (orientation == Qt::Horizontal)
        return QRect(from, area.top(), length, thickness);
    return QRect(area.left(), from, thickness, length);
}

} // namespace

QRect SkinStrip::between(const QRect& area, Qt::Orientation orientation) const
{
    // QRect's two-point form includes both corners, and right() is left plus width minus 1. An
    // area 100 wide at 0 with caps of 10 and 15 yields 10 to 84, a width of 75; caps longer than
    // the area yield an invalid rectangle.
    if (orientation == Qt::Horizontal)
        return QRect(QPoint(area.left() + pieceWidth(start), area.top()),
                     QPoint(area.right() - pieceWidth(end), area.bottom()));
    return QRect(QPoint(area.left(), area.top() + pieceHeight(start)),
                 QPoint(area.right(), area.bottom() - pieceHeight(end)));
}

void SkinStrip::draw(CZeltGraphics& graphics, const QRect& area, Qt::Orientation orientation,
                     MiddleFill fill, int extra) const
{
    const auto drawPiece = [&](const CZeltBitmap* piece, const QRect& destination,
                               const QRect& source) {
        if (outline)
            graphics.DrawOutlineImage(piece, destination, source);
        else
            graphics.DrawImage(piece, destination, source);
    };
    const auto drawWhole = [&](const CZeltBitmap* piece, const QRect& destination) {
        drawPiece(piece, destination, QRect(0, 0, piece->GetWidth(), piece->GetHeight()));
    };
    const bool across = orientation == Qt::Horizontal;
    const int first = across ? area.left() : area.top();
    // One past the area's last pixel, unlike right() and bottom(), so that differences below are
    // plain lengths.
    const int last = across ? area.left() + area.width() : area.top() + area.height();
    const int startLength = lengthOf(start, orientation);
    const int endLength = lengthOf(end, orientation);
    // Caps are not cut to the area. In a length of 20 with caps of 15 and 10, the end cap starts
    // at 10 and is drawn over the start cap's last 5 pixels, and no middle follows.
    if (start)
        drawWhole(start, pieceArea(area, orientation, first, startLength,
                                   thicknessOf(start, orientation) + extra));
    if (end)
        drawWhole(end, pieceArea(area, orientation, last - endLength, endLength,
                                 thicknessOf(end, orientation) + extra));
    if (!middle)
        return;
    const int from = first + startLength;
    const int to = last - endLength;
    // `extra` widens the destination but not the source, so a piece is stretched across the strip
    // by that many pixels.
    const int thickness = thicknessOf(middle, orientation) + extra;
    if (fill == MiddleFill::Stretched) {
        if (to > from)
            drawWhole(middle, pieceArea(area, orientation, from, to - from, thickness));
        return;
    }
    // Tiles keep their own length; the last one is cut where the end cap begins.
    const int step = lengthOf(middle, orientation);
    // With an area of 100 from 0, caps of 10 and 15 and a middle of 30, the tiles start at 10, 40
    // and 70, the last cut to 15 so that it stops at 85. The test on `step` keeps an empty bitmap
    // from looping forever.
    for (int at = from; step > 0 && at < to; at += step) {
        const int cut = std::min(step, to - at);
        const QRect source =
            across ? QRect(0, 0, cut, middle->GetHeight()) : QRect(0, 0, middle->GetWidth(), cut);
        drawPiece(middle, pieceArea(area, orientation, at, cut, thickness), source);
    }
}

void drawGradientOutline(CZeltGraphics& graphics, QSize size, QSize corner, QRgb top, QRgb bottom)
{
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0)
        return;
    const qreal cornerWidth = corner.width();
    const qreal cornerHeight = corner.height();
    // Four quarter arcs joined by straight lines, as the pixels' centres lie.
    QPainterPath path;
    if (cornerWidth <= 0 || cornerHeight <= 0) {
        path.addPolygon(QPolygonF({QPointF(0, 0), QPointF(0, height - 1),
                                   QPointF(width - 1, height - 1), QPointF(width - 1, 0)}));
    } else {
        // Each rectangle bounds a whole ellipse of which one quarter is used, so a corner of 4 by
        // 4 gives arcs with a radius of 2.
        const QRectF topLeft(0, 0, cornerWidth, cornerHeight);
        const QRectF bottomLeft(0, height - cornerHeight - 1, cornerWidth, cornerHeight);
        const QRectF bottomRight(width - cornerWidth - 1, height - cornerHeight - 1, cornerWidth,
                                 cornerHeight);
        const QRectF topRight(width - cornerWidth - 1, 0, cornerWidth, cornerHeight);
        // The path starts at the top of the upper left arc and runs down the left side, along the
        // bottom and up the right. arcTo adds the straight line to each next arc itself, and
        // closing the path draws the top edge.
        path.arcMoveTo(topLeft, 90);
        path.arcTo(topLeft, 90, 90);
        path.arcTo(bottomLeft, 180, 90);
        path.arcTo(bottomRight, 270, 90);
        path.arcTo(topRight, 0, 90);
    }
    path.closeSubpath();

    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor::fromRgba(top));
    gradient.setColorAt(1, QColor::fromRgba(bottom));
    QPainter& painter = graphics.painter();
    painter.save();
    // The path runs from 0 to size minus 1; half a pixel of shift puts the one-pixel pen on pixel
    // centres, so a width of 100 is stroked from 0.5 to 99.5.
    painter.translate(0.5, 0.5);
    painter.setRenderHint(QPainter::Antialiasing, corner.width() > 0 && corner.height() > 0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(gradient), 1.0));
    painter.drawPath(path);
    painter.restore();
}

void paintParentBackground(QWidget* widget, QPainter& painter, const QRect& area)
{
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent)
        return;
    if (!CZeltGraphics::IsMirrored(painter)) {
        // The parent gets the child and a pointer to this local through the message, so a handler
        // must not keep that pointer after it returns.
        SkinPaint paint{&painter, area};
        sendSkinMessage(parent, WM_SKIN_REPAINT, pointerParameter(widget),
                        std::int64_t(pointerParameter(&paint)));
        return;
    }
    // What lies behind is copied as it stands: the area where it shows, unmirrored.
    const QTransform mirror(-1, 0, 0, 1, widget->width(), 0);
    painter.save();
    // The second flip cancels the painter's mirroring, and the area is flipped with it to name the
    // same pixels: in a widget 100 wide, an area 20 wide at x 10 becomes one at x 70.
    painter.setTransform(mirror * painter.transform());
    SkinPaint paint{&painter, mirror.mapRect(area)};
    sendSkinMessage(parent, WM_SKIN_REPAINT, pointerParameter(widget),
                    std::int64_t(pointerParameter(&paint)));
    painter.restore();
}

void drawFocusRect(QPainter& painter, const QRect& area, const QWidget* widget)
{
    // A dotted rectangle, shown whichever way the focus came, as the skins' pictures expect.
    if (area.width() < 2 || area.height() < 2)
        return;
    const QPalette& palette = widget ? widget->palette() : QApplication::palette();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel pen makes drawRect cover one pixel more than the given size each way, so an area
    // 10 wide is passed as 9.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

QFont fontOrDefault(const QFont& font)
{
    return font.family().isEmpty() ? QApplication::font() : font;
}

ThemeResourceScope::ThemeResourceScope()
    : m_saved(CZeltLib::m_hInstRes)
{
    // The module is a shared static, so the switch affects all code that reads it, such as
    // loadPiece without a module. Nested scopes unwind correctly because each restores what it
    // found.
    CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
}

ThemeResourceScope::~ThemeResourceScope()
{
    CZeltLib::m_hInstRes = m_saved;
}

} // namespace ostrel
