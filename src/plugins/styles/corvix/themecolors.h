/*
 * Holds the theme's colours as compile-time constants, so they need no initialisation order, and
 * gathers them in kThemeColors for lookup by position. The table lists them in the order of their
 * declarations, so inserting, removing or moving an entry shifts the index of those after it.
 * kShadowMarker stays outside the table because it is a signal placed in a palette.
 */
#pragma once

#include <QColor>

/// The theme's colours.
namespace corvix::color {

// Painted by drawTitle at half opacity, one pixel right of and below the title, so it appears
// weaker than this value.
inline constexpr QColor kTitleShadow(70, 70, 70);
// drawTitle lowers the alpha of its own copy for an inactive window; the constant stays opaque.
inline constexpr QColor kTitleText(255, 255, 255);
// Forms an engraved edge with kTitleLineLight: drawTitleBar puts this line directly above the
// light one.
inline constexpr QColor kTitleLineDark(35, 35, 35);
inline constexpr QColor kTitleLineLight(90, 90, 90);
inline constexpr QColor kMenuBarTextInactive(255, 255, 255);
inline constexpr QColor kMenuBarText(255, 255, 255);
// Black at alpha 20 of 255, about 8 percent, which darkens whatever lies below: white 255 becomes
// 235.
inline constexpr QColor kFaintShade(0, 0, 0, 20);
// The counterpart of kFaintShade: it lifts black from 0 to 20 and leaves white unchanged.
inline constexpr QColor kFaintLight(255, 255, 255, 20);
inline constexpr QColor kWindowFrameDark(65, 112, 124);
inline constexpr QColor kWindowFrame(67, 114, 126);
inline constexpr QColor kSliderTick(160, 160, 164);
inline constexpr QColor kAccentPale(200, 225, 230);
inline constexpr QColor kAccentSoft(154, 200, 209);
inline constexpr QColor kPaleGrey(229, 229, 229);
inline constexpr QColor kMenuArrowSelected(73, 153, 189);
inline constexpr QColor kMenuFrame(220, 220, 220);
inline constexpr QColor kMenuSeparator(157, 157, 161);
inline constexpr QColor kTabLine(210, 210, 210);
inline constexpr QColor kToolBoxLine(200, 200, 200);
inline constexpr QColor kArrow(89, 89, 89);
inline constexpr QColor kArrowDisabled(118, 118, 118);
inline constexpr QColor kHeaderDropDownSorted(68, 166, 186);
inline constexpr QColor kHeaderDropDown(125, 125, 125);
inline constexpr QColor kHeaderArrow(89, 89, 89);
inline constexpr QColor kHeaderArrowSorted(68, 166, 186);
inline constexpr QColor kHeaderSeparator(218, 218, 218);
inline constexpr QColor kRowHeaderLine(192, 192, 192);
// Translucent, so what lies below shows through: over white, alpha 50 gives about (205, 215, 255).
inline constexpr QColor kSlideSelected(0, 50, 255, 50);
inline constexpr QColor kSlideFocused(80, 130, 255, 40);
inline constexpr QColor kPlayerDivider(214, 214, 214);
inline constexpr QColor kStepMarkLight(255, 255, 255);
inline constexpr QColor kStepMarkDark(200, 200, 200);
inline constexpr QColor kWindow(255, 255, 255);
inline constexpr QColor kBubble(246, 246, 246);
inline constexpr QColor kPopup(248, 248, 248);
inline constexpr QColor kPopupFrame(220, 220, 220);
inline constexpr QColor kMenu(255, 255, 255);
inline constexpr QColor kSubMenuTextSelected(255, 255, 255);
inline constexpr QColor kBubbleFrame(220, 220, 220);
inline constexpr QColor kPlayerPressed(0, 0, 0, 20);
// Over white this comes out as about (218, 230, 230).
inline constexpr QColor kPlayerHover(64, 128, 128, 50);
inline constexpr QColor kHighlight(182, 227, 237);
inline constexpr QColor kHighlightedText(255, 255, 255);
inline constexpr QColor kHelp(254, 238, 194);
inline constexpr QColor kHelpFrame(172, 172, 172);
inline constexpr QColor kNavigationTextChecked(0, 0, 0);
inline constexpr QColor kChoiceTextChecked(0, 0, 0);
// Fills the main window and the dark band of dialogs. It is the last entry of kThemeColors, at
// index 47.
inline constexpr QColor kCaption(55, 55, 55);

/// The colours by key.
inline constexpr QColor kThemeColors[] = {
    kTitleShadow,
    kTitleText,
    kTitleLineDark,
    kTitleLineLight,
    kMenuBarTextInactive,
    kMenuBarText,
    kFaintShade,
    kFaintLight,
    kWindowFrameDark,
    kWindowFrame,
    kSliderTick,
    kAccentPale,
    kAccentSoft,
    kPaleGrey,
    kMenuArrowSelected,
    kMenuFrame,
    kMenuSeparator,
    kTabLine,
    kToolBoxLine,
    kArrow,
    kArrowDisabled,
    kHeaderDropDownSorted,
    kHeaderDropDown,
    kHeaderArrow,
    kHeaderArrowSorted,
    kHeaderSeparator,
    kRowHeaderLine,
    kSlideSelected,
    kSlideFocused,
    kPlayerDivider,
    kStepMarkLight,
    kStepMarkDark,
    kWindow,
    kBubble,
    kPopup,
    kPopupFrame,
    kMenu,
    kSubMenuTextSelected,
    kBubbleFrame,
    kPlayerPressed,
    kPlayerHover,
    kHighlight,
    kHighlightedText,
    kHelp,
    kHelpFrame,
    kNavigationTextChecked,
    kChoiceTextChecked,
    kCaption,
};

/// As a palette's disabled Midlight, this asks `drawItemText` for text with a shadow.
inline constexpr QColor kShadowMarker(234, 156, 193, 217);

} // namespace corvix::color
