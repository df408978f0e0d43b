#pragma once

#include "platform/export.h"

#include <cstdint>
#include <string_view>

namespace gantry {

/// Content-type codes: WSP's well-known numbers, and two of our own that travel as text.
constexpr std::uint8_t kTypeAny = 0x00;
constexpr std::uint8_t kTypeTextPlain = 0x03;
constexpr std::uint8_t kTypeSmil = 0x7D;
constexpr std::uint8_t kTypeWav = 0x7E;
/// No code: the part's MIME text applies.
constexpr std::uint8_t kTypeNone = 0xFF;

/// The code for exactly this spelling, or kTypeNone.
KAVREL_EXPORT std::uint8_t MapMimeStringToTypeCode(const char* mimeType);
/// A static text, or null for an unknown code.
KAVREL_EXPORT const char* MapTypeCodeToMimeString(std::uint8_t code);

struct ContentType
{
    std::uint8_t code;
    const char* mimeType;
    std::string_view extensions = {}; ///< Lower case, separated by spaces.
};

/// Look-ups for the library's own use. Both ignore case and answer null when nothing matches.
const ContentType* contentTypeByName(std::string_view mimeType);
const ContentType* contentTypeByExtension(std::string_view extension);

} // namespace gantry
