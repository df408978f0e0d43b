#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quenlo2 {

/// The longest text that a number field of a page takes.
inline constexpr qsizetype kLongestIntegerText = 31;

/// Reads an edit control's text as one whole number by a format such as "%d": after the "%",
/// "l" (long) or "s" (short, 16 bits signed) may follow; "d" reads a signed number, any other
/// letter an unsigned one, which refuses a minus sign. Blanks and tabs may stand around the
/// number, nothing else. Zero is accepted only when written with the digit 0. A value outside
/// its size, or a text longer than the field, is refused, never cut. An unsigned value is
/// given as its 32 bits.
std::optional<std::int32_t> ScanIntegerText(const QString& text, const QString& format);

/// The value as the format writes it.
QString FormatIntegerText(std::int32_t value, const QString& format);

} // namespace quenlo2
