#pragma once

#include "tamlin/bitstream/bytes.h"

#include <optional>
#include <string>

namespace tamlin {

/// A byte that belongs to no valid sequence becomes the code point U+10FE00 plus its value.
std::u16string utf8ToWide(ByteView bytes);

/// Decodes the system code page.
std::u16string ansiToWide(ByteView bytes);

/// Encodes the text up to its first zero character.
std::string wideToUtf8(std::u16string_view text);

/// Swaps the two bytes of every code unit, for a text read in the other byte order.
void swapUtf16Bytes(std::u16string& text);
/// Decodes a text of unknown encoding up to its first zero: as UTF-8 when it looks like that.
std::u16string readLegacyText(ByteView bytes);

std::u16string_view untilZero(std::u16string_view text);
std::u16string decimalText(std::int64_t number);

struct NumberPair
{
    std::int16_t first = 0;
    std::int16_t second = 0;

    bool operator==(const NumberPair&) const = default;
};

/// Reads texts such as "3", "3/12" and "3 of 12".
std::optional<NumberPair> parseNumberPair(std::u16string_view text);

} // namespace tamlin
