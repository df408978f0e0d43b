#pragma once

// Text helpers of the conversions. The phone's limits count UTF-16 units.

#include <QString>

#include <cstdint>
#include <optional>

namespace phoneengine {

/// The first `size` units of the text, one fewer where the cut would split a surrogate pair; a
/// size of 0 or less gives an empty text.
QString CutText(const QString& text, int size);
/// Every CR LF pair replaced by `replacement`; removed when it is 0.
QString ReplaceLineBreaks(const QString& text, char16_t replacement);
/// Every LF that is not already after a CR made CR LF.
QString ToCrLf(const QString& text);
/// The record id as eight upper-case hexadecimal digits.
QString IdText(std::uint32_t id);

} // namespace phoneengine

namespace phoneengine {

/// The number that the leading hexadecimal digits of a key give; none for a key that does not
/// start with one.
std::optional<std::uint32_t> KeyNumber(const QString& key);

} // namespace phoneengine
