#pragma once

#include "ostrel/skin/baseskin.h"

#include <array>
#include <cstdint>

namespace ostrel {

class CZeltBitmap;
class CZeltCommonButtonCtrl;

enum ECommonButtonSize : int {
    kCommonButtonSmall = 0,
    kCommonButtonMedium = 1,
    kCommonButtonLarge = 2
};

/// The graphical state of a common button: the index of the state skin that draws it.
enum ECommonButtonState : int {
    kCommonDisabled = 0,
    kCommonNormal = 1,
    kCommonHot = 2,
    kCommonPressed = 3,
    kCommonFocused = 4,
    kCommonFocusedHot = 5,
    kCommonFocusedPressed = 6,
    kCommonStateCount = 7
};

struct CZeltCommonButtonStateSkinDef
{
    std::uint32_t m_nBackgroundId = 0;
    std::uint32_t m_nIconId = 0;
    std::int32_t m_nIconOffsetX = 0;
    std::int32_t m_nIconOffsetY = 0;
    /// Nonzero keeps the icon unmirrored in a right-to-left layout.
    std::uint32_t m_nKeepUnmirrored = 0;
};

struct CZeltCommonButtonSkinDef
{
    std::array<CZeltCommonButtonStateSkinDef, kCommonStateCount> m_States{};
};

/// One state: the background at its own size and the icon centred on it.
class KAVREL_EXPORT CZeltCommonButtonStateSkin
    : public CZeltBaseSkinImpl<CZeltCommonButtonStateSkin, CZeltCommonButtonStateSkinDef>
{
public:
    CZeltCommonButtonStateSkin() = default;
    ~CZeltCommonButtonStateSkin() override;
    CZeltCommonButtonStateSkin(const CZeltCommonButtonStateSkin&) = delete;
    CZeltCommonButtonStateSkin& operator=(const CZeltCommonButtonStateSkin&) = delete;

    /// The background only; icons load through LoadIconW.
    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    virtual void SetIconDef(std::uint32_t iconId, int keepUnmirrored);
    virtual void LoadIconW();
    virtual void UnloadIcon();

    const CZeltBitmap* background() const { return m_background; }
    const CZeltBitmap* icon() const { return m_icon; }

protected:
    void DrawBackground(CZeltGraphics* graphics) const;
    void DrawIcon(CZeltGraphics* graphics, int width, int height) const;

private:
    CZeltBitmap* m_background = nullptr;
    CZeltBitmap* m_icon = nullptr;
};

/// The seven states of a common button in one of three sizes. Only the button makes one.
class KAVREL_EXPORT CZeltCommonButtonSkin
    : public CZeltBaseSkinImpl<CZeltCommonButtonSkin, CZeltCommonButtonSkinDef>
{
public:
    ~CZeltCommonButtonSkin() override = default;

    static const CZeltCommonButtonSkinDef m_DefaultSmallSkinDef;
    static const CZeltCommonButtonSkinDef m_DefaultMediumSkinDef;
    static const CZeltCommonButtonSkinDef m_DefaultLargeSkinDef;
    /// The default of a size; the medium one for any other value.
    static const CZeltCommonButtonSkinDef& defaultOf(int size);

    void Load() override;
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    /// The state skin of the button's graphical state; nothing without a button.
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    /// The disabled state gets the disabled icon, the others the icon; then all load them.
    virtual void SetButtonIcon(std::uint32_t iconId, std::uint32_t disabledIconId,
                               int keepUnmirrored);

    const CZeltCommonButtonStateSkin& state(int index) const
    {
        return m_states[std::size_t(index)];
    }

protected:
    friend class CZeltCommonButtonCtrl;
    CZeltCommonButtonSkin();
    void SetSkinDef(CZeltCommonButtonSkinDef definition) override;

private:
    std::array<CZeltCommonButtonStateSkin, kCommonStateCount> m_states;
};

} // namespace ostrel
