/*
 * Works out the limits of a date window, and from them a bounded end for expanding repeats.
 */
#include "syncmodel/text/datewindow.h"

#include "syncmodel/datetime/isodate.h"

namespace syncmodel {

void ComputeDateWindowLimit(CDateTime& out, const CDateTime& base, int count, int unit,
                            bool backwards)
{
    if (!base.IsValid())
        return;
    switch (unit) {
    case kWindowDays:
    case kWindowWeeks: {
        const int days = unit * count;
        // The extra day forwards puts the limit at the midnight after the last day: one week gives
        // 7 + 1 = 8 days.
        out = base.AddDays(backwards ? -days : days + 1).GetDate();
        return;
    }
    case kWindowMonths:
    case kWindowYears: {
        const int months = unit == kWindowMonths ? count : 12 * count;
        const int steps = backwards ? -months : months;
        // Counting months from zero carries the year: November 2023 plus 3 is 24289, which gives
        // 2024 and month 2. Day 30 is then cut to 29.
        const int index = base.GetYear() * 12 + (base.GetMonth() - 1) + steps;
        const int year = index / 12;
        const int month = index % 12 + 1;
        const int day = std::min(base.GetDay(), DaysInMonth(year, month));
        CDateTime limit(year, month, day);
        if (!backwards)
            limit = limit.AddDays(1);
        out = limit;
        return;
    }
    default:
        return;
    }
}

QString ComputeExpansionEnd(const QString& windowEnd, const CDateTime& now)
{
    // Date texts of this fixed-width form sort in time order.
    if (windowEnd < QString::fromUtf16(kOpenWindowEndText))
        return windowEnd;
    CDateTime end;
    ComputeDateWindowLimit(end, now, kDefaultWindowEndCount, kDefaultWindowEndUnit, false);
    QString text;
    FormatIsoDateTime(end, text, false);
    return text.isEmpty() ? windowEnd : text;
}

} // namespace syncmodel
