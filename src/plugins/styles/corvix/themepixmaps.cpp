/*
 * Builds the resource paths of the theme's pictures and does the loading, choosing and turning
 * that ThemePixmaps and IndicatorPixmaps rely on.
 */
#include "styles/corvix/themepixmaps.h"

#include "styles/common/pixmaps.h"

namespace corvix {
namespace {

QString pathOf(const char* folder, const char* name)
{
    // Starting from a QString makes each + join strings instead of adding pointers. The name "day"
    // in "icons" gives ":/CorvixThemes/CorvixTheme/icons/day.png"; a %1 in the name survives for a
    // later arg call.
    return QString(kDefaultFolder) + folder + '/' + name + ".png";
}

} // namespace

QString imagePath(const char* name)
{
    return pathOf("images", name);
}

QString iconPath(const char* name)
{
    return pathOf("icons", name);
}

QString guidePath(const char* name)
{
    return pathOf("guides", name);
}

IndicatorPixmaps::IndicatorPixmaps(const QString& pattern)
    : uncheckedHover(pattern.arg("unchecked-hover"))
    , unchecked(pattern.arg("unchecked-normal"))
    , checkedHover(pattern.arg("checked-hover"))
    , checked(pattern.arg("checked-normal"))
    , disabled(pattern.arg("disabled"))
{}

const QPixmap& IndicatorPixmaps::forState(QStyle::State state) const
{
    // Tested first, so a disabled indicator looks the same whether it is checked or not.
    if (!(state & QStyle::State_Enabled))
        return disabled;
    if (state & QStyle::State_MouseOver)
        return state & QStyle::State_On ? checkedHover : uncheckedHover;
    return state & QStyle::State_On ? checked : unchecked;
}

StatePixmaps ThemePixmaps::launcherStates(const char* pattern)
{
    return styles::loadStates(imagePath(pattern), "normal", "down", "mouseover");
}

QPixmap ThemePixmaps::turned(const QPixmap& pixmap)
{
    return styles::rotatedPixmap(pixmap, -90);
}

StatePixmaps ThemePixmaps::turned(StatePixmaps pixmaps)
{
    for (QPixmap& pixmap : pixmaps)
        pixmap = turned(pixmap);
    // The parameter is a copy, so the caller's upright pictures stay as they were.
    return pixmaps;
}

} // namespace corvix
