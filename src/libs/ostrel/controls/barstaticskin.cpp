/*
 * Holds the three pictures of a strip and draws them as one run along its length. Load fills the
 * pieces from the ids of the definition and ends with Validate, whose verdict covers all three,
 * and Draw then lays them out along the axis that the definition names.
 */
#include "ostrel/controls/barstaticskin.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/zeltgraphics.h"

namespace ostrel {

CZeltBarStaticSkinDef CZeltBarStaticSkin::m_DefaultSkinDef;

CZeltBarStaticSkin::CZeltBarStaticSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

CZeltBarStaticSkin::~CZeltBarStaticSkin()
{
    Unload();
}

void CZeltBarStaticSkin::SetDefaultSkinDef(const CZeltBarStaticSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltBarStaticSkin::Load()
{
    // Loading again starts from empty pieces, so a changed definition leaves no picture of the old
    // one behind.
    Unload();
    loadPiece(m_start, m_SkinDef.m_nStartId, false);
    loadPiece(m_middle, m_SkinDef.m_nMiddleId, false);
    loadPiece(m_end, m_SkinDef.m_nEndId, false);
    Validate();
}

void CZeltBarStaticSkin::Unload()
{
    for (CZeltBitmap** piece : {&m_start, &m_middle, &m_end})
        releasePiece(*piece);
}

void CZeltBarStaticSkin::Validate()
{
    // One missing piece is enough to make the whole strip invalid.
    const bool missing = pieceMissing(m_SkinDef.m_nStartId, m_start)
                         || pieceMissing(m_SkinDef.m_nMiddleId, m_middle)
                         || pieceMissing(m_SkinDef.m_nEndId, m_end);
    m_validity = missing ? kInvalid : kValid;
}

void CZeltBarStaticSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    if (!graphics)
        return;
    const bool horizontal = m_SkinDef.m_nHorizontal != 0;
    const SkinStrip strip{m_start, m_middle, m_end};
    // A horizontal strip repeats its middle; a vertical one stretches it, and draws none where
    // its caps leave no room.
    strip.draw(*graphics, QRect(0, 0, width, height), horizontal ? Qt::Horizontal : Qt::Vertical,
               horizontal ? MiddleFill::Tiled : MiddleFill::Stretched);
}

} // namespace ostrel
