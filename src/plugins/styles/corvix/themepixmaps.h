/*
 * Declares the theme's pictures and loads them through default member initialisers, so
 * constructing a ThemePixmaps reads the whole set at once. This needs a running QGuiApplication,
 * as QPixmap does. Fields made by turned copy pictures from other fields, and members are
 * initialised in declaration order, so a source must stay above the fields derived from it. The
 * drawing code then only picks a field and, for a StatePixmaps, a look.
 */
#pragma once

#include "styles/common/statepixmaps.h"

namespace corvix {

using styles::StatePixmaps;

// The leading ":/" selects Qt's resource system. The trailing slash is required, because pathOf
// appends the folder name directly.
inline constexpr char kDefaultFolder[] = ":/CorvixThemes/CorvixTheme/";

QString imagePath(const char* name);
QString iconPath(const char* name);
QString guidePath(const char* name);

/// The pictures of a check box or radio button.
struct IndicatorPixmaps
{
    // The pattern is a full path with a %1, which is replaced by each state's word: "checkbox-%1"
    // leads to checkbox-checked-hover.png and its siblings.
    explicit IndicatorPixmaps(const QString& pattern);
    // The reference points into this object, so it must not outlive it.
    const QPixmap& forState(QStyle::State state) const;

    QPixmap uncheckedHover;
    QPixmap unchecked;
    QPixmap checkedHover;
    QPixmap checked;
    QPixmap disabled;
};

/// The pictures that the style draws itself. One that is missing is null, and draws nothing.
struct ThemePixmaps
{
private:
    // QPixmap does not report a failed load; the field just stays null.
    static QPixmap image(const char* name) { return QPixmap(imagePath(name)); }
    static QPixmap icon(const char* name) { return QPixmap(iconPath(name)); }
    static QPixmap guide(const char* name) { return QPixmap(guidePath(name)); }
    // The pattern contains a %1 for the word of each state, and loadStates supplies its default
    // words here.
    static StatePixmaps states(const char* pattern)
    {
        return styles::loadStates(imagePath(pattern));
    }
    // For pictures whose files are named with "normal", "down" and "mouseover" in place of the
    // default words.
    static StatePixmaps launcherStates(const char* pattern);
    // A quarter turn that makes horizontal scroll bar parts from the vertical ones, such as the
    // left arrow from the up arrow.
    static QPixmap turned(const QPixmap& pixmap);
    static StatePixmaps turned(StatePixmaps pixmaps);

public:
    QPixmap scrollGrooveV = image("scrollbar-background-vertical");
    // Reads scrollGrooveV, so it has to be declared after it.
    QPixmap scrollGrooveH = turned(scrollGrooveV);
    StatePixmaps scrollUpArrow = states("scrollbar-up-%1");
    StatePixmaps scrollDownArrow = states("scrollbar-down-%1");
    StatePixmaps scrollLeftArrow = turned(scrollUpArrow);
    StatePixmaps scrollRightArrow = turned(scrollDownArrow);
    StatePixmaps scrollSliderV = states("scrollbar-slider-%1");
    StatePixmaps scrollHandleV = states("scrollbar-handle-%1");
    StatePixmaps scrollSliderH = turned(scrollSliderV);
    StatePixmaps scrollHandleH = turned(scrollHandleV);

    StatePixmaps pushButton = states("button-%1");
    // The words carry their own hyphen because the normal file has none: they give
    // button-hilighted.png, button-pressed-hilighted.png and button-hover-hilighted.png.
    StatePixmaps pushButtonFocused =
        styles::loadStates(imagePath("button-%1hilighted"), "", "pressed-", "hover-");
    QPixmap pushButtonDisabled = image("button-disabled");
    // Only the first word is replaced, so the Normal look comes from
    // radio-pushbutton-selected.png. panelImage uses that look for the chosen view button of a
    // file dialog.
    StatePixmaps radioPushButton = styles::loadStates(imagePath("radio-pushbutton-%1"), "selected");
    StatePixmaps tinyButton = states("tiny-button-%1");
    StatePixmaps storageButton = states("storage-button-%1");
    StatePixmaps navButtonFirst = states("navigation-button-first-%1");
    StatePixmaps navButtonMiddle = states("navigation-button-middle-%1");
    StatePixmaps navButtonLast = states("navigation-button-last-%1");
    QPixmap navMenuIcon = icon("but_navigationmenu_16");
    StatePixmaps connButtonLeft = states("connectivity-button-left-%1");
    StatePixmaps connButtonMiddle = states("connectivity-button-middle-%1");
    StatePixmaps connButtonRight = states("connectivity-button-right-%1");
    StatePixmaps launcherButtonLeft = launcherStates("launcher-button-%1-left");
    StatePixmaps launcherButtonMiddle = launcherStates("launcher-button-%1-middle");
    StatePixmaps launcherButtonRight = launcherStates("launcher-button-%1-right");
    QPixmap videoEditorButton = image("videoeditor-button");
    QPixmap playerButton = image("musicview-player-button");
    QPixmap videoFrame = image("video-frame");

    // The title-bar sets serve both themePixmap, which returns the Normal look, and
    // drawTitleBarButton, which also uses the others.
    StatePixmaps titleMinimize = states("titlebar-minimize-button-%1");
    StatePixmaps titleMaximize = states("titlebar-maximize-button-%1");
    StatePixmaps titleRestore = states("titlebar-restore-button-%1");
    StatePixmaps titleClose = states("titlebar-close-button-%1");
    StatePixmaps titleCloseAlone = states("titlebar-close-button-onlyone-%1");

    // Braces are needed because the constructor is explicit and takes a path, not a pixmap.
    IndicatorPixmaps checkBox{imagePath("checkbox-%1")};
    IndicatorPixmaps radioButton{imagePath("radiobutton-%1")};
    QPixmap checkMark = image("checkmark");
    QPixmap tabSelected = image("tabbar-tab-selected");
    QPixmap tabUnselected = image("tabbar-tab-unselected");
    StatePixmaps headerSection = states("header-background-%1");
    // itemHighlight stretches this to the item's size with margins of 2 pixels, so its border has
    // to fit within them.
    QPixmap itemHighlight = image("item-hilight");

    QPixmap searchSliderGroove = image("search-slider-background");
    QPixmap sliderHandle = image("slider-handle");
    QPixmap sliderGrooveActive = image("slider-background-active");
    QPixmap sliderGroovePassive = image("slider-background-passive");
    QPixmap zoomSliderActive = image("zoom-slider-active");
    QPixmap zoomMinus = image("zoom-slider-minus");
    QPixmap zoomPlus = image("zoom-slider-plus");
    QPixmap volumeIcon = image("volume-slider-icon");
    QPixmap videoBarInPoint = image("videobar-inpoint");
    QPixmap videoBarEndPoint = image("videobar-endpoint");

    QPixmap dropShadow = image("drop-shadow");
    QPixmap thumbShadow = image("thumb-shadow");
    // Its height also sets the height of the dark band in drawDialogBackground, so a taller
    // picture makes a taller band.
    QPixmap dialogBackground = image("dialog-background");
    QPixmap aboutTopGradient = image("about-top-gradient");
    QPixmap slideBackground = image("slide-background");
    QPixmap searchMoveArea = image("search-move-area");

    QPixmap makerLogo = image("kavrel-logo");
    QPixmap appIconSmall = image("exp_application_16");
    QPixmap appIconMedium = image("application-icon-medium");
    QPixmap appIconLarge = image("application-icon-large");
    QPixmap guideWarning = guide("gw_warning_32");
    QPixmap guideInformation = guide("gw_information_32");
    QPixmap guideUserError = guide("gw_usererror_32");

    // Each of the arrays is in the order of its standard-pixmap numbers.
    QPixmap moreEventsIcon = icon("more_events");
    // calendarPixmap indexes this by the distance from SP_Memo, so it needs an entry for each
    // number up to SP_Birthday.
    std::array<QPixmap, 4> entryTypeIcons{icon("memo"), icon("meeting"), icon("reminder"),
                                          icon("birthday")};
    std::array<QPixmap, 2> entryMarkIcons{icon("recurring_event"), icon("alarm")};
    // Each mode has its plain icon followed by its selected one. Index 5 is therefore
    // "month_selected"; a new mode must add both, in this order.
    std::array<QPixmap, 8> calendarModeIcons{
        icon("day"),   icon("day_selected"),   icon("week"), icon("week_selected"),
        icon("month"), icon("month_selected"), icon("list"), icon("list_selected")};
};

} // namespace corvix
