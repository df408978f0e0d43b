#pragma once

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// The iCalendar code of a weekday, 0 Sunday to 6 Saturday: "SU" to "SA".
KAVREL_EXPORT QString DayCode(int weekday);

/// The weekday of an iCalendar code, 0 Sunday; -1 for a text that is none.
KAVREL_EXPORT int DayCodeIndex(QStringView code);

} // namespace syncmodel
