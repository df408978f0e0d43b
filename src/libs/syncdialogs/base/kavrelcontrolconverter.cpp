/*
 * Skins the stock controls of a template-made dialog in two phases: the Add calls collect control
 * ids with their pictures, fonts or options in parallel lists, and ConvertControls later looks
 * each id up in the dialog, wraps the widget and lays out the bottom row. Buttons, check buttons
 * and radio buttons are found again by their position in the id list, so their wrapper lists hold
 * a null for each id without a widget. Theme colours are loaded before the fonts, because each
 * font slot stores a copy of its colour.
 */
#include "syncdialogs/base/kavrelcontrolconverter.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/base/windowtext.h"

#include "ostrel/controls/checkbuttonctrl.h"
#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/controls/staticskins.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/frame/windowbackground.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QStyle>

namespace syncdialogs {

namespace {

// Heights are written negative; SetTextFont uses the absolute value as the pixel size, so −11
// gives 11 pixels.
struct FontDefinition
{
    int height;
    int weight;
    int colourSlot;
    /// The height with an English user language and a Chinese suite language; 0: no change.
    int chineseHeight;
};

// The position here is the font index that AddStaticText takes. Index 3, for example, is 11 pixels
// at weight 300 in the colour of slot 2, and 13 pixels when chineseOnEnglish() holds.
constexpr std::array<FontDefinition, CKavrelControlConverter::kFontCount> kFonts = {{
    {-11, 300, 0, -13},
    {-12, 700, 0, 0},
    {-16, 500, 1, 0},
    {-11, 300, 2, -13},
    {-12, 700, 2, 0},
    {-16, 500, 1, 0},
    {-9, 300, 28, 0},
    {-12, 300, 22, 0},
}};

// Both ends belong to the range: 34016 is in the second one, 34017 is not.
struct ImageRange
{
    std::uint32_t first;
    std::uint32_t last;
};

/// Button pictures that the suite's common theme holds rather than the program's theme.
constexpr std::array<ImageRange, 3> kCommonThemeImages = {{
    {32427, 32432},
    {34005, 34016},
    {35006, 35009},
}};

/// Pictures that are drawn mirrored in a right-to-left layout.
constexpr std::array<std::uint32_t, 2> kMirroredImages = {32429, 32431};

// kNoImage lies outside these ranges, so a button without a picture counts as the program theme's.
bool inCommonTheme(std::uint32_t image)
{
    return std::any_of(
        kCommonThemeImages.begin(), kCommonThemeImages.end(),
        [image](ImageRange range) { return image >= range.first && image <= range.last; });
}

// Without an environment the layout counts as left-to-right.
bool rightToLeft()
{
    syncmodel::CEnvironmentControl* environment = GetEnvironment();
    return environment && environment->IsRTL();
}

/// English user interface with a Chinese suite language: the small fonts are made larger.
bool chineseOnEnglish()
{
    syncmodel::CEnvironmentControl* environment = GetEnvironment();
    const bool englishUser = QLocale::system().language() == QLocale::English;
    return englishUser && environment && environment->IsChinese();
}

/// A control's rectangle counted from the dialog's leading edge: in a right-to-left dialog x runs
/// from the right, so the bottom row is laid out once and comes out mirrored.
QRect logicalGeometry(const QWidget* dialog, const QRect& rect)
{
    // The mapping is its own inverse, so the same call turns logical into visual positions and
    // back. In a right-to-left dialog 400 wide, a control 80 wide at x 20 goes to x 300, and x 300
    // gives 20 again.
    return QStyle::visualRect(dialog->layoutDirection(), dialog->rect(), rect);
}

/// Moves a control into the bottom row at `left`, counted from the dialog's leading edge.
void placeInBottomRowFrom(QWidget* dialog, QWidget* control, int left)
{
    // The top is worked out from the control's present height, so a control must have its final
    // size before it is placed.
    const int top =
        ostrel::CZeltWindowBackgroundCtrl::BottomRowTop(control->height(), dialog->height());
    control->move(logicalGeometry(dialog, QRect(QPoint(left, top), control->size())).topLeft());
    control->update();
}

/// Moves a control into the bottom row, its trailing edge at `right` from the leading edge.
void placeInBottomRow(QWidget* dialog, QWidget* button, int right)
{
    // `right` is the first pixel after the control: with 380 and a width of 80 it covers 300 to
    // 379.
    placeInBottomRowFrom(dialog, button, right - button->width());
}

/// Where a placed control's leading edge lies, counted from the dialog's leading edge.
int logicalLeft(const QWidget* dialog, const QWidget* control)
{
    return logicalGeometry(dialog, control->geometry()).left();
}

// For an id registered twice this gives the first position.
template<typename Id>
std::optional<std::size_t> positionOf(const std::vector<std::uint32_t>& ids, Id id)
{
    const auto found = std::find(ids.begin(), ids.end(), std::uint32_t(id));
    if (found == ids.end())
        return std::nullopt;
    return std::size_t(found - ids.begin());
}

} // namespace

CKavrelControlConverter::CKavrelControlConverter()
{
    // The colours must be there before CreateTextFonts, which reads them through GetThemeColour.
    LoadThemeColours();
    CreateTextFonts();
    ostrel::CZeltLib::Init(LanguageLibrary(), ThemeLibrary());
}

CKavrelControlConverter::~CKavrelControlConverter()
{
    // The combo boxes are only pointed to, not owned, so clearing their list leaves the objects
    // themselves alone.
    DestroyControls();
    ClearRegistrations();
}

void CKavrelControlConverter::LoadThemeColours()
{
    // The defaults go in first, so a slot whose string is absent, or the whole table when there is
    // no theme library, still has a colour.
    m_themeColours = DefaultThemeColours();
    const platform::ResourceModule* theme = ThemeLibrary();
    if (!theme)
        return;
    // The strings have consecutive ids: slot 5 is read from kFirstThemeColourString + 5.
    for (int slot = 0; slot < kThemeColourCount; ++slot) {
        if (const std::optional<QString> text = theme->string(kFirstThemeColourString + slot))
            m_themeColours[std::size_t(slot)] = ParseThemeColour(*text);
    }
}

void CKavrelControlConverter::CreateTextFonts()
{
    const bool larger = chineseOnEnglish();
    for (int index = 0; index < kFontCount; ++index) {
        const FontDefinition& font = kFonts[std::size_t(index)];
        // A chineseHeight of 0 keeps the normal height, so only indexes 0 and 3 grow.
        const int height = larger && font.chineseHeight ? font.chineseHeight : font.height;
        SetTextFont(index, height, font.weight, GetThemeColour(font.colourSlot));
    }
}

// Replaces the font object of that index, so a pointer obtained earlier from GetFontObject is no
// longer valid afterwards. Static texts already converted keep their font, since QWidget::setFont
// takes a copy.
void CKavrelControlConverter::SetTextFont(int index, int height, int weight, COLORREF colour)
{
    if (index < 0 || index >= kFontCount)
        return;
    auto font = std::make_unique<QFont>();
    ::HarvaneLoadFont(font.get());
    // QFont needs a pixel size above zero, so a height of 0 becomes 1.
    font->setPixelSize(std::max(std::abs(height), 1));
    // Qt accepts weights from 1 to 1000.
    font->setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    m_fonts[std::size_t(index)] = std::move(font);
    m_fontColours[std::size_t(index)] = colour;
}

// The converter keeps ownership; the result is null for an index out of range.
const QFont* CKavrelControlConverter::GetFontObject(int index) const
{
    return index >= 0 && index < kFontCount ? m_fonts[std::size_t(index)].get() : nullptr;
}

// An index out of range gives 0, which is also the value of black.
COLORREF CKavrelControlConverter::GetTextColour(int index) const
{
    return index >= 0 && index < kFontCount ? m_fontColours[std::size_t(index)] : 0;
}

COLORREF CKavrelControlConverter::GetThemeColour(int slot) const
{
    return slot >= 0 && slot < kThemeColourCount ? m_themeColours[std::size_t(slot)] : 0;
}

QString CKavrelControlConverter::GetThemeColourText(int slot) const
{
    // A COLORREF holds red in its lowest byte, so the bytes are written from low to high:
    // 0x00123456 gives "563412". The width of 2 with a '0' fill keeps the leading zero of small
    // values.
    const COLORREF colour = GetThemeColour(slot);
    return u"%1%2%3"_qs.arg(colour & 0xFF, 2, 16, QChar(u'0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QChar(u'0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QChar(u'0'))
        .toUpper();
}

// Fonts made earlier keep the colour they copied; only SetTextFont or CreateTextFonts gives them
// the new one.
COLORREF CKavrelControlConverter::SetThemeColour(int slot, COLORREF colour)
{
    if (slot < 0 || slot >= kThemeColourCount)
        return 0;
    return std::exchange(m_themeColours[std::size_t(slot)], colour);
}

// The three lists grow together, since index i ties an id to its two pictures.
void CKavrelControlConverter::AddButton(std::uint32_t id, std::uint32_t firstImage,
                                        std::uint32_t secondImage)
{
    m_buttonIds.push_back(id);
    m_buttonImages.push_back(firstImage);
    m_buttonImages2.push_back(secondImage);
}

// The font index is not checked here. One out of range leaves the widget its own font at
// conversion and sets text colour 0.
void CKavrelControlConverter::AddStaticText(std::uint32_t id, int font, bool)
{
    m_staticIds.push_back(id);
    m_staticFonts.push_back(font);
}

void CKavrelControlConverter::AddCheckButton(std::uint32_t id, bool textLater)
{
    m_checkIds.push_back(id);
    m_checkTextLater.push_back(textLater);
}

void CKavrelControlConverter::AddRadioButton(std::uint32_t id)
{
    m_radioIds.push_back(id);
}

void CKavrelControlConverter::AddStaticBitmap(std::uint32_t id, std::uint32_t image)
{
    m_bitmapIds.push_back(id);
    m_bitmapImages.push_back(image);
}

void CKavrelControlConverter::AddComboBox(std::uint32_t id, CKavrelComboBoxCtrl& combo)
{
    // Only the address is kept, so the combo object must still exist when ConvertControls attaches
    // it.
    m_comboIds.push_back(id);
    m_combos.push_back(&combo);
}

// Null until ConvertControls has set the dialog, and again once the dialog is destroyed, because
// QPointer clears itself.
QWidget* CKavrelControlConverter::control(std::uint32_t id) const
{
    return m_hDialog ? ostrel::dialogItem(m_hDialog, id) : nullptr;
}

// Each step appends to its wrapper list, so positions match the id lists only when those wrapper
// lists are empty at the start. The bottom row comes last because it is placed by the button
// widths that convertButtons settles.
void CKavrelControlConverter::ConvertControls(QWidget* dialog)
{
    m_hDialog = dialog;
    convertButtons(dialog);
    convertStaticTexts(dialog);
    convertCheckButtons(dialog);
    convertComboBoxes(dialog);
    convertRadioButtons(dialog);
    convertStaticBitmaps(dialog);
    ArrangeDialogButtons(dialog);
}

void CKavrelControlConverter::convertButtons(QWidget* dialog)
{
    for (std::size_t i = 0; i < m_buttonIds.size(); ++i) {
        QWidget* widget = ostrel::dialogItem(dialog, m_buttonIds[i]);
        if (!widget) {
            // The null keeps m_buttons in step with m_buttonIds for the lookups by position.
            m_buttons.push_back(nullptr);
            continue;
        }
        auto button = std::make_unique<ostrel::CZeltCommonButtonCtrl>();
        button->SubclassWindow(widget, ostrel::kCommonButtonMedium);
        // The wrapper has to be in the list before the next two calls, as both find the button
        // there by its id.
        m_buttons.push_back(std::move(button));
        SetButtonBitmaps(m_buttonIds[i], m_buttonImages[i], m_buttonImages2[i]);
        SetButtonText(m_buttonIds[i], 0);
        // Sized last, when the picture and the text are both in place.
        m_buttons.back()->SizeToContent();
    }
}

void CKavrelControlConverter::convertStaticTexts(QWidget* dialog)
{
    for (std::size_t i = 0; i < m_staticIds.size(); ++i) {
        QWidget* widget = ostrel::dialogItem(dialog, m_staticIds[i]);
        // No placeholder is needed: static texts are not looked up by position after the
        // conversion.
        if (!widget)
            continue;
        SetWindowText(widget, LoadResourceString(m_staticIds[i]));
        auto text = std::make_unique<ostrel::CZeltStaticCtrl>();
        text->SubclassWindow(widget);
        // Without a font for the index the widget keeps the one it has.
        if (const QFont* font = GetFontObject(m_staticFonts[i]))
            widget->setFont(*font);
        text->SetTextColor(GetTextColour(m_staticFonts[i]));
        widget->update();
        m_staticCtrls.push_back(std::move(text));
    }
}

void CKavrelControlConverter::convertCheckButtons(QWidget* dialog)
{
    for (std::size_t i = 0; i < m_checkIds.size(); ++i) {
        QWidget* widget = ostrel::dialogItem(dialog, m_checkIds[i]);
        if (!widget) {
            m_checkCtrls.push_back(nullptr);
            continue;
        }
        auto check = std::make_unique<ostrel::CZeltCheckButtonCtrl>();
        // With no text, whether put off or absent from the library, the wrapper is stored
        // unattached. SetSkinnedControlText finds it later by position and attaches it once it has
        // written the text.
        const QString text = m_checkTextLater[i] ? QString() : LoadResourceString(m_checkIds[i]);
        if (!text.isEmpty()) {
            SetWindowText(widget, text);
            check->SubclassWindow(widget);
        }
        m_checkCtrls.push_back(std::move(check));
    }
}

void CKavrelControlConverter::convertComboBoxes(QWidget* dialog)
{
    // The second bound matters after DestroyControls, which empties m_combos but leaves m_comboIds
    // filled.
    for (std::size_t i = 0; i < m_comboIds.size() && i < m_combos.size(); ++i)
        m_combos[i]->Attach(ostrel::dialogItem(dialog, m_comboIds[i]));
}

void CKavrelControlConverter::convertRadioButtons(QWidget* dialog)
{
    for (const std::uint32_t id : m_radioIds) {
        QWidget* widget = ostrel::dialogItem(dialog, id);
        if (!widget) {
            m_radioCtrls.push_back(nullptr);
            continue;
        }
        auto radio = std::make_unique<ostrel::CZeltCheckButtonCtrl>();
        const QString text = LoadResourceString(id);
        // Unlike a check button, a radio button gets its text written even when it is empty, which
        // removes the text from the template. It then stays unattached until SetSkinnedRadioText.
        SetWindowText(widget, text);
        if (!text.isEmpty())
            radio->SubclassWindow(widget);
        m_radioCtrls.push_back(std::move(radio));
    }
}

void CKavrelControlConverter::convertStaticBitmaps(QWidget* dialog)
{
    for (std::size_t i = 0; i < m_bitmapIds.size(); ++i) {
        QWidget* widget = ostrel::dialogItem(dialog, m_bitmapIds[i]);
        if (!widget)
            continue;
        auto skin = std::make_unique<ostrel::CZeltStaticBitmapSkin>();
        skin->SetSkinDef({m_bitmapImages[i], 0, 0});
        skin->Load();
        auto picture = std::make_unique<ostrel::CZeltStaticCtrl>();
        // The control is given a plain pointer to the skin, so the skin is kept in m_bitmapSkins
        // for as long as the control.
        picture->SetSkin(skin.get());
        // The picture becomes visible even if the template had it hidden.
        widget->show();
        picture->SubclassWindow(widget);
        m_bitmapCtrls.push_back(std::move(picture));
        m_bitmapSkins.push_back(std::move(skin));
    }
}

// Gives only buttons that have a wrapper; an id whose widget was absent at conversion yields null.
// The bound on m_buttons lets it run before or during the conversion, when that list is shorter
// than the ids.
ostrel::CZeltCommonButtonCtrl* CKavrelControlConverter::registeredButton(std::uint32_t id) const
{
    for (std::size_t i = 0; i < m_buttonIds.size() && i < m_buttons.size(); ++i) {
        if (m_buttonIds[i] == id && m_buttons[i])
            return m_buttons[i].get();
    }
    return nullptr;
}

// The result is 0 whether or not a button was found, so it tells the caller nothing.
int CKavrelControlConverter::SetButtonBitmaps(std::uint32_t id, std::uint32_t firstImage,
                                              std::uint32_t secondImage)
{
    const std::optional<std::size_t> at = positionOf(m_buttonIds, id);
    if (!at || *at >= m_buttons.size() || !m_buttons[*at])
        return 0;
    ostrel::CZeltCommonButtonCtrl* button = m_buttons[*at].get();
    const bool common = inCommonTheme(firstImage);
    // A common-theme picture given alone brings its neighbour as the second one: 32429 is paired
    // with 32430.
    if (common && secondImage == kNoImage)
        secondImage = firstImage + 1;
    // The pictures come from the module that holds them, whichever button was made before.
    ostrel::CZeltLib::SetResourceInstance(common ? ::Ostrel_GetCommonZRG() : ThemeLibrary());
    // Without a first picture the button keeps the pictures it has, whatever the second is.
    if (firstImage != kNoImage) {
        const bool mirrored =
            rightToLeft()
            && std::find(kMirroredImages.begin(), kMirroredImages.end(), firstImage)
                   != kMirroredImages.end();
        // The button keeps its pictures unmirrored unless asked to mirror them.
        button->SetButtonIcon(firstImage, secondImage, mirrored ? 0 : 1);
    }
    // The resource module is a setting of the whole library, so it is put back to the program's
    // theme for whatever loads next, such as the static bitmap skins.
    ostrel::CZeltLib::SetResourceInstance(ThemeLibrary());
    return 0;
}

int CKavrelControlConverter::SetButtonText(std::uint32_t id, std::uint32_t stringId)
{
    ostrel::CZeltCommonButtonCtrl* button = registeredButton(id);
    // A wrapper that has no window attached counts as not found.
    if (!button || !button->GetHWND())
        return 0;
    const QString text = LoadResourceString(stringId ? stringId : id);
    SetWindowText(button->GetHWND(), text);
    button->SetTooltip(text);
    return 1;
}

// Places each button that exists, hidden ones included, working inwards from Cancel at the
// trailing edge; Help alone stands at the leading edge. OnSize runs it again whenever the dialog's
// size changes.
void CKavrelControlConverter::ArrangeDialogButtons(QWidget* dialog, int okId, int cancelId,
                                                   int helpId)
{
    if (!dialog)
        return;
    const auto idOr = [](int id, std::uint32_t standard) {
        return id == kDefaultButtonId ? standard : std::uint32_t(id);
    };
    QWidget* help = ostrel::dialogItem(dialog, idOr(helpId, kHelp));
    QWidget* cancel = ostrel::dialogItem(dialog, idOr(cancelId, kCancel));
    QWidget* ok = ostrel::dialogItem(dialog, idOr(okId, kOk));
    QWidget* next = ostrel::dialogItem(dialog, kNext);
    QWidget* finish = ostrel::dialogItem(dialog, kFinish);
    QWidget* back = ostrel::dialogItem(dialog, kBack);
    const int width = dialog->width();

    if (help)
        placeInBottomRowFrom(dialog, help, kButtonRowMargin);
    if (cancel)
        placeInBottomRow(dialog, cancel, width - kButtonRowMargin);
    // Without Cancel the row is placed against an empty rectangle at the trailing margin.
    const int cancelLeft =
        cancel ? logicalLeft(dialog, cancel) : width - kButtonRowMargin + kButtonGap;
    // OK, Next and Finish all go into the slot beside Cancel.
    if (ok)
        placeInBottomRow(dialog, ok, cancelLeft - kButtonGap);
    if (next)
        placeInBottomRow(dialog, next, cancelLeft - kButtonGap);
    // Finish takes over the size of Next as well as its place, so the two cover each other
    // exactly.
    if (finish && next)
        finish->setGeometry(next->geometry());
    else if (finish)
        placeInBottomRow(dialog, finish, cancelLeft - kButtonGap);
    // Back stands before Next, or beside Cancel when there is no Next.
    if (back) {
        const int nextLeft = next ? logicalLeft(dialog, next) : cancelLeft;
        placeInBottomRow(dialog, back, nextLeft - kButtonGap);
    }

    // Links each present button to the one before it, so an absent button leaves no break in the
    // tab order, which runs from Help to Cancel.
    QWidget* previous = nullptr;
    for (QWidget* button : {help, back, next, ok, finish, cancel}) {
        if (!button)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

void CKavrelControlConverter::PlaceRightOf(QWidget* dialog, std::uint32_t referenceId,
                                           std::uint32_t movedId)
{
    QWidget* reference = ostrel::dialogItem(dialog, referenceId);
    QWidget* moved = ostrel::dialogItem(dialog, movedId);
    if (!dialog || !reference || !moved)
        return;
    // Resized before placing, since the row's top depends on the height.
    moved->resize(reference->size());
    // The reference must already stand in its final place, because its present geometry is what
    // counts.
    const QRect placed = logicalGeometry(dialog, reference->geometry());
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: a reference at 20 with
    // a width of 80 ends at 99, and the moved control starts at 105. In a right-to-left dialog it
    // lands on the left.
    placeInBottomRowFrom(dialog, moved, placed.right() + 1 + kButtonGap);
}

// Only a control registered in `ids` and present at conversion is changed; for another id the
// result is 0 and the widget keeps its text.
int CKavrelControlConverter::setRegisteredText(
    const std::vector<std::uint32_t>& ids,
    const std::vector<std::unique_ptr<ostrel::CZeltCheckButtonCtrl>>& ctrls, std::uint32_t id,
    const QString& text)
{
    QWidget* widget = id ? control(id) : nullptr;
    if (!widget)
        return 0;
    for (std::size_t i = 0; i < ids.size() && i < ctrls.size(); ++i) {
        if (ids[i] != id || !ctrls[i])
            continue;
        SetWindowText(widget, text);
        widget->update();
        ctrls[i]->SubclassWindow(widget); // attaches a button the conversion left unattached
        return 1;
    }
    return 0;
}

int CKavrelControlConverter::SetSkinnedControlText(std::uint32_t id, const QString& text)
{
    return setRegisteredText(m_checkIds, m_checkCtrls, id, text);
}

int CKavrelControlConverter::SetSkinnedRadioText(std::uint32_t id, const QString& text)
{
    return setRegisteredText(m_radioIds, m_radioCtrls, id, text);
}

// Works for any control of the dialog, registered or not, and attaches no skin.
int CKavrelControlConverter::SetControlText(std::uint32_t id, const QString& text)
{
    QWidget* widget = id ? control(id) : nullptr;
    if (!widget)
        return 0;
    SetWindowText(widget, text);
    widget->update();
    return 1;
}

// The bitmap controls go before the skins they point to. The ids stay registered.
void CKavrelControlConverter::DestroyControls()
{
    m_buttons.clear();
    m_staticCtrls.clear();
    m_checkCtrls.clear();
    m_radioCtrls.clear();
    m_bitmapCtrls.clear();
    m_bitmapSkins.clear();
    m_combos.clear();
}

// Lists that share positions are emptied together, so the next registration starts at 0 in each.
// The wrappers must already be gone through DestroyControls, or their positions would no longer
// match the new ids.
void CKavrelControlConverter::ClearRegistrations()
{
    m_buttonIds.clear();
    m_buttonImages.clear();
    m_buttonImages2.clear();
    m_staticIds.clear();
    m_staticFonts.clear();
    m_checkIds.clear();
    m_checkTextLater.clear();
    m_radioIds.clear();
    m_bitmapIds.clear();
    m_bitmapImages.clear();
    m_comboIds.clear();
    m_combos.clear();
}

} // namespace syncdialogs
