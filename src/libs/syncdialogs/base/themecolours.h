#pragma once

#include "platform/export.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace syncdialogs {

using COLORREF = std::uint32_t;

/// Slots of a dialog's theme colour table; the theme's strings 9000 + slot replace the defaults.
inline constexpr int kThemeColourCount = 29;
inline constexpr std::uint32_t kFirstThemeColourString = 9000;

/// The table before the theme is read. Slots 18 to 27 have no default of their own and are
/// black until the theme gives them a colour.
KAVREL_EXPORT std::array<COLORREF, kThemeColourCount> DefaultThemeColours();

/// A theme colour string: up to three decimal numbers red, green and blue (0x00BBGGRR), each
/// separated from the next by one character, of which only the first 15 characters count. A
/// missing number is 0, and only the low 8 bits of each are used.
KAVREL_EXPORT COLORREF ParseThemeColour(QStringView text);

} // namespace syncdialogs
