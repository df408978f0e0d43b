/*
 * Sets up the application's look in an order that the steps depend on: the resource bundle is
 * registered, the theme is given paths inside it, the style derives its palette from the theme's
 * colours, and the tool tips start from that palette.
 */
#include "flickwell/theme/look.h"

#include "flickwell/theme/style.h"
#include "flickwell/theme/themehelper.h"
#include "platform/resolver.h"
#include "styleapi/fonts.h"

#include <QApplication>
#include <QResource>
#include <QToolTip>

namespace flickwell {
namespace {

constexpr int kApplicationPointSize = 10;
constexpr char kThemeRoot[] = "/Theme/";

QString themeResourceFile()
{
    return platform::resourceFolder() + QStringLiteral("/trevik.rcc");
}

/// Each registration of the theme's resources is undone when the application object goes.
void unregisterThemeResources()
{
    // Must name the same file and root as the registration, or Qt finds nothing to undo.
    QResource::unregisterResource(themeResourceFile(), kThemeRoot);
}

void applyToolTipColors()
{
    // Starts from the application's palette, so that the roles not set here match it.
    QPalette colors = QApplication::palette();
    colors.setColor(QPalette::ToolTipBase,
                    CThemeHelper::color(CTheme::ToolTip, CTheme::Background));
    colors.setColor(QPalette::ToolTipText,
                    CThemeHelper::color(CTheme::ToolTip, CTheme::Foreground));
    QToolTip::setPalette(colors);
}

} // namespace

bool installLook()
{
    if (!QResource::registerResource(themeResourceFile(), kThemeRoot))
        return false;
    qAddPostRoutine(unregisterThemeResources);

    auto* theme = new CTheme(":/Theme/Resources/DefaultTheme17.xml", ":/Theme/");
    theme->setParent(qApp);
    // CStyle::standardPalette() reads its colours through CThemeHelper, so the theme must be set
    // before the palette is asked for.
    CThemeHelper::setTheme(theme);

    auto* style = new CStyle;
    const QPalette colors = style->standardPalette();
    QApplication::setStyle(style);
    QApplication::setPalette(colors);
    applyToolTipColors();

    styleapi::installFontSubstitutions();
    QApplication::setFont(QFont(styleapi::kWorldScriptFamily, kApplicationPointSize));
    return true;
}

} // namespace flickwell
