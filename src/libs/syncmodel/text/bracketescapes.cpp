/*
 * Replaces three-byte escapes by single bytes in a copy of the buffer's text, and writes the copy
 * back only when something was decoded.
 */
#include "syncmodel/text/bracketescapes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace syncmodel {

namespace {

constexpr char kEscape = '[';
constexpr unsigned kDigitBase = 0x70;

unsigned char decodedByte(unsigned char low, unsigned char high)
{
    // For "[qt", low 0x71 gives 1 and high 0x74 gives 4, so the byte is 4 * 16 + 1 = 0x41, "A".
    return static_cast<unsigned char>((high - kDigitBase) * 16 + (low - kDigitBase));
}

} // namespace

void DecodeBracketEscapes(char* buffer, std::size_t length)
{
    if (!buffer || length == 0)
        return;
    const std::size_t textLength = strnlen(buffer, length);
    std::string text(buffer, textLength);

    bool decoded = false;
    // Each round removes two bytes, so the scan ends; a decoded "[" starts a new round.
    for (std::size_t at = text.find(kEscape); at != std::string::npos; at = text.find(kEscape)) {
        if (text.size() - at < 3)
            break;
        const auto low = static_cast<unsigned char>(text[at + 1]);
        const auto high = static_cast<unsigned char>(text[at + 2]);
        const unsigned char byte = decodedByte(low, high);
        decoded = true;
        if (byte == 0) {
            text.resize(at); // a decoded terminator ends the text
            break;
        }
        text.replace(at, 3, 1, static_cast<char>(byte));
    }
    if (!decoded)
        return;
    // Decoding has shortened the text by at least two bytes, so the cleared rest always leaves a
    // terminator behind it.
    std::memset(buffer, 0, length);
    std::memcpy(buffer, text.data(), std::min(text.size(), length));
}

} // namespace syncmodel
