#pragma once

// How processes learn that something about some virtual phone has changed. A notice says no more
// than that: whoever hears it compares the phone's state, or reads its change log.

#include "platform/event.h"

#include <functional>
#include <thread>

namespace virtualphone {

/// Wakes every ChangeWatcher of every process. Call it once the change can be read.
void announceChange();

/// The event whose generation differs after every announcement.
class ChangeEvent : public platform::NamedEvent
{
public:
    ChangeEvent();
};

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
