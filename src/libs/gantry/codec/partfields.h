#pragma once

#include <cstdint>

namespace gantry {

/// The content-type parameters and part headers that name a part (WAP-230, tables 38 and 39).
constexpr std::uint8_t kPartNameParameter = 0x85;
constexpr std::uint8_t kPartFilenameParameter = 0x86;
constexpr std::uint8_t kPartContentLocation = 0x8E;
constexpr std::uint8_t kPartContentId = 0xC0;

} // namespace gantry
