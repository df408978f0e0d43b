/*
 * Loads the style's pictures by short name: each helper wraps the name in a resource path, and
 * those for pictures with states hand styles::loadStates the words for the states.
 */
#include "styles/tresk/pictures.h"

#include "styles/common/pixmaps.h"

#include <QGuiApplication>

namespace tresk {
namespace {

QString pathOf(const QString& name)
{
    return ":/Shalewick/images/Res/" + name + ".png";
}

} // namespace

QPixmap Pictures::picture(const char* name)
{
    return QPixmap(pathOf(name));
}

StatePixmaps Pictures::captionStates(const char* pattern)
{
    StatePixmaps pixmaps = styles::loadStates(pathOf(pattern), "n", "s", "r");
    if (QGuiApplication::isRightToLeft())
        std::ranges::transform(pixmaps, pixmaps.begin(), styles::mirroredPixmap);
    return pixmaps;
}

StatePixmaps Pictures::buttonStates(const char* pattern)
{
    return styles::loadStates(pathOf(pattern), "normal", "pressed", "rollover");
}

StatePixmaps Pictures::comboStates(const char* pattern, bool directed)
{
    // Only a directed picture in a right-to-left layout asks for another file: "combo_%1_begin"
    // then becomes "combo_%1_begin_rtl", whereas captionStates mirrors the pixmaps it has loaded.
    const QString suffix = directed && QGuiApplication::isRightToLeft() ? "_rtl" : "";
    return styles::loadStates(pathOf(pattern + suffix), "normal", "pushed", "hover");
}

StatePixmaps Pictures::scrollStates(const char* pattern)
{
    return styles::loadStates(pathOf(pattern));
}

} // namespace tresk
