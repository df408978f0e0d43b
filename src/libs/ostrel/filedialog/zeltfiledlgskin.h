#pragma once

#include "ostrel/controls/barstaticskin.h"

#include <array>

namespace ostrel {

/// The four bands of a file dialog's frame.
struct CZeltFileDlgSkinDef
{
    CZeltBarStaticSkinDef m_top;
    CZeltBarStaticSkinDef m_navigation;
    /// The bar within the navigation band.
    CZeltBarStaticSkinDef m_inner;
    CZeltBarStaticSkinDef m_left;
};
static_assert(sizeof(CZeltFileDlgSkinDef) == 64);

/// A skin made of one bar skin for each band; valid when all four are.
class KAVREL_EXPORT CZeltFileDlgSkin
    : public CZeltBaseSkinImpl<CZeltFileDlgSkin, CZeltFileDlgSkinDef>
{
public:
    CZeltFileDlgSkin();
    ~CZeltFileDlgSkin() override;
    CZeltFileDlgSkin(const CZeltFileDlgSkin&) = delete;
    CZeltFileDlgSkin& operator=(const CZeltFileDlgSkin&) = delete;

    /// All bands vertical and without pictures until set.
    static CZeltFileDlgSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(const CZeltFileDlgSkinDef& definition);

    void SetSkinDef(CZeltFileDlgSkinDef definition) override;
    void Load() override;
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    /// The bands draw themselves.
    void Draw(CZeltWindow*, CZeltGraphics*, int, int) override {}

    CZeltBarStaticSkin& top() { return m_top; }
    CZeltBarStaticSkin& navigation() { return m_navigation; }
    CZeltBarStaticSkin& inner() { return m_inner; }
    CZeltBarStaticSkin& left() { return m_left; }

private:
    /// In the order of loading.
    std::array<CZeltBarStaticSkin*, 4> bars();

    CZeltBarStaticSkin m_top;
    CZeltBarStaticSkin m_left;
    CZeltBarStaticSkin m_navigation;
    CZeltBarStaticSkin m_inner;
};

} // namespace ostrel
