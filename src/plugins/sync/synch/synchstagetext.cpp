/*
 * Composes the progress line that names the application being read or written, and keeps the
 * writing lines by side and type, so that a write loop composes each once until Write clears them.
 */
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

const QString& CSynch::writingStageText(int side, int type)
{
    // An empty text is kept as well, so it is not composed again.
    const auto [found, added] = m_writingStageTexts.try_emplace({side, type});
    if (added)
        found->second = stageText(side, type, false);
    return found->second;
}

} // namespace synch
