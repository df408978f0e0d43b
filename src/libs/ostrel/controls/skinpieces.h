#pragma once

// What the control families share: loading their pieces from the bitmap cache, drawing a strip
// of caps and a middle, and the rounded gradient outline.

#include "ostrel/imaging/bitmaputil.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRgb>

class QPainter;
class QWidget;

namespace ostrel {

class CZeltBitmap;
class CZeltGraphics;

/// Loads a picture of the cache into an empty slot, from the module or, when null, from
/// `CZeltLib::m_hInstRes`. A picture that follows the layout is mirrored while the library lays
/// out right to left; every other one is as stored. An id of 0 loads nothing. False when a
/// nonzero id did not load.
KAVREL_EXPORT bool loadPiece(CZeltBitmap*& slot, std::uint32_t id, bool followsLayout,
                             ModuleHandle module = nullptr);
/// Returns the slot's picture to the cache; the slot is null afterwards.
KAVREL_EXPORT void releasePiece(CZeltBitmap*& slot);
/// A piece that is named but did not load.
KAVREL_EXPORT bool pieceMissing(std::uint32_t id, const CZeltBitmap* slot);
/// 0 for a missing piece.
KAVREL_EXPORT int pieceWidth(const CZeltBitmap* piece);
KAVREL_EXPORT int pieceHeight(const CZeltBitmap* piece);

/// Copies of the piece side by side from `from` while x stays below `until`, each in its own
/// size and cut, not squeezed, where it would pass `clip`.
KAVREL_EXPORT void tilePiece(CZeltGraphics& graphics, const CZeltBitmap* piece, QPoint from,
                             int until, int clip);

enum class MiddleFill { Tiled, Stretched };

/// A start cap, a middle and an end cap along `area`: across (horizontal) the start cap at the
/// area's left and the end cap at its right, or down (vertical) at its top and bottom, each cap
/// in its own size, the middle between them tiled or stretched. Every piece keeps its own
/// thickness plus `extra` pixels. Missing pieces count as having no size.
struct KAVREL_EXPORT SkinStrip
{
    const CZeltBitmap* start = nullptr;
    const CZeltBitmap* middle = nullptr;
    const CZeltBitmap* end = nullptr;
    /// The pieces are the control's own outline, mirrored with a mirrored drawing
    /// (`CZeltGraphics::DrawOutlineImage`); otherwise each shows as it was loaded.
    bool outline = false;

    void draw(CZeltGraphics& graphics, const QRect& area, Qt::Orientation orientation,
              MiddleFill fill, int extra = 0) const;
    /// The area between the caps.
    QRect between(const QRect& area, Qt::Orientation orientation) const;
    /// None of the three pieces is there.
    bool empty() const { return !start && !middle && !end; }
};

/// A one-pixel outline of a size whose corners are arcs of `corner` size (the window's border
/// widths), in a gradient from `top` to `bottom` (ARGB); a plain rectangle for a corner of 0.
KAVREL_EXPORT void drawGradientOutline(CZeltGraphics& graphics, QSize size, QSize corner, QRgb top,
                                       QRgb bottom);

/// Has the parent of a widget paint its background under the widget's area into the painter,
/// as a skinned child asks its skinned parent.
KAVREL_EXPORT void paintParentBackground(QWidget* widget, QPainter& painter, const QRect& area);

/// The dotted focus rectangle around an area of a widget, in its text colour.
KAVREL_EXPORT void drawFocusRect(QPainter& painter, const QRect& area, const QWidget* widget);

/// Sets `CZeltLib::m_hInstRes` to the theme module while it lives, and puts the previous
/// module back when it ends.
class KAVREL_EXPORT ThemeResourceScope
{
public:
    ThemeResourceScope();
    ~ThemeResourceScope();
    ThemeResourceScope(const ThemeResourceScope&) = delete;
    ThemeResourceScope& operator=(const ThemeResourceScope&) = delete;

private:
    ModuleHandle m_saved;
};

/// The font, or the application's when it names no family: a definition's font that was left
/// as it was made.
KAVREL_EXPORT QFont fontOrDefault(const QFont& font);

} // namespace ostrel
