#pragma once

#include "platform/export.h"

#include <string_view>

namespace tamlin {

/// Whether the file is an encrypted Windows Media (ASF) file. False for every other file, and for
/// one that cannot be read. Reads the file's header only; needs no control unit; thread-safe.
KAVREL_EXPORT bool isContentProtected(std::u16string_view path);

} // namespace tamlin
