#pragma once

#include "syncdialogs/base/themecolours.h"

#include "ostrel/frame/windowbackground.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ostrel {
class CZeltCheckButtonCtrl;
class CZeltCommonButtonCtrl;
class CZeltStaticBitmapSkin;
class CZeltStaticCtrl;
} // namespace ostrel

namespace syncdialogs {

class CKavrelComboBoxCtrl;

/// Turns the stock controls of a dialog made from a template into the suite's skinned controls:
/// a dialog registers the controls it wants skinned, and ConvertControls replaces them, gives
/// them their texts from the language library (the string whose id is the control id), the
/// static texts one of eight fonts with its theme colour, and lays out the bottom row of buttons.
class KAVREL_EXPORT CKavrelControlConverter
{
public:
    static constexpr int kFontCount = 8;
    /// Standard button ids of the bottom row.
    enum ButtonId : std::uint32_t {
        kOk = 1,
        kCancel = 2,
        kHelp = 9,
        kBack = 12323,
        kNext = 12324,
        kFinish = 12325,
    };
    static constexpr std::uint32_t kNoImage = 0xFFFFFFFF;
    static constexpr int kDefaultButtonId = -1;
    static constexpr int kButtonRowMargin = 20;
    static constexpr int kButtonGap = 5;

    CKavrelControlConverter();
    virtual ~CKavrelControlConverter();
    CKavrelControlConverter(const CKavrelControlConverter&) = delete;
    CKavrelControlConverter& operator=(const CKavrelControlConverter&) = delete;

    // Registration; each call appends to the lists of its kind.
    void AddButton(std::uint32_t id, std::uint32_t firstImage,
                   std::uint32_t secondImage = kNoImage);
    /// Every static text takes the colour of its font; the colour flag has no effect.
    void AddStaticText(std::uint32_t id, int font, bool colourFlag = false);
    /// With `textLater` the conversion leaves the button's text alone and unskinned.
    void AddCheckButton(std::uint32_t id, bool textLater = false);
    void AddRadioButton(std::uint32_t id);
    void AddStaticBitmap(std::uint32_t id, std::uint32_t image);
    void AddComboBox(std::uint32_t id, CKavrelComboBoxCtrl& combo);
    /// Names a control that stays a stock control.
    void SkipControl(std::uint32_t) {}

    void ConvertControls(QWidget* dialog);
    /// Places Help, Back, Next, Finish, OK and Cancel along the bottom; −1 is the standard id.
    void ArrangeDialogButtons(QWidget* dialog, int okId = kDefaultButtonId,
                              int cancelId = kDefaultButtonId, int helpId = kDefaultButtonId);
    /// Moves one control into the bottom row, right of another, at that one's size.
    void PlaceRightOf(QWidget* dialog, std::uint32_t referenceId, std::uint32_t movedId);

    int SetButtonBitmaps(std::uint32_t id, std::uint32_t firstImage, std::uint32_t secondImage);
    /// String 0 takes the control id's string. 1 when a skinned button took it.
    int SetButtonText(std::uint32_t id, std::uint32_t stringId);
    int SetSkinnedControlText(std::uint32_t id, const QString& text);
    int SetSkinnedRadioText(std::uint32_t id, const QString& text);
    int SetControlText(std::uint32_t id, const QString& text);

    void DestroyControls();
    void ClearRegistrations();

    /// An index outside 0–7 changes nothing.
    void SetTextFont(int index, int height, int weight, COLORREF colour);
    const QFont* GetFontObject(int index) const;
    COLORREF GetTextColour(int index) const;
    /// 0 for a slot outside 0–28.
    COLORREF GetThemeColour(int slot) const;
    /// The slot's red, green and blue as six upper-case hexadecimal digits, without "#".
    QString GetThemeColourText(int slot) const;
    /// The previous colour; slots 0–28 only.
    COLORREF SetThemeColour(int slot, COLORREF colour);

    ostrel::CZeltWindowBackgroundSkin m_frameSkin;
    ostrel::CZeltWindowBackgroundCtrl m_frameCtrl;

protected:
    void LoadThemeColours();
    void CreateTextFonts();
    QWidget* control(std::uint32_t id) const;
    ostrel::CZeltCommonButtonCtrl* registeredButton(std::uint32_t id) const;
    int setRegisteredText(const std::vector<std::uint32_t>& ids,
                          const std::vector<std::unique_ptr<ostrel::CZeltCheckButtonCtrl>>& ctrls,
                          std::uint32_t id, const QString& text);

    void convertButtons(QWidget* dialog);
    void convertStaticTexts(QWidget* dialog);
    void convertCheckButtons(QWidget* dialog);
    void convertComboBoxes(QWidget* dialog);
    void convertRadioButtons(QWidget* dialog);
    void convertStaticBitmaps(QWidget* dialog);

    std::array<COLORREF, kThemeColourCount> m_themeColours{};
    std::vector<std::uint32_t> m_buttonImages;
    std::vector<std::uint32_t> m_buttonImages2;
    std::vector<std::uint32_t> m_buttonIds;
    std::vector<std::unique_ptr<ostrel::CZeltCommonButtonCtrl>> m_buttons;
    std::vector<std::uint32_t> m_staticIds;
    std::vector<int> m_staticFonts;
    std::vector<std::unique_ptr<ostrel::CZeltStaticCtrl>> m_staticCtrls;
    std::vector<std::uint32_t> m_checkIds;
    std::vector<std::unique_ptr<ostrel::CZeltCheckButtonCtrl>> m_checkCtrls;
    std::vector<bool> m_checkTextLater;
    std::vector<std::uint32_t> m_radioIds;
    std::vector<std::unique_ptr<ostrel::CZeltCheckButtonCtrl>> m_radioCtrls;
    std::vector<std::uint32_t> m_bitmapIds;
    std::vector<std::uint32_t> m_bitmapImages;
    std::vector<std::unique_ptr<ostrel::CZeltStaticCtrl>> m_bitmapCtrls;
    std::vector<std::unique_ptr<ostrel::CZeltStaticBitmapSkin>> m_bitmapSkins;
    std::array<std::unique_ptr<QFont>, kFontCount> m_fonts;
    std::array<COLORREF, kFontCount> m_fontColours{};
    std::vector<std::uint32_t> m_comboIds;
    std::vector<CKavrelComboBoxCtrl*> m_combos;
    QPointer<QWidget> m_hDialog;
};

} // namespace syncdialogs
