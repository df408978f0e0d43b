/*
 * Holds the pixmaps of the style as members whose initialisers load them, so that constructing a
 * Pictures reads the whole set at once. The private static helpers do the loading and need no
 * finished object, which lets the initialisers call them. As QPixmap needs a QGuiApplication, a
 * Pictures can be made only after the application object. A later change of layout direction does
 * not reload anything.
 */
#pragma once

#include "styles/common/statepixmaps.h"

namespace tresk {

using styles::StatePixmaps;

/// The style's pictures, for the layout direction that the application has when they are loaded.
struct Pictures
{
private:
    static QPixmap picture(const char* name);
    static StatePixmaps captionStates(const char* pattern);
    static StatePixmaps buttonStates(const char* pattern);
    static StatePixmaps comboStates(const char* pattern, bool directed);
    static StatePixmaps scrollStates(const char* pattern);

public:
    QPixmap applicationIcon = picture("tresk-icon-small");
    QPixmap warning = picture("warning");
    QPixmap lineEditFrame = picture("lineedit-frame");
    StatePixmaps minimise = captionStates("button_minimise_%1");
    StatePixmaps close = captionStates("button_close_%1");

    QPixmap unchecked = picture("checkbox_unselected_normal");
    QPixmap uncheckedHover = picture("checkbox_unselected_rollover");
    QPixmap checked = picture("checkbox_selected_normal");
    QPixmap checkedHover = picture("checkbox_selected_rollover");

    StatePixmaps button = buttonStates("medium_button_unfocused_%1");
    StatePixmaps buttonFocused = buttonStates("medium_button_focused_%1");
    QPixmap buttonDisabled = picture("medium_button_disabled");

    QPixmap progressBackground = picture("progressbar-background");
    QPixmap progress = picture("progressbar");
    QPixmap stepBackground = picture("stepprogressbar-background");
    QPixmap stepProgress = picture("stepprogressbar");
    QPixmap glowLeft = picture("stepprogressbar-glow-left");
    QPixmap glowRight = picture("stepprogressbar-glow-right");

    // The two ends differ by side and so are directed; the middle serves both directions and is
    // loaded without the right-to-left suffix.
    StatePixmaps comboBegin = comboStates("combo_%1_begin", true);
    StatePixmaps comboMiddle = comboStates("combo_%1_middle", false);
    StatePixmaps comboEnd = comboStates("combo_%1_end", true);

    // Its width is the style's PM_ScrollBarExtent, so another picture here changes the thickness
    // of the scroll bars.
    QPixmap scrollBackgroundV = picture("scrollbar-background-vertical");
    QPixmap scrollBackgroundH = picture("scrollbar-background-horizontal");
    StatePixmaps scrollUp = scrollStates("scrollbar-up-%1");
    StatePixmaps scrollDown = scrollStates("scrollbar-down-%1");
    StatePixmaps scrollLeft = scrollStates("scrollbar-left-%1");
    StatePixmaps scrollRight = scrollStates("scrollbar-right-%1");
    StatePixmaps scrollSlider = scrollStates("scrollbar-slider-%1");
    StatePixmaps scrollHandle = scrollStates("scrollbar-handle-%1");
};

} // namespace tresk
