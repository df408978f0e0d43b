#pragma once

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/baseskin.h"

#include <QFont>

namespace ostrel {

/// The state of a step bar: it has one look, drawn from the state skin of index 0.
enum EStepBarState : int { kStepBarNormal = 0 };

class CZeltBitmap;

/// The pieces of a step bar. The layout, text colour and font are carried, not drawn.
struct CZeltStepBarStateSkinDef
{
    std::uint32_t m_nLayout = 1;
    std::uint32_t m_nTrackId = 0;
    std::uint32_t m_nLeftId = 0;
    std::uint32_t m_nFillId = 0;
    std::uint32_t m_nRightId = 0;
    std::uint32_t m_nSeparatorId = 0;
    COLORREF m_clrText = 0;
    QFont m_Font;
};

using CZeltStepBarSkinDef = CZeltStepBarStateSkinDef;

/// The track, filled from the left end up to the current step, a separator at every boundary
/// between steps and the right end once every step is done.
class KAVREL_EXPORT CZeltStepBarStateSkin
    : public CZeltBaseSkinImpl<CZeltStepBarStateSkin, CZeltStepBarStateSkinDef>
{
public:
    CZeltStepBarStateSkin() = default;
    ~CZeltStepBarStateSkin() override;
    CZeltStepBarStateSkin(const CZeltStepBarStateSkin&) = delete;
    CZeltStepBarStateSkin& operator=(const CZeltStepBarStateSkin&) = delete;

    using CZeltBaseSkinImpl::Load;
    virtual void Load(bool fromTheme);
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    const CZeltBitmap* track() const { return m_track; }
    const CZeltBitmap* fill() const { return m_fill; }
    const CZeltBitmap* right() const { return m_right; }

private:
    /// How much of each end of the track keeps its shape when the track is stretched.
    static constexpr int kTrackEndWidth = 4;

    void drawTrack(CZeltGraphics& graphics, int width) const;

    CZeltBitmap* m_left = nullptr;
    CZeltBitmap* m_fill = nullptr;
    CZeltBitmap* m_right = nullptr;
    CZeltBitmap* m_track = nullptr;
    CZeltBitmap* m_separator = nullptr;
};

class KAVREL_EXPORT CZeltStepBarSkin
    : public CZeltBaseSkinImpl<CZeltStepBarSkin, CZeltStepBarSkinDef>
{
public:
    CZeltStepBarSkin();
    ~CZeltStepBarSkin() override = default;

    static CZeltStepBarSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(const CZeltStepBarSkinDef& definition);
    /// The theme's step-bar pieces, 5205 to 5209.
    static CZeltStepBarSkinDef stepBarDefinition();

    using CZeltBaseSkinImpl::Load;
    virtual void Load(bool fromTheme);
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    void SetSkinDef(CZeltStepBarSkinDef definition) override;

    const CZeltStepBarStateSkin& state() const { return m_state; }

private:
    CZeltStepBarStateSkin m_state;
};

} // namespace ostrel
