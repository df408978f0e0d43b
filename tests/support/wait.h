#pragma once

#include <chrono>
#include <functional>

namespace support {

/// Generous, since tests share a loaded machine; a passing test never waits this long.
inline constexpr std::chrono::seconds kPatience{60};

/// Runs the event loop until `condition` holds. False when the deadline passed first.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds deadline = kPatience);

/// Delivers the events that are pending, deferred deletions included.
void processPendingEvents();

} // namespace support
