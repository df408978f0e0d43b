// A theme's colour texts: the bytes as UTF-8 and as UTF-16.

#include "syncdialogs/base/themecolours.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto utf8 = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto utf16 =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    const syncdialogs::COLORREF colour =
        syncdialogs::ParseThemeColour(utf8) | syncdialogs::ParseThemeColour(utf16);
    return colour > 0xFFFFFF ? 1 : 0;
}
