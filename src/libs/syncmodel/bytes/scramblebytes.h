#pragma once

#include "platform/export.h"

#include <cstdint>

namespace syncmodel {

/// The sync family's keyless byte transform, which hides encoded settings streams and sync logs:
/// each byte on its own, alike wherever it lies. Applying it twice gives the bytes back, so it
/// both encodes and decodes. Stored files depend on its pattern: it never changes. Answers 0.
KAVREL_EXPORT int ScrambleBytes(std::uint8_t* bytes, std::uint32_t count);

} // namespace syncmodel
