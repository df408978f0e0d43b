#pragma once

#include <QFont>
#include <QStyle>

#include <memory>
#include <optional>

/// What the workspace style (key "CorvixTheme") answers beyond Qt's own numbers. Under any other
/// style a metric is 0, a pixmap is null and an element draws nothing; callers must cope with that.
namespace corvix {

inline constexpr char kStyleKey[] = "CorvixTheme";

/// Dynamic string property of a widget that the style sheet selects on.
inline constexpr char kThemeRole[] = "com_kavrel_themeRole";
/// Dynamic string property of a widget that the style's sizing and drawing code reads.
inline constexpr char kStyleRole[] = "com_kavrel_qstyleRole";
/// String-list property of the application: the custom widget classes that the style can draw.
inline constexpr char kCustomWidgets[] = "com_kavrel_customWidgets";

/// Button icons and other small pictures that callers may load by name.
inline constexpr char kIconFolder[] = ":/CorvixThemes/CorvixTheme/icons/";

inline constexpr auto PM_NavigationIconInset = QStyle::PixelMetric(QStyle::PM_CustomBase + 0);
inline constexpr auto PM_HeaderDropDownWidth = QStyle::PixelMetric(QStyle::PM_CustomBase + 1);
inline constexpr auto PM_ThumbnailShadow = QStyle::PixelMetric(QStyle::PM_CustomBase + 2);
inline constexpr auto PM_NavigationIconSize = QStyle::PixelMetric(QStyle::PM_CustomBase + 3);
inline constexpr auto PM_CaptionEndSpacing = QStyle::PixelMetric(QStyle::PM_CustomBase + 4);
inline constexpr auto PM_NavigationButtonHeight = QStyle::PixelMetric(QStyle::PM_CustomBase + 5);
/// The point size of a caption's title; 0 from a style that draws it in the caption's own font.
inline constexpr auto PM_CaptionTitlePointSize = QStyle::PixelMetric(QStyle::PM_CustomBase + 6);

inline constexpr auto PE_DropShadow = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 0);
inline constexpr auto PE_GroupRow = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 1);
/// Chosen by the widget's style role.
inline constexpr auto PE_WindowBackground = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 2);
inline constexpr auto PE_HeaderDropDown = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 3);
inline constexpr auto PE_SlideBackground = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 4);
inline constexpr auto PE_ThumbnailShadow = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 5);

/// Takes a `styleapi::StepBarOption`.
inline constexpr auto CE_StepProgressBar = QStyle::ControlElement(QStyle::CE_CustomBase + 0);
/// Takes a `corvix::RangeSliderOption`.
inline constexpr auto CC_RangeSlider = QStyle::ComplexControl(QStyle::CC_CustomBase + 0);

inline constexpr auto SP_Splash = QStyle::StandardPixmap(QStyle::SP_CustomBase + 1);
inline constexpr auto SP_MakerLogo = QStyle::StandardPixmap(QStyle::SP_CustomBase + 2);
inline constexpr auto SP_AppIconMedium = QStyle::StandardPixmap(QStyle::SP_CustomBase + 3);
/// Null unless some loaded bundle holds "about-screen-background.png".
inline constexpr auto SP_AboutBackground = QStyle::StandardPixmap(QStyle::SP_CustomBase + 4);
/// Asked for by the main window; the style has no picture for it.
inline constexpr auto SP_Restore = QStyle::StandardPixmap(QStyle::SP_CustomBase + 5);
inline constexpr auto SP_CloseButtonAlone = QStyle::StandardPixmap(QStyle::SP_CustomBase + 6);
inline constexpr auto SP_SearchMoveArea = QStyle::StandardPixmap(QStyle::SP_CustomBase + 7);
/// As large as the option's rectangle; paler without `State_HasFocus`.
inline constexpr auto SP_ItemHighlight = QStyle::StandardPixmap(QStyle::SP_CustomBase + 8);
/// Needs an option, whose state chooses the picture.
inline constexpr auto SP_StorageButton = QStyle::StandardPixmap(QStyle::SP_CustomBase + 9);
/// For `standardIcon` with a `QStyleOptionButton`: the theme's icon for the option's text.
inline constexpr auto SP_ButtonIconForText = QStyle::StandardPixmap(QStyle::SP_CustomBase + 10);
inline constexpr auto SP_UserError = QStyle::StandardPixmap(QStyle::SP_CustomBase + 11);
inline constexpr auto SP_Warning = QStyle::StandardPixmap(QStyle::SP_CustomBase + 12);
inline constexpr auto SP_AppIconLarge = QStyle::StandardPixmap(QStyle::SP_CustomBase + 13);
inline constexpr auto SP_MoreEvents = QStyle::StandardPixmap(QStyle::SP_CustomBase + 14);
inline constexpr auto SP_Memo = QStyle::StandardPixmap(QStyle::SP_CustomBase + 15);
inline constexpr auto SP_Meeting = QStyle::StandardPixmap(QStyle::SP_CustomBase + 16);
inline constexpr auto SP_Reminder = QStyle::StandardPixmap(QStyle::SP_CustomBase + 17);
inline constexpr auto SP_Birthday = QStyle::StandardPixmap(QStyle::SP_CustomBase + 18);
inline constexpr auto SP_Recurring = QStyle::StandardPixmap(QStyle::SP_CustomBase + 19);
inline constexpr auto SP_Alarm = QStyle::StandardPixmap(QStyle::SP_CustomBase + 20);
inline constexpr auto SP_DayMode = QStyle::StandardPixmap(QStyle::SP_CustomBase + 21);
inline constexpr auto SP_DayModeSelected = QStyle::StandardPixmap(QStyle::SP_CustomBase + 22);
inline constexpr auto SP_WeekMode = QStyle::StandardPixmap(QStyle::SP_CustomBase + 23);
inline constexpr auto SP_WeekModeSelected = QStyle::StandardPixmap(QStyle::SP_CustomBase + 24);
inline constexpr auto SP_MonthMode = QStyle::StandardPixmap(QStyle::SP_CustomBase + 25);
inline constexpr auto SP_MonthModeSelected = QStyle::StandardPixmap(QStyle::SP_CustomBase + 26);
inline constexpr auto SP_ListMode = QStyle::StandardPixmap(QStyle::SP_CustomBase + 27);
inline constexpr auto SP_ListModeSelected = QStyle::StandardPixmap(QStyle::SP_CustomBase + 28);

/// The font hints take a `QFont**` as their return data; ask for them through `themeFont`.
inline constexpr auto SH_PlainFont = QStyle::StyleHint(QStyle::SH_CustomBase + 1);
inline constexpr auto SH_BoldFont = QStyle::StyleHint(QStyle::SH_CustomBase + 2);
inline constexpr auto SH_ItalicFont = QStyle::StyleHint(QStyle::SH_CustomBase + 3);
inline constexpr auto SH_BoldItalicFont = QStyle::StyleHint(QStyle::SH_CustomBase + 4);
/// Takes a `const QStyle**` as its return data; ask for it through `themeStyle`.
inline constexpr auto SH_StyleObject = QStyle::StyleHint(QStyle::SH_CustomBase + 20);

namespace detail {

/// Asks a hint whose return data is the address of a pointer.
template<typename T>
T* askForPointer(const QStyle& style, QStyle::StyleHint hint)
{
    T* pointer = nullptr;
    style.styleHint(hint, nullptr, nullptr, reinterpret_cast<QStyleHintReturn*>(&pointer));
    return pointer;
}

} // namespace detail

/// The font that `style` gives for one of the four font hints; nothing under any other style.
inline std::optional<QFont> themeFont(const QStyle& style, QStyle::StyleHint hint)
{
    const std::unique_ptr<QFont> font(detail::askForPointer<QFont>(style, hint));
    return font ? std::optional(*font) : std::nullopt;
}

/// The font that `style` gives for one of the four font hints; under any other style, `fallback`
/// made bold, italic or both, as the hint says.
inline QFont themeFontOr(const QStyle& style, QStyle::StyleHint hint, QFont fallback = QFont())
{
    if (auto font = themeFont(style, hint))
        return *font;
    if (hint == SH_BoldFont || hint == SH_BoldItalicFont)
        fallback.setBold(true);
    if (hint == SH_ItalicFont || hint == SH_BoldItalicFont)
        fallback.setItalic(true);
    return fallback;
}

/// The workspace style behind `style`, which may be Qt's style-sheet wrapper; null if there is
/// none.
inline const QStyle* themeStyle(const QStyle& style)
{
    return detail::askForPointer<const QStyle>(style, SH_StyleObject);
}

} // namespace corvix
