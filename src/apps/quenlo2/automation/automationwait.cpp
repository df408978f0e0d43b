/*
 * Blocks an automation call until an event is set while the calling thread goes on serving its own
 * events.
 */
#include "quenlo2/automation/automationwait.h"

#include "quenlo2/environment/environment.h"

#include "platform/threads/pumpingwait.h"
#include "syncmodel/environment/environmentcontrol.h"

namespace quenlo2 {

namespace {

const QString kFinishedEvent = u"%COMPANY%.%PRODUCT%.Synch.Finished.Event"_qs;

} // namespace

WaitEnd WaitServing(platform::Event& event, int sliceMs, const std::function<bool()>& abandon)
{
    for (;;) {
        // The second test catches an event set just as the slice ran out, before the wait can
        // count as abandoned.
        if (platform::waitPumping(event, platform::Timeout(sliceMs)) || event.isSet())
            return WaitEnd::Signalled;
        if (abandon && abandon())
            return WaitEnd::Abandoned;
    }
}

std::unique_ptr<platform::NamedEvent> CreateFinishedEvent()
{
    std::unique_ptr<platform::NamedEvent> event =
        GetEnvironmentControl().CreateNamedEvent(kFinishedEvent);
    // An event of this name may still be set from an earlier run, which would end the new wait at
    // once.
    if (event)
        event->reset();
    return event;
}

} // namespace quenlo2
