#pragma once

#include <filesystem>

namespace mediafilters {

/// Turns the user-data box in the movie box of an MP4 file into free space. The movie box must
/// precede the media data.
bool blankUserDataBox(const std::filesystem::path& path);

} // namespace mediafilters
