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

/// Runs `work` on a thread of its own while the event loop turns, and returns once it has ended:
/// for a blocking step of the test's own, such as running a program and waiting for it, that
/// would otherwise hold the GUI thread as if the code under test held it.
void runBesideEventLoop(const std::function<void()>& work);

} // namespace support
