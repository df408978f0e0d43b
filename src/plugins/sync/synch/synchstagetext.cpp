#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include "syncmodel/maps/mapsetup.h"

namespace synch {

namespace {

constexpr int kStringReadingFrom = 1061;
constexpr int kStringWritingTo = 1062;

} // namespace

QString CSynch::stageText(int side, int type, bool reading)
{
    const QString description = displayName(side, type);
    if (!description.isEmpty()) {
        return FormatText(
            CSynchApp::instance().string(reading ? kStringReadingFrom : kStringWritingTo),
            {description});
    }
    return syncmodel::KnownApplicationStageText(engineKey(side, type), reading,
                                                CSynchApp::instance().resources());
}

} // namespace synch
