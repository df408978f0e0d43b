#pragma once

#include <cstddef>
#include <span>

namespace tamlin {

/// definitions.xml as one zlib stream, and its size when inflated. The build defines both.
extern const std::span<const unsigned char> kCompressedDefinitions;
extern const std::size_t kDefinitionsSize;

} // namespace tamlin
