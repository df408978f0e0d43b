#include "ostrel/controls/commonbuttonskin.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include <algorithm>

namespace ostrel {

namespace {

/// Backgrounds of consecutive ids in state order; the pushed states move the icon by (1, 1).
CZeltCommonButtonSkinDef definitionFrom(std::uint32_t firstBackground)
{
    CZeltCommonButtonSkinDef definition;
    for (int state = 0; state < kCommonStateCount; ++state) {
        CZeltCommonButtonStateSkinDef& part = definition.m_States[std::size_t(state)];
        part.m_nBackgroundId = firstBackground + std::uint32_t(state);
        const bool pushed = state == kCommonPressed || state == kCommonFocusedPressed;
        part.m_nIconOffsetX = pushed ? 1 : 0;
        part.m_nIconOffsetY = pushed ? 1 : 0;
    }
    return definition;
}

} // namespace

const CZeltCommonButtonSkinDef CZeltCommonButtonSkin::m_DefaultSmallSkinDef = definitionFrom(5030);
const CZeltCommonButtonSkinDef CZeltCommonButtonSkin::m_DefaultMediumSkinDef = definitionFrom(5037);
const CZeltCommonButtonSkinDef CZeltCommonButtonSkin::m_DefaultLargeSkinDef = definitionFrom(5044);

// One state.

CZeltCommonButtonStateSkin::~CZeltCommonButtonStateSkin()
{
    releasePiece(m_background);
    releasePiece(m_icon);
}

void CZeltCommonButtonStateSkin::Load()
{
    releasePiece(m_background);
    loadPiece(m_background, m_SkinDef.m_nBackgroundId, false);
    Validate();
}

void CZeltCommonButtonStateSkin::Unload()
{
    releasePiece(m_background);
    releasePiece(m_icon);
}

void CZeltCommonButtonStateSkin::Validate()
{
    const bool missing = pieceMissing(m_SkinDef.m_nBackgroundId, m_background)
                         || pieceMissing(m_SkinDef.m_nIconId, m_icon);
    m_validity = missing ? kInvalid : kValid;
}

void CZeltCommonButtonStateSkin::SetIconDef(std::uint32_t iconId, int keepUnmirrored)
{
    m_SkinDef.m_nIconId = iconId;
    m_SkinDef.m_nKeepUnmirrored = std::uint32_t(keepUnmirrored);
}

void CZeltCommonButtonStateSkin::LoadIconW()
{
    UnloadIcon();
    loadPiece(m_icon, m_SkinDef.m_nIconId, m_SkinDef.m_nKeepUnmirrored == 0);
    Validate();
}

void CZeltCommonButtonStateSkin::UnloadIcon()
{
    releasePiece(m_icon);
}

void CZeltCommonButtonStateSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    if (!graphics)
        return;
    DrawBackground(graphics);
    DrawIcon(graphics, width, height);
}

void CZeltCommonButtonStateSkin::DrawBackground(CZeltGraphics* graphics) const
{
    if (m_background)
        graphics->DrawImage(m_background, 0, 0);
}

void CZeltCommonButtonStateSkin::DrawIcon(CZeltGraphics* graphics, int width, int height) const
{
    if (!m_icon)
        return;
    const int x = width / 2 + m_SkinDef.m_nIconOffsetX - m_icon->GetWidth() / 2;
    const int y = m_SkinDef.m_nIconOffsetY + height / 2 - m_icon->GetHeight() / 2;
    graphics->DrawImage(m_icon, x, y);
}

// The seven states.

CZeltCommonButtonSkin::CZeltCommonButtonSkin()
{
    SetSkinDef(m_DefaultMediumSkinDef);
}

const CZeltCommonButtonSkinDef& CZeltCommonButtonSkin::defaultOf(int size)
{
    switch (size) {
    case kCommonButtonSmall:
        return m_DefaultSmallSkinDef;
    case kCommonButtonLarge:
        return m_DefaultLargeSkinDef;
    default:
        return m_DefaultMediumSkinDef;
    }
}

void CZeltCommonButtonSkin::SetSkinDef(CZeltCommonButtonSkinDef definition)
{
    m_SkinDef = definition;
    for (std::size_t i = 0; i < m_states.size(); ++i)
        m_states[i].SetSkinDef(definition.m_States[i]);
}

void CZeltCommonButtonSkin::Load()
{
    for (CZeltCommonButtonStateSkin& state : m_states)
        state.Load();
}

void CZeltCommonButtonSkin::Unload()
{
    for (CZeltCommonButtonStateSkin& state : m_states)
        state.Unload();
}

void CZeltCommonButtonSkin::Validate()
{
    for (CZeltCommonButtonStateSkin& state : m_states)
        state.Validate();
}

bool CZeltCommonButtonSkin::IsValid()
{
    return std::all_of(m_states.begin(), m_states.end(),
                       [](CZeltCommonButtonStateSkin& state) { return state.IsValid(); });
}

void CZeltCommonButtonSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                 int height)
{
    const auto* button = dynamic_cast<const CZeltCommonButtonCtrl*>(window);
    if (!button)
        return;
    m_states[std::size_t(button->GetGraphicalState())].Draw(window, graphics, width, height);
}

void CZeltCommonButtonSkin::SetButtonIcon(std::uint32_t iconId, std::uint32_t disabledIconId,
                                          int keepUnmirrored)
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
        m_states[i].SetIconDef(i == kCommonDisabled ? disabledIconId : iconId, keepUnmirrored);
    for (CZeltCommonButtonStateSkin& state : m_states)
        state.LoadIconW();
}

} // namespace ostrel
