/*
 * Counts waits in milliseconds; adding to the unlimited value overflows.
 */
#pragma once

#include <chrono>

namespace platform {

using Timeout = std::chrono::milliseconds;

inline constexpr Timeout kForever = Timeout::max();

} // namespace platform
