#pragma once

// How processes learn that something about some virtual phone has changed. A notice says no more
// than that: whoever hears it compares the phone's state, or reads its change log.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace virtualphone {

/// Wakes every ChangeWatcher of every process. Call it once the change can be read.
void announceChange();

/// Differs after every announcement. Cheap enough to be asked on every call.
std::uint64_t changeCount();

/// Returns when changeCount() differs from `seen`, the time is up, or `stop` is requested.
void waitForChange(std::uint64_t seen, std::chrono::milliseconds timeout, std::stop_token stop);

/// A thread that calls a function at its start, after every announcement, and twice a second in
/// case a process died before it could announce its change.
class ChangeWatcher
{
public:
    /// `onChange` keeps alive what it uses, because it may be the one to destroy the watcher.
    explicit ChangeWatcher(std::function<void()> onChange);
    /// Waits for the function to return, unless it is the caller.
    ~ChangeWatcher();

private:
    std::jthread m_thread;
};

} // namespace virtualphone
