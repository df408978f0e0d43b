/*
 * Draws a step bar from five pieces: a track, a left end, a fill, a right end and separators. The
 * skin forwards loading, validation and drawing to its single state skin, which owns the pieces.
 * Progress is not stored here: Draw asks the step-bar control for its counts each time, so moving
 * a step needs a repaint but no reload.
 */
#include "ostrel/controls/stepbarskin.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/controls/stepbarctrl.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

namespace ostrel {

CZeltStepBarSkinDef CZeltStepBarSkin::m_DefaultSkinDef;

CZeltStepBarSkinDef CZeltStepBarSkin::stepBarDefinition()
{
    CZeltStepBarSkinDef definition;
    definition.m_nTrackId = 5209;
    definition.m_nLeftId = 5206;
    definition.m_nFillId = 5205;
    definition.m_nRightId = 5207;
    definition.m_nSeparatorId = 5208;
    return definition;
}

// The one state.

CZeltStepBarStateSkin::~CZeltStepBarStateSkin()
{
    Unload();
}

void CZeltStepBarStateSkin::Load(bool fromTheme)
{
    Unload();
    const ModuleHandle module =
        fromTheme ? CResHandler::instance().GetThemeInstance() : CZeltLib::m_hInstRes;
    // Without a module nothing is loaded and the pieces stay as Unload left them; Validate still
    // runs, so the validity never dates from an earlier load.
    if (module) {
        loadPiece(m_left, m_SkinDef.m_nLeftId, false, module);
        loadPiece(m_fill, m_SkinDef.m_nFillId, false, module);
        loadPiece(m_right, m_SkinDef.m_nRightId, false, module);
        loadPiece(m_track, m_SkinDef.m_nTrackId, false, module);
        loadPiece(m_separator, m_SkinDef.m_nSeparatorId, false, module);
    }
    Validate();
}

void CZeltStepBarStateSkin::Unload()
{
    // The list holds the members' addresses so that releasePiece works on the members themselves,
    // not on copies of the pointers.
    for (CZeltBitmap** piece : {&m_left, &m_fill, &m_right, &m_track, &m_separator})
        releasePiece(*piece);
}

void CZeltStepBarStateSkin::Validate()
{
    const bool missing = pieceMissing(m_SkinDef.m_nLeftId, m_left)
                         || pieceMissing(m_SkinDef.m_nFillId, m_fill)
                         || pieceMissing(m_SkinDef.m_nRightId, m_right)
                         || pieceMissing(m_SkinDef.m_nTrackId, m_track)
                         || pieceMissing(m_SkinDef.m_nSeparatorId, m_separator);
    m_validity = missing ? kInvalid : kValid;
}

/// The track across the bar's width: its rounded ends as they are, its middle stretched.
void CZeltStepBarStateSkin::drawTrack(CZeltGraphics& graphics, int width) const
{
    const int trackWidth = pieceWidth(m_track);
    const int trackHeight = pieceHeight(m_track);
    if (trackWidth <= 0 || trackHeight <= 0)
        return;
    // Halving the smaller width keeps the two ends from overlapping. A track 20 wide on a bar of
    // 100 keeps 4 at each end and stretches its middle 12 to 92; on a bar of 6 the ends shrink to
    // 3 and no middle remains.
    const int end = std::min(kTrackEndWidth, std::min(trackWidth, width) / 2);
    graphics.DrawOutlineImage(m_track, QRect(0, 0, end, trackHeight),
                              QRect(0, 0, end, trackHeight));
    graphics.DrawOutlineImage(m_track, QRect(end, 0, width - 2 * end, trackHeight),
                              QRect(end, 0, trackWidth - 2 * end, trackHeight));
    graphics.DrawOutlineImage(m_track, QRect(width - end, 0, end, trackHeight),
                              QRect(trackWidth - end, 0, end, trackHeight));
}

void CZeltStepBarStateSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                 int height)
{
    if (!graphics)
        return;
    // A null window or one of another class fails the cast and is drawn as a bar with no steps.
    const auto* bar = dynamic_cast<const CZeltStepBarCtrl*>(window);
    const int steps = bar ? bar->GetStepCount() : 0;
    const int current = bar ? bar->GetCurrentStep() : 0;
    // The steps share the bar's width, which is its track's unless its owner gave it another.
    const int stepWidth = steps > 0 ? width / steps : 0;

    if (!m_left && !m_fill && !m_right)
        paintParentBackground(window ? window->GetHWND() : nullptr, graphics->painter(),
                              QRect(0, 0, width, height));
    // Under a right-to-left layout the bar is its left-to-right self mirrored.
    drawTrack(*graphics, width);
    // The ends and the fill come after the track because they lie on top of it.
    if (m_left)
        graphics->DrawOutlineImage(m_left, QRect(0, 0, m_left->GetWidth(), m_left->GetHeight()));
    const int rightEdge = width - pieceWidth(m_right);
    // With 3 steps the right end appears once the current step is 3 or more. With no steps, 0 >= 0
    // also holds and it is drawn.
    if (m_right && current >= steps)
        graphics->DrawOutlineImage(m_right,
                                   QRect(rightEdge, 0, m_right->GetWidth(), m_right->GetHeight()));
    // Two steps of 33 pass 66 here, measured in the same step width as the separators, so the fill
    // and the boundaries agree.
    tilePiece(*graphics, m_fill, QPoint(pieceWidth(m_left), 0), current * stepWidth, rightEdge);
    if (m_separator) {
        // Starts at 1 and stops before the count, so separators stand only between steps: 4 steps
        // of 25 put them at 25, 50 and 75. Drawn last, they stay visible over the fill.
        for (int step = 1; step < steps; ++step)
            graphics->DrawImage(m_separator, step * stepWidth, 0);
    }
}

// The skin.

CZeltStepBarSkin::CZeltStepBarSkin()
{
    // The members are already constructed at this point, so this call reaches the state skin too.
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltStepBarSkin::SetDefaultSkinDef(const CZeltStepBarSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltStepBarSkin::SetSkinDef(CZeltStepBarSkinDef definition)
{
    m_SkinDef = definition;
    // The state skin loads and validates from its own definition; setting only the outer one would
    // leave it with the old ids.
    m_state.SetSkinDef(definition);
}

void CZeltStepBarSkin::Load(bool fromTheme)
{
    m_state.Load(fromTheme);
}

void CZeltStepBarSkin::Unload()
{
    m_state.Unload();
}

void CZeltStepBarSkin::Validate()
{
    m_state.Validate();
}

bool CZeltStepBarSkin::IsValid()
{
    // Validity is kept by the state skin, since Load and Validate here never touch the outer
    // skin's own flag.
    return m_state.IsValid();
}

void CZeltStepBarSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height)
{
    m_state.Draw(window, graphics, width, height);
}

} // namespace ostrel
