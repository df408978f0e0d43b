#pragma once

// The clock of the engine's waits for the browser extension. Each wait is a round of at most a
// second in which the thread goes on serving its window messages; tests put in a clock of their
// own, so that the minute and two-minute limits pass without waiting for them.

#include <chrono>
#include <cstdint>

namespace platform {
class Event;
}

namespace pindle {

class IExchangeClock
{
public:
    virtual ~IExchangeClock() = default;
    /// Milliseconds from any start.
    virtual std::int64_t now() = 0;
    /// Waits for the event for up to `round` while the thread's messages are dispatched: true
    /// when it is set.
    virtual bool waitRound(platform::Event& event, std::chrono::milliseconds round) = 0;
};

IExchangeClock& exchangeClock();
/// Null puts the steady clock back. The caller keeps ownership.
void setExchangeClock(IExchangeClock* clock);

} // namespace pindle
