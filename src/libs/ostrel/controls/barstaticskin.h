#pragma once

#include "ostrel/skin/baseskin.h"

#include <cstdint>

namespace ostrel {

class CZeltBitmap;

struct CZeltBarStaticSkinDef
{
    /// Nonzero: a horizontal strip whose middle is tiled; 0: a vertical one whose middle is
    /// stretched.
    std::uint32_t m_nHorizontal = 1;
    std::uint32_t m_nStartId = 0;
    std::uint32_t m_nMiddleId = 0;
    std::uint32_t m_nEndId = 0;
};

/// A strip of a start cap, a middle and an end cap; every piece keeps its own thickness.
class KAVREL_EXPORT CZeltBarStaticSkin
    : public CZeltBaseSkinImpl<CZeltBarStaticSkin, CZeltBarStaticSkinDef>
{
public:
    CZeltBarStaticSkin();
    ~CZeltBarStaticSkin() override;
    CZeltBarStaticSkin(const CZeltBarStaticSkin&) = delete;
    CZeltBarStaticSkin& operator=(const CZeltBarStaticSkin&) = delete;

    static CZeltBarStaticSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(const CZeltBarStaticSkinDef& definition);

    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    const CZeltBitmap* start() const { return m_start; }
    const CZeltBitmap* middle() const { return m_middle; }
    const CZeltBitmap* end() const { return m_end; }

private:
    CZeltBitmap* m_start = nullptr;
    CZeltBitmap* m_middle = nullptr;
    CZeltBitmap* m_end = nullptr;
};

} // namespace ostrel
