#pragma once

// The blend and the key-colour region that the image utility and the library's bitmap operations
// share.

#include "platform/export.h"

#include <QImage>
#include <QRegion>

#include <cstddef>
#include <cstdint>

namespace ostrel {

/// Per byte: (top × weight + bottom × (255 − weight)) >> 8, so that a weight of 255 gives the top
/// one step darker and 0 the bottom one step darker.
KAVREL_EXPORT void blendBytes(const std::uint8_t* weight, const std::uint8_t* top,
                              const std::uint8_t* bottom, std::uint8_t* out, std::size_t length);

/// 1 when the pixel 0x00RRGGBB matches the key: exactly with tolerance 0, otherwise when each
/// byte lies from key − tolerance − 1 to key + tolerance.
KAVREL_EXPORT int testColorMatch(std::uint32_t pixel, std::uint32_t key, std::uint32_t tolerance);

/// Every run of pixels that do not match the key, row by row; empty, not null, when all match.
KAVREL_EXPORT QRegion regionOfImage(const QImage& image, std::uint32_t key,
                                    std::uint32_t tolerance);

} // namespace ostrel
