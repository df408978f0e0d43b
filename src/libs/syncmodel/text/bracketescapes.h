#pragma once

#include "platform/export.h"

#include <cstddef>

namespace syncmodel {

/// Decodes, in place, the escapes of a mail profile's name as the registry keeps it: "[" and two
/// bytes, each one hexadecimal digit as 0x70 + value, the low digit first ("[pr" is a blank).
/// The text ends at its terminator or at `length`. A decoded "[" is itself decoded with the two
/// bytes after it; a "[" with fewer than two bytes after it ends the decoding there. Without a
/// decoded escape the buffer is left untouched; otherwise it is cleared over its whole length and
/// holds the new text.
KAVREL_EXPORT void DecodeBracketEscapes(char* buffer, std::size_t length);

} // namespace syncmodel
