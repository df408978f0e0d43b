#pragma once

#include <QFont>
#include <QString>

namespace styleapi {

inline constexpr char kTextFamily[] = "Kavrel Text";
inline constexpr char kTextSemiBoldFamily[] = "Kavrel Text SemiBold";
inline constexpr char kWorldFamily[] = "Kavrel World";
inline constexpr char kWorldScriptFamily[] = "Kavrel World Script";

/// Makes the suite's font families stand for Roboto; fontconfig supplies the scripts that Roboto
/// lacks. Call it before the first such font is used; calling it again is harmless. Ask for the
/// fonts with `QFont(family, size)`: `QFontDatabase::font` ignores substitutes.
inline void installFontSubstitutions()
{
    for (const char* family : {kTextFamily, kTextSemiBoldFamily, kWorldFamily, kWorldScriptFamily})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Roboto"));
}

} // namespace styleapi
