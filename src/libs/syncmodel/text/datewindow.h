#pragma once

#include "syncmodel/datetime/datetime.h"

#include "platform/export.h"

namespace syncmodel {

/// Units of a date window.
enum WindowUnit : int {
    kWindowDays = 1,
    kWindowWeeks = 7,
    kWindowMonths = 30,
    kWindowYears = 365,
};

/// The day at 00:00:00 that lies `count` units before (`backwards`) or after the base; forwards
/// one day more. Months keep the base's day, cut to the month. Another unit leaves `out`.
KAVREL_EXPORT void ComputeDateWindowLimit(CDateTime& out, const CDateTime& base, int count,
                                          int unit, bool backwards);

} // namespace syncmodel
