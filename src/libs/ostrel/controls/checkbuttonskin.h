#pragma once

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/baseskin.h"

#include <QFont>

#include <array>

namespace ostrel {

class CZeltBitmap;
class CZeltCheckButtonCtrl;

/// The graphical state of a check button: the index of the state skin that draws it.
enum ECheckButtonState : int {
    kCheckUncheckedDisabled = 0,
    kCheckUnchecked = 1,
    kCheckUncheckedHot = 2,
    kCheckCheckedDisabled = 3,
    kCheckChecked = 4,
    kCheckCheckedHot = 5,
    kCheckStateCount = 6
};

struct CZeltCheckButtonStateSkinDef
{
    std::uint32_t m_nBitmapId = 0;
    COLORREF m_clrText = 0;
};

struct CZeltCheckButtonSkinDef
{
    std::array<CZeltCheckButtonStateSkinDef, kCheckStateCount> m_States{};
};

/// One state: the check mark at (1, 1) and the text after it, in the suite font.
class KAVREL_EXPORT CZeltCheckButtonStateSkin
    : public CZeltBaseSkinImpl<CZeltCheckButtonStateSkin, CZeltCheckButtonStateSkinDef>
{
public:
    CZeltCheckButtonStateSkin();
    ~CZeltCheckButtonStateSkin() override;
    CZeltCheckButtonStateSkin(const CZeltCheckButtonStateSkin&) = delete;
    CZeltCheckButtonStateSkin& operator=(const CZeltCheckButtonStateSkin&) = delete;

    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    const CZeltBitmap* checkMark() const { return m_checkMark; }
    const QFont& font() const { return m_font; }
    /// The check mark's width, or 0.
    int checkWidth() const;

private:
    CZeltBitmap* m_checkMark = nullptr;
    QFont m_font;
};

/// The six states of a check box or of a radio button. Only the check button makes one.
class KAVREL_EXPORT CZeltCheckButtonSkin
    : public CZeltBaseSkinImpl<CZeltCheckButtonSkin, CZeltCheckButtonSkinDef>
{
public:
    ~CZeltCheckButtonSkin() override = default;

    static const CZeltCheckButtonSkinDef m_DefaultCheckSkinDef;
    static const CZeltCheckButtonSkinDef m_DefaultRadioSkinDef;

    void Load() override;
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    const CZeltCheckButtonStateSkin& state(int index) const { return m_states[std::size_t(index)]; }

protected:
    friend class CZeltCheckButtonCtrl;
    CZeltCheckButtonSkin();
    void SetSkinDef(CZeltCheckButtonSkinDef definition) override;

private:
    std::array<CZeltCheckButtonStateSkin, kCheckStateCount> m_states;
};

} // namespace ostrel
