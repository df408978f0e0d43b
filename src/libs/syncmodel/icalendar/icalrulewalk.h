#pragma once

#include "syncmodel/datetime/datetime.h"

#include "platform/export.h"

#include <QString>

#include <functional>
#include <vector>

namespace syncmodel {

/// The occurrences of an iCalendar RRULE on the clock of its start, for the rules that a
/// vCalendar rule cannot say: by the hour, the minute or the second, by days or weeks of the
/// year, and a day picked by its place among several (BYSETPOS). FREQ, INTERVAL, COUNT, UNTIL,
/// BYMONTH, BYWEEKNO, BYYEARDAY, BYMONTHDAY, BYDAY, BYHOUR, BYMINUTE, BYSECOND, BYSETPOS and
/// WKST are followed; week 1 of a year is the first week that holds four of its days. As the
/// calendar's readers do, a start that its rule does not give is not one of its occurrences.
class KAVREL_EXPORT CICalRuleWalk
{
public:
    /// The most periods of the rule's frequency that are looked at: a series whose next
    /// occurrence lies further away is taken to have none.
    static constexpr int kMostPeriods = 100'000;

    /// `toStartClock` turns an UNTIL in UTC into the start's clock. A start of whole days
    /// repeats on days; the rule's times are not looked at.
    CICalRuleWalk(const QString& rule, const CDateTime& start, bool wholeDays,
                  const std::function<CDateTime(const CDateTime& utc)>& toStartClock);

    bool IsWalkable() const { return m_walkable; }
    /// The start, at 00:00:00 for a start of whole days.
    const CDateTime& Start() const { return m_start; }
    /// Gives each occurrence from the start on, in order, until `visit` answers false or the
    /// rule ends.
    void ForEach(const std::function<bool(const CDateTime& occurrence)>& visit) const;

private:
    enum class Frequency { Yearly, Monthly, Weekly, Daily, Hourly, Minutely, Secondly };
    /// A BYDAY item: a weekday (0 Sunday) with its place in the month or year, 0 for every one.
    struct PlacedDay
    {
        int weekday = 0;
        int place = 0;
    };

    void read(const QString& rule,
              const std::function<CDateTime(const CDateTime& utc)>& toStartClock);
    void takeDefaults();
    /// The period's first moment `steps` intervals after the start's.
    CDateTime periodStart(std::int64_t steps) const;
    /// The period's occurrences in order, before BYSETPOS.
    std::vector<CDateTime> candidates(const CDateTime& period) const;
    std::vector<CDateTime> daysOfPeriod(const CDateTime& period) const;
    std::vector<CDateTime> timesOfDay(const CDateTime& day, const CDateTime& period) const;
    bool dayMatches(const CDateTime& day) const;
    CDateTime firstWeekStart(int year) const;
    bool weekMatches(const CDateTime& day) const;
    bool placedDayMatches(const CDateTime& day, const PlacedDay& placed) const;
    std::vector<CDateTime> picked(const std::vector<CDateTime>& found) const;

    bool m_walkable = false;
    Frequency m_frequency = Frequency::Daily;
    CDateTime m_start;
    bool m_wholeDays = false;
    int m_interval = 1;
    int m_count = 0;
    CDateTime m_until;
    int m_weekStart = 1;
    std::vector<int> m_months;
    std::vector<int> m_monthDays;
    std::vector<int> m_yearDays;
    std::vector<int> m_weeks;
    std::vector<PlacedDay> m_days;
    std::vector<int> m_hours;
    std::vector<int> m_minutes;
    std::vector<int> m_seconds;
    std::vector<int> m_setPositions;
};

} // namespace syncmodel
