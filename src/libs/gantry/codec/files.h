#pragma once

#include "gantry/wsp/octetreader.h"

#include <cstdio>
#include <functional>

namespace gantry {

/// Answers a result code. `spareRoom` octets can be appended to `data` without moving it.
int readWholeFile(const char16_t* path, Octets& data, std::size_t spareRoom = 0);

/// Lets `write` fill a temporary file, which takes the place of `path` only when all went well.
/// Answers the result of `write`, a result code of its own, or `errno` when the stream failed.
int replaceFile(const char16_t* path, const std::function<int(std::FILE*)>& write);

/// Answers the number of octets written, 0 without a stream.
int writeOctets(std::FILE* stream, OctetView octets);

} // namespace gantry
