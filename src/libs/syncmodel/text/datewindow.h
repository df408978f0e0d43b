#pragma once

#include "syncmodel/datetime/datetime.h"

#include "platform/export.h"

#include <QString>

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

/// The end text that a window whose end has no unit is given: the last second of the year 4500.
inline constexpr char16_t kOpenWindowEndText[] = u"45001231T235959";

/// How far ahead of today a new partnership's calendar window reaches.
inline constexpr int kDefaultWindowEndCount = 1;
inline constexpr int kDefaultWindowEndUnit = kWindowMonths;

/// The end, as a date text, up to which repeats are expanded into single occurrences: the
/// window's end, or, for a window without end, the end of a new partnership's window from
/// `now`, so that a repeat without end gives a bounded number of occurrences.
KAVREL_EXPORT QString ComputeExpansionEnd(const QString& windowEnd, const CDateTime& now);

} // namespace syncmodel
