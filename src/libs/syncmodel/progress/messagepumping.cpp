/*
 * Serves a thread's messages for a limited time and tells whether any message reached the counting
 * callback.
 */
#include "syncmodel/progress/messagepumping.h"

#include "platform/event.h"
#include "platform/threads/pumpingwait.h"

namespace syncmodel {

int WaitAndPumpMessages(std::chrono::milliseconds timeout)
{
    // Nothing here sets this event, so the timeout bounds the wait.
    platform::Event never;
    int dispatched = 0;
    const platform::Deferral countOnly = [&dispatched](const platform::MessageEvent&) {
        ++dispatched;
        return false;
    };
    platform::waitPumping(never, timeout, {}, countOnly);
    return dispatched > 0 ? 1 : 0;
}

int PumpPendingMessages()
{
    return WaitAndPumpMessages(std::chrono::milliseconds(0));
}

} // namespace syncmodel
