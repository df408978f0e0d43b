#pragma once

// Theme colours, the suite's font and crash reporting.

#include "ostrel/imaging/bitmaputil.h"

#include <QFont>
#include <QMap>

#include <utility>

namespace ostrel {

/// Theme colours "r,g,b" read from string resources, cached per module and id.
class KAVREL_EXPORT CStrColorLoader
{
public:
    /// The process's cache; empty again after every change of theme.
    static CStrColorLoader& instance();
    static void ResetThemeColorCache();

    virtual ~CStrColorLoader() = default;

    /// False when the string is missing; the colour is then left as it was.
    bool LoadColor(ModuleHandle module, std::uint32_t id, COLORREF& colour);

    /// The colour of a text: the digits at its start and after each of the first two commas,
    /// each at most 255.
    static COLORREF parseColor(QStringView text);

private:
    QMap<std::pair<ModuleHandle, std::uint32_t>, COLORREF> m_cache;
};

/// Adds the theme's private fonts, TTF 34004, 34003, 34001 and 34002, and the suite's
/// substitutions.
KAVREL_EXPORT void LoadPrivateFonts();
/// Loads the private fonts once per process.
KAVREL_EXPORT void loadPrivateFontsOnce();
/// Removes the fonts that LoadPrivateFonts added.
KAVREL_EXPORT void removePrivateFonts();

/// The suite font of a pixel height (a positive height is the line height) and weight 100-900.
KAVREL_EXPORT QFont suiteFont(int pixelHeight, int weight);

} // namespace ostrel

// The library's exported functions.
/// The colour of the string in that module, the theme's when null; 0 when missing.
KAVREL_EXPORT ostrel::COLORREF HarvaneLoadColor(ostrel::ModuleHandle module, std::uint32_t id);
/// Loads the private fonts on the first call; then gives the font the suite's family.
KAVREL_EXPORT void HarvaneLoadFont(QFont* font);
/// Installs the crash filter; always 1.
KAVREL_EXPORT int HarvaneInitializeWER();
