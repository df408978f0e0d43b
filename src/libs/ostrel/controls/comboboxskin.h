#pragma once

#include "ostrel/skin/baseskin.h"

#include <QRect>

#include <array>
#include <cstdint>

namespace ostrel {

class CZeltBitmap;

/// The visual state of a combo box: the index of the state skin that draws it. A focused box in
/// the normal state is drawn by the hot state's skin; the fourth skin is loaded, never drawn.
enum EComboBoxState : int {
    kComboNormal = 0,
    kComboPressed = 1,
    kComboHot = 2,
    kComboStateCount = 4
};

struct CZeltComboBoxStateSkinDef
{
    std::uint32_t m_nLeftId = 0;
    std::uint32_t m_nMiddleId = 0;
    /// The right cap holds the arrow.
    std::uint32_t m_nRightId = 0;
    std::uint32_t m_nReserved = 0;
};

struct CZeltComboBoxSkinDef
{
    std::array<CZeltComboBoxStateSkinDef, kComboStateCount> m_States{};
};

/// One state: the caps at their own size and the middle stretched between them, then the
/// selected item's text between the caps unless the box has an edit field.
class KAVREL_EXPORT CZeltComboBoxStateSkin
    : public CZeltBaseSkinImpl<CZeltComboBoxStateSkin, CZeltComboBoxStateSkinDef>
{
public:
    CZeltComboBoxStateSkin() = default;
    ~CZeltComboBoxStateSkin() override;
    CZeltComboBoxStateSkin(const CZeltComboBoxStateSkin&) = delete;
    CZeltComboBoxStateSkin& operator=(const CZeltComboBoxStateSkin&) = delete;

    using CZeltBaseSkinImpl::Load;
    /// From the theme module, or from `CZeltLib::m_hInstRes` when `fromTheme` is false.
    virtual void Load(bool fromTheme);
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    const CZeltBitmap* left() const { return m_left; }
    const CZeltBitmap* middle() const { return m_middle; }
    const CZeltBitmap* right() const { return m_right; }
    /// The text flags of the caption and of the rows.
    static int textFormat();
    /// The area between the caps at the last drawing.
    QRect GetCaptionRect() const { return m_caption; }

protected:
    void DrawBackground(CZeltWindow* window, CZeltGraphics* graphics, int width, int height);
    void DrawCaption(CZeltWindow* window, CZeltGraphics* graphics);

private:
    CZeltBitmap* m_left = nullptr;
    CZeltBitmap* m_middle = nullptr;
    CZeltBitmap* m_right = nullptr;
    QRect m_caption;
};

/// The four states of a combo box; valid when the normal and the pressed states are.
class KAVREL_EXPORT CZeltComboBoxSkin
    : public CZeltBaseSkinImpl<CZeltComboBoxSkin, CZeltComboBoxSkinDef>
{
public:
    CZeltComboBoxSkin();
    ~CZeltComboBoxSkin() override = default;

    static CZeltComboBoxSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(const CZeltComboBoxSkinDef& definition);

    using CZeltBaseSkinImpl::Load;
    virtual void Load(bool fromTheme);
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    void SetSkinDef(CZeltComboBoxSkinDef definition) override;

    const CZeltComboBoxStateSkin& state(int index) const { return m_states[std::size_t(index)]; }

private:
    std::array<CZeltComboBoxStateSkin, kComboStateCount> m_states;
};

} // namespace ostrel
