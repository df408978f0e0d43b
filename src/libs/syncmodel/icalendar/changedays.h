#pragma once

// The days of a zone's yearly change as a VTIMEZONE rule names them. A change on a week of a month
// whose time runs into the day before or after, such as 26:00 of the Thursday after the 21st,
// falls on another weekday within seven other days: "BYDAY=FR;BYMONTHDAY=23,...,29". When those
// days run into the next month they are named as days of the year, counted from the end where
// February 29 would move them.

#include "platform/export.h"
#include "platform/zones/zonetable.h"

#include <QString>

#include <optional>

namespace syncmodel {

/// The rule items after FREQ=YEARLY that name the change's day, such as "BYDAY=-1SU;BYMONTH=3",
/// or "BYMONTHDAY=2;BYMONTH=3" for a change on a date.
KAVREL_EXPORT QString ChangeDayItems(const platform::SystemTime& change);

/// A change of a week of a month, read from a rule that names seven days in a row.
struct ChangeWeek
{
    int month = 0;
    /// 0 Sunday.
    int dayOfWeek = 0;
    /// 1 to 4, 5 the last.
    int week = 0;
    /// The days the change lies after the day its week and weekday give; negative before it.
    int daysAfter = 0;
};

/// The change of a rule's BYDAY of one weekday without position and a BYMONTHDAY or BYYEARDAY of
/// seven days in a row, all counted from the same end; `month` is the rule's month for
/// BYMONTHDAY. None for any other rule.
KAVREL_EXPORT std::optional<ChangeWeek> ReadChangeWeek(const QString& byDay,
                                                       const QString& byMonthDay,
                                                       const QString& byYearDay, int month);

} // namespace syncmodel
