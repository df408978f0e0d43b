#pragma once

#include <cstdint>

namespace harvane {

/// The connectivity layer's words and bytes, as the launcher's signals name them. Queued
/// connections find these by the names "DWORD" and "BYTE*", which device management registers.
using DWORD = std::uint32_t;
using BYTE = unsigned char;

} // namespace harvane
