// The span that moves an old start into the synchronised window, along its repeat rule.

#include "sync/engines/phone/engine/dates.h"
#include "sync/engines/phone/engine/synchapp.h"

#include "syncmodel/vobject/repeat.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kDaysInWeek = 7;

CDateTime withYear(int year, const CDateTime& date)
{
    return Clamped(year, date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(),
                   date.GetSecond());
}

/// The first weekly occurrence on or after the bound.
CDateTime weeklyShift(const CDateTime& start, const CDateTime& bound, int interval)
{
    const std::int64_t step = std::int64_t(kDaysInWeek) * interval * 86400;
    const std::int64_t behind = bound.SecondsSince(start);
    const std::int64_t steps = std::max<std::int64_t>((behind + step - 1) / step, 1);
    return start.AddSeconds(steps * step);
}

/// The first monthly occurrence on or after the bound.
CDateTime monthlyShift(const CDateTime& start, const CDateTime& bound, int interval)
{
    CDateTime moved = start;
    for (std::int64_t months = interval; moved < bound; months += interval) {
        moved = Clamped(start.GetYear(), int(start.GetMonth() + months), start.GetDay(),
                        start.GetHour(), start.GetMinute(), start.GetSecond());
        if (!moved.IsValid())
            break;
    }
    return moved;
}

/// The same day of the year in the bound's year; a 29 February goes on to the next leap year.
CDateTime yearlyShift(const CDateTime& start, const CDateTime& bound)
{
    CDateTime moved = withYear(bound.GetYear(), start);
    if (start.GetMonth() != 2 || start.GetDay() != 29)
        return moved;
    while (moved.IsValid() && moved.GetDay() != 29)
        moved = Clamped(moved.GetYear() + 1, 2, 29, start.GetHour(), start.GetMinute(),
                        start.GetSecond());
    return moved;
}

} // namespace

DateSpan CSynchApp::GetWindowShift(const QString& start, const QString& bound,
                                   const QString& rule) const
{
    if (start.isEmpty() || bound.isEmpty())
        return {};
    const CDateTime from = ParseDate(start);
    const CDateTime limit = ParseDate(bound);
    if (!from.IsValid() || !limit.IsValid())
        return {0, false};
    CvRepeat repeat;
    repeat.Parse(rule);
    // A rule without a positive interval never moves on; it counts as no repeat.
    const bool steps = repeat.interval >= 1;
    CDateTime moved;
    if (repeat.frequency == CvRepeat::kDaily && steps)
        moved = AtTime(limit, from.GetHour(), from.GetMinute(), from.GetSecond());
    else if (repeat.frequency == CvRepeat::kWeekly && steps)
        moved = weeklyShift(from, limit, repeat.interval);
    else if (repeat.frequency == CvRepeat::kMonthlyByDay && steps)
        moved = monthlyShift(from, limit, repeat.interval);
    else
        moved = yearlyShift(from, limit);
    if (!moved.IsValid())
        return {0, false};
    return {moved.SecondsSince(from), true};
}

} // namespace phoneengine
