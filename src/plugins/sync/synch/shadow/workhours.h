#pragma once

#include "syncmodel/setup/synchsetup.h"

#include <QString>

namespace synch {

/// 1 when the date is a working day of the settings and its time of day lies in working hours
/// [start, end), else 0. Only the time of day of the settings' start and end counts; a start or
/// an end that gives no time, such as an empty one, sets no bound on its side of the day.
int IsInWorkHours(const QString& text, const syncmodel::CSynchSetup& setup);

} // namespace synch
