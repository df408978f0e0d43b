/*
 * Chooses who carries out requests to the desktop: the replacement if one is set, else the
 * recorder when wanted, else the desktop itself.
 */
#include "platform/outwardactions.h"

#include "platform/actionrecorder.h"
#include "platform/desktopactions.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<IOutwardActions*> replacement = nullptr;

} // namespace

bool IOutwardActions::openWatched(const QUrl& target, const std::function<void()>& onFailure)
{
    const bool opened = open(target);
    if (!opened && onFailure)
        onFailure();
    return opened;
}

IOutwardActions& outwardActions()
{
    static ActionRecorder recorder;
    static DesktopActions desktop;

    // Read once into a local, so a concurrent reset to null cannot come between test and use.
    if (IOutwardActions* actions = replacement)
        return *actions;
    if (ActionRecorder::isWanted())
        return recorder;
    return desktop;
}

void setOutwardActions(IOutwardActions* actions)
{
    replacement = actions;
}

} // namespace platform
