#pragma once

// Keeps the calling thread's window messages, events and cross-thread calls flowing while it
// waits for other threads or for the phone.

#include "platform/export.h"

#include <chrono>

namespace syncmodel {

/// Serves the thread for up to `timeout`: 1 when at least one posted message was dispatched,
/// else 0.
KAVREL_EXPORT int WaitAndPumpMessages(std::chrono::milliseconds timeout);
/// The same without waiting: only what is pending now.
KAVREL_EXPORT int PumpPendingMessages();

} // namespace syncmodel
