#pragma once

#include "tamlin/mp4/composedmovie.h"

#include <optional>

namespace tamlin {

/// The "ftyp" box, and its size.
Bytes mp4WriteFileType(const ComposedMovie& movie);
std::uint64_t mp4FileTypeSize(const ComposedMovie& movie);

/// The size of the "moov" box that `mp4WriteMovie` writes, counted from the tables.
std::uint64_t mp4MovieSize(const ComposedMovie& movie, std::size_t reservedSize);

/// The "moov" box for media data that begins at `mediaPosition`, with `reservedSize` bytes of free
/// space at its end. Its size does not depend on that position. Nothing when an offset or a
/// duration does not fit into 32 bits.
std::optional<Bytes> mp4WriteMovie(const ComposedMovie& movie, std::uint64_t mediaPosition,
                                   std::size_t reservedSize);

} // namespace tamlin
