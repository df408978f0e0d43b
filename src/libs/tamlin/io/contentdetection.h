#pragma once

#include "tamlin/base/fourcc.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tamlin {

/// The size, with its header, of the ID3v2 tag that `head` begins with; 0 when there is none.
std::int64_t leadingId3TagSize(std::span<const std::uint8_t> head);

// Each of these gives a TAMLIN_FOURCC_DATATYPE_*, which is ..._ANY when it cannot tell.

/// By the signature in a file's first bytes.
FourCC detectBySignature(std::span<const std::uint8_t> head);
/// By a start code, frame header or brand near the start of the media data.
FourCC detectByScan(std::span<const std::uint8_t> data, std::u16string_view location);
FourCC detectByName(std::u16string_view location);

} // namespace tamlin
