#include "ostrel/filedialog/zeltfiledlgskin.h"

#include <algorithm>

namespace ostrel {

CZeltFileDlgSkinDef CZeltFileDlgSkin::m_DefaultSkinDef{
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};

CZeltFileDlgSkin::CZeltFileDlgSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

CZeltFileDlgSkin::~CZeltFileDlgSkin()
{
    Unload();
}

void CZeltFileDlgSkin::SetDefaultSkinDef(const CZeltFileDlgSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltFileDlgSkin::SetSkinDef(CZeltFileDlgSkinDef definition)
{
    m_SkinDef = definition;
    m_top.SetSkinDef(definition.m_top);
    m_navigation.SetSkinDef(definition.m_navigation);
    m_inner.SetSkinDef(definition.m_inner);
    m_left.SetSkinDef(definition.m_left);
}

std::array<CZeltBarStaticSkin*, 4> CZeltFileDlgSkin::bars()
{
    return {&m_top, &m_navigation, &m_inner, &m_left};
}

void CZeltFileDlgSkin::Load()
{
    for (CZeltBarStaticSkin* bar : bars())
        bar->Load();
}

void CZeltFileDlgSkin::Unload()
{
    for (CZeltBarStaticSkin* bar : bars())
        bar->Unload();
}

void CZeltFileDlgSkin::Validate()
{
    for (CZeltBarStaticSkin* bar : bars())
        bar->Validate();
}

bool CZeltFileDlgSkin::IsValid()
{
    const auto all = bars();
    return std::all_of(all.begin(), all.end(),
                       [](CZeltBarStaticSkin* bar) { return bar->IsValid(); });
}

} // namespace ostrel
