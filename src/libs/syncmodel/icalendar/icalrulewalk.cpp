/*
 * Expands an iCalendar recurrence rule into the date-times at which a series occurs, counted from
 * its start. Construction does the parsing: read() checks the rule and sets m_walkable as its last
 * step, and takeDefaults() then fills in the day parts that the rule leaves to the start.
 * ForEach() walks one period of the rule's frequency after another, where periodStart() gives the
 * period, candidates() combines its matching days with their times, and picked() applies BYSETPOS.
 * The walk changes no member, and its comparisons are made on the start's clock. A rule that can't
 * be read gives no occurrences.
 */
#include "syncmodel/icalendar/icalrulewalk.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/icalendar/daycodes.h"
#include "syncmodel/icalendar/icalhelper.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace syncmodel {

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kMonthsPerYear = 12;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kSecondsPerHour = 3'600;
constexpr std::int64_t kSecondsPerMinute = 60;
/// The end of a day that an UNTIL of a date alone names: its occurrences are the series'.
constexpr std::int64_t kLastSecondOfDay = kSecondsPerDay - 1;

// Turns the negative index of an unknown code into an empty optional, so that read() can tell it
// from a weekday.
std::optional<int> dayCodeIndex(QStringView code)
{
    const int day = DayCodeIndex(code);
    return day < 0 ? std::nullopt : std::optional<int>(day);
}

/// A list of whole numbers within [lowest, highest], 0 left out where `zeroAllowed` is false;
/// none when an item is no such number.
std::optional<std::vector<int>> numbers(const QString& list, int lowest, int highest,
                                        bool zeroAllowed = true)
{
    // An absent rule part arrives as an empty string and gives an empty list, which later means
    // "no restriction". An empty optional means a bad item and makes read() give up the whole
    // rule.
    std::vector<int> found;
    for (const QString& item : list.split(u',', Qt::SkipEmptyParts)) {
        bool number = false;
        const int value = item.trimmed().toInt(&number);
        if (!number || value < lowest || value > highest || (!zeroAllowed && value == 0))
            return std::nullopt;
        found.push_back(value);
    }
    // Ascending values without repeats let timesOfDay() build its times in order, and keep
    // "BYHOUR=9,9" from giving an occurrence twice.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// The day's place in a span of `length` days of which it is the `index`th (1 first): counted
/// from the span's start as 1, 2 … for its weekday, and from its end as -1, -2 …
bool isPlace(int index, int length, int place)
{
    // Day 10 of a month is in the second run of seven, (10 - 1) / 7 + 1 = 2, so it matches place
    // 2. Day 25 of 31 gives (31 - 25) / 7 + 1 = 1 and so matches -1, while day 24 gives 2 and
    // matches -2.
    return place > 0 ? (index - 1) / kDaysPerWeek + 1 == place
                     : (length - index) / kDaysPerWeek + 1 == -place;
}

/// Whether the `index`th of `length` places (1 first) is in the list, which counts from the
/// start as 1, 2 … and from the end as -1, -2 …
bool isListedPlace(const std::vector<int>& list, int index, int length)
{
    return std::any_of(list.begin(), list.end(), [&](int place) {
        // With 365 places, -1 becomes 365 + 1 - 1 = 365. A place beyond the span, such as -366
        // here, becomes 0 and matches nothing, as index starts at 1.
        return index == (place > 0 ? place : length + 1 + place);
    });
}

int dayOfYear(const CDateTime& day)
{
    return int(day.GetDate().SecondsSince(CDateTime(day.GetYear(), 1, 1)) / kSecondsPerDay) + 1;
}

int daysInYear(int year)
{
    return int(CDateTime(year + 1, 1, 1).SecondsSince(CDateTime(year, 1, 1)) / kSecondsPerDay);
}

} // namespace

// For whole days the start loses its time of day, because the occurrences are then bare dates and
// ForEach() would otherwise drop the first one as earlier than the start. toStartClock is called
// during construction and not kept.
CICalRuleWalk::CICalRuleWalk(const QString& rule, const CDateTime& start, bool wholeDays,
                             const std::function<CDateTime(const CDateTime& utc)>& toStartClock)
    : m_start(wholeDays ? start.GetDate() : start)
    , m_wholeDays(wholeDays)
{
    if (!start.IsValid())
        return;
    read(rule, toStartClock);
    if (m_walkable)
        takeDefaults();
}

// Leaves early on the first part it can't accept, before m_walkable is set. Members filled up to
// that point then go unused, since both the constructor and ForEach() check that flag.
void CICalRuleWalk::read(const QString& rule,
                         const std::function<CDateTime(const CDateTime& utc)>& toStartClock)
{
    QHash<QString, QString> items;
    for (const QString& item : rule.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        // Names are upper-cased so that lookups ignore case. An item without "=" is skipped, and
        // of a repeated name the last value wins.
        if (equals >= 0)
            items.insert(item.left(equals).trimmed().toUpper(), item.mid(equals + 1).trimmed());
    }
    static const QHash<QString, Frequency> kFrequencies = {
        {u"YEARLY"_qs, Frequency::Yearly},    {u"MONTHLY"_qs, Frequency::Monthly},
        {u"WEEKLY"_qs, Frequency::Weekly},    {u"DAILY"_qs, Frequency::Daily},
        {u"HOURLY"_qs, Frequency::Hourly},    {u"MINUTELY"_qs, Frequency::Minutely},
        {u"SECONDLY"_qs, Frequency::Secondly}};
    // A missing FREQ looks up an empty string, which the table doesn't hold, so it ends here like
    // an unknown one.
    const auto frequency = kFrequencies.constFind(items.value(u"FREQ"_qs).toUpper());
    if (frequency == kFrequencies.cend())
        return;
    m_frequency = *frequency;
    // This comparison, like the one in timesOfDay(), needs Frequency to be ordered from the
    // longest period to the shortest. A series of whole days has no hours, minutes or seconds to
    // step by.
    if (m_wholeDays && m_frequency > Frequency::Daily)
        return;

    bool number = true;
    if (items.contains(u"INTERVAL"_qs))
        m_interval = items.value(u"INTERVAL"_qs).toInt(&number);
    // An interval of 0 would make periodStart() return the same period at each step, and a
    // negative one would walk backwards.
    if (!number || m_interval < 1)
        return;
    // COUNT takes precedence: when it is present, UNTIL isn't looked at.
    if (items.contains(u"COUNT"_qs))
        m_count = std::max(items.value(u"COUNT"_qs).toInt(), 0);
    else if (items.contains(u"UNTIL"_qs)) {
        const QString until = items.value(u"UNTIL"_qs).toUpper();
        // Eight characters are a date alone, so 20240310 becomes 10 March 23:59:59 and still
        // admits occurrences during that day. A trailing Z marks UTC, which has to be moved to the
        // start's clock before it can be compared with occurrences.
        if (until.size() == 8)
            m_until = ReadDate(until).AddSeconds(kLastSecondOfDay);
        else if (until.endsWith(u'Z'))
            m_until = toStartClock(ReadDateTimeAsIs(until));
        else
            m_until = ReadDateTimeAsIs(until);
        // ForEach() takes an invalid m_until as "no end", so an unreadable UNTIL has to stop here
        // or the series would run on past it.
        if (!m_until.IsValid())
            return;
    }

    // "-1FR" splits into place -1 and code FR; "FR" has an empty first group, which toInt() below
    // turns into place 0, meaning that weekday wherever it falls.
    static const QRegularExpression kPlacedDay(u"^([+-]?\\d{1,2})?([A-Z]{2})$"_qs);
    for (const QString& item : items.value(u"BYDAY"_qs).toUpper().split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch found = kPlacedDay.match(item.trimmed());
        const std::optional<int> weekday =
            found.hasMatch() ? dayCodeIndex(found.capturedView(2)) : std::nullopt;
        const int place = found.capturedView(1).toInt();
        // A weekday falls at most 53 times in a year, so a larger place could never match.
        if (!weekday || std::abs(place) > 53)
            return;
        m_days.push_back({*weekday, place});
    }
    const auto months = numbers(items.value(u"BYMONTH"_qs), 1, kMonthsPerYear);
    const auto monthDays = numbers(items.value(u"BYMONTHDAY"_qs), -31, 31, false);
    const auto hours = numbers(items.value(u"BYHOUR"_qs), 0, 23);
    const auto minutes = numbers(items.value(u"BYMINUTE"_qs), 0, 59);
    const auto seconds = numbers(items.value(u"BYSECOND"_qs), 0, 60);
    const auto yearDays = numbers(items.value(u"BYYEARDAY"_qs), -366, 366, false);
    const auto weeks = numbers(items.value(u"BYWEEKNO"_qs), -53, 53, false);
    const auto positions = numbers(items.value(u"BYSETPOS"_qs), -366, 366, false);
    const std::optional<int> weekStart =
        items.contains(u"WKST"_qs) ? dayCodeIndex(items.value(u"WKST"_qs).toUpper()) : 1;
    if (!months || !monthDays || !yearDays || !weeks || !hours || !minutes || !seconds || !positions
        || !weekStart)
        return;
    m_months = *months;
    m_monthDays = *monthDays;
    m_yearDays = *yearDays;
    m_weeks = *weeks;
    m_hours = *hours;
    m_minutes = *minutes;
    m_seconds = *seconds;
    m_setPositions = *positions;
    m_weekStart = *weekStart;
    m_walkable = true;
}

// Without these defaults a yearly, monthly or weekly rule such as a bare FREQ=MONTHLY would match
// each day of its period. Days are matched, not clamped: a monthly series that starts on the 31st
// skips shorter months, and a yearly one from 29 February falls in leap years. Daily and finer
// frequencies need nothing, as their period lies within one day.
void CICalRuleWalk::takeDefaults()
{
    // A rule that names no day takes its start's, as far as its frequency leaves it open.
    if (!m_days.empty() || !m_monthDays.empty() || !m_yearDays.empty() || !m_weeks.empty())
        return;
    switch (m_frequency) {
    case Frequency::Yearly:
        if (m_months.empty())
            m_months.push_back(m_start.GetMonth());
        m_monthDays.push_back(m_start.GetDay());
        break;
    case Frequency::Monthly:
        m_monthDays.push_back(m_start.GetDay());
        break;
    case Frequency::Weekly:
        m_days.push_back({m_start.GetDayOfWeek(), 0});
        break;
    default:
        break;
    }
}

// Periods are computed from the start and the step number, not from the previous period, so that
// no error builds up. The first may begin before the start itself, as a year or month does;
// ForEach() drops what falls too early.
CDateTime CICalRuleWalk::periodStart(std::int64_t steps) const
{
    const std::int64_t step = steps * m_interval;
    switch (m_frequency) {
    case Frequency::Yearly:
        return CDateTime(int(m_start.GetYear() + step), 1, 1);
    case Frequency::Monthly: {
        // Months are numbered through from year 0, so the division carries into the year. From
        // November 2024 with step 3: 2024 * 12 + 10 + 3 = 24301, which gives year 2025 and
        // remainder 1, hence February. Starting at day 1 keeps a start on the 31st from naming a
        // day that the month lacks.
        const std::int64_t month =
            m_start.GetYear() * std::int64_t(kMonthsPerYear) + m_start.GetMonth() - 1 + step;
        return CDateTime(int(month / kMonthsPerYear), int(month % kMonthsPerYear) + 1, 1);
    }
    case Frequency::Weekly: {
        // Adding a week before the remainder keeps it from going negative: weekday 0 with weeks
        // from 1 gives (0 - 1 + 7) % 7 = 6 days into the week.
        const int intoWeek = (m_start.GetDayOfWeek() - m_weekStart + kDaysPerWeek) % kDaysPerWeek;
        return m_start.GetDate().AddDays(step * kDaysPerWeek - intoWeek);
    }
    case Frequency::Daily:
        return m_start.GetDate().AddDays(step);
    case Frequency::Hourly:
        return CDateTime(m_start.GetYear(), m_start.GetMonth(), m_start.GetDay(), m_start.GetHour())
            .AddSeconds(step * kSecondsPerHour);
    case Frequency::Minutely:
        return CDateTime(m_start.GetYear(), m_start.GetMonth(), m_start.GetDay(), m_start.GetHour(),
                         m_start.GetMinute())
            .AddSeconds(step * kSecondsPerMinute);
    case Frequency::Secondly:
        return m_start.AddSeconds(step);
    }
    return CDateTime::Invalid();
}

// Tests the days of the period one by one, which gives them in ascending order. For daily and
// finer frequencies that is the single day on which the period begins.
std::vector<CDateTime> CICalRuleWalk::daysOfPeriod(const CDateTime& period) const
{
    CDateTime first = period.GetDate();
    int length = 1;
    if (m_frequency == Frequency::Yearly)
        length = daysInYear(period.GetYear());
    else if (m_frequency == Frequency::Monthly)
        length = DaysInMonth(period.GetYear(), period.GetMonth());
    else if (m_frequency == Frequency::Weekly)
        length = kDaysPerWeek;
    std::vector<CDateTime> days;
    for (int offset = 0; offset < length; ++offset) {
        const CDateTime day = first.AddDays(offset);
        if (day.IsValid() && dayMatches(day))
            days.push_back(day);
    }
    return days;
}

// The rule parts narrow each other: a day has to pass each list that isn't empty, while within a
// list one match is enough.
bool CICalRuleWalk::dayMatches(const CDateTime& day) const
{
    if (!m_months.empty() && !contains(m_months, day.GetMonth()))
        return false;
    const int length = DaysInMonth(day.GetYear(), day.GetMonth());
    if (!m_monthDays.empty()
        && std::none_of(m_monthDays.begin(), m_monthDays.end(), [&](int monthDay) {
               // In a month of 30 days, -1 becomes 30 + 1 - 1 = 30. Day 31 matches nothing there.
               return day.GetDay() == (monthDay > 0 ? monthDay : length + 1 + monthDay);
           }))
        return false;
    if (!m_yearDays.empty()
        && !isListedPlace(m_yearDays, dayOfYear(day), daysInYear(day.GetYear())))
        return false;
    if (!m_weeks.empty() && !weekMatches(day))
        return false;
    return m_days.empty()
           || std::any_of(m_days.begin(), m_days.end(),
                          [&](const PlacedDay& placed) { return placedDayMatches(day, placed); });
}

/// The first day of the year's first week: the week that holds at least four of the year's days,
/// which is the one that holds 4 January.
CDateTime CICalRuleWalk::firstWeekStart(int year) const
{
    const CDateTime fourth(year, 1, 4);
    return fourth.AddDays(-((fourth.GetDayOfWeek() - m_weekStart + kDaysPerWeek) % kDaysPerWeek));
}

/// The day's week counts in the year that holds most of the week, from its first week as 1, and
/// from its last as -1.
bool CICalRuleWalk::weekMatches(const CDateTime& day) const
{
    const CDateTime date = day.GetDate();
    const CDateTime weekStart =
        date.AddDays(-((date.GetDayOfWeek() - m_weekStart + kDaysPerWeek) % kDaysPerWeek));
    // The fourth day of a week lies in the year that holds most of it. With weeks from Monday, 30
    // December 2024 begins its week, and three days on is 2 January 2025, so it belongs to week 1
    // of 2025.
    const int year = weekStart.AddDays(3).GetYear();
    const CDateTime first = firstWeekStart(year);
    const auto weeksBetween = [](const CDateTime& from, const CDateTime& to) {
        return int(to.SecondsSince(from) / (kSecondsPerDay * kDaysPerWeek));
    };
    // The distance between the first weeks of two successive years is the number of weeks in the
    // year, 52 or 53, from which negative week numbers count back.
    return isListedPlace(m_weeks, weeksBetween(first, weekStart) + 1,
                         weeksBetween(first, firstWeekStart(year + 1)));
}

bool CICalRuleWalk::placedDayMatches(const CDateTime& day, const PlacedDay& placed) const
{
    if (day.GetDayOfWeek() != placed.weekday)
        return false;
    if (placed.place == 0)
        return true;
    // A place counts within the month, or within the year when a yearly rule names no month;
    // other frequencies have none.
    if (m_frequency == Frequency::Monthly
        || (m_frequency == Frequency::Yearly && !m_months.empty()))
        return isPlace(day.GetDay(), DaysInMonth(day.GetYear(), day.GetMonth()), placed.place);
    if (m_frequency == Frequency::Yearly)
        return isPlace(dayOfYear(day), daysInYear(day.GetYear()), placed.place);
    return true;
}

// Combines the hours, minutes and seconds that apply to the day. An hourly rule with BYMINUTE=0,30
// in the period of 14:00 gives 14:00 and 14:30, with the start's seconds. If the period's own hour
// isn't in BYHOUR, the hours are empty and so is the result.
std::vector<CDateTime> CICalRuleWalk::timesOfDay(const CDateTime& day,
                                                 const CDateTime& period) const
{
    if (m_wholeDays)
        return {day};
    // A unit that the period fixes is the period's, which its list may leave out; a finer one
    // takes its list, or the start's.
    const auto values = [&](Frequency fixedFrom, const std::vector<int>& list, int ofPeriod,
                            int ofStart) -> std::vector<int> {
        if (m_frequency >= fixedFrom)
            return list.empty() || contains(list, ofPeriod) ? std::vector<int>{ofPeriod}
                                                            : std::vector<int>{};
        return list.empty() ? std::vector<int>{ofStart} : list;
    };
    const std::vector<int> hours =
        values(Frequency::Hourly, m_hours, period.GetHour(), m_start.GetHour());
    const std::vector<int> minutes =
        values(Frequency::Minutely, m_minutes, period.GetMinute(), m_start.GetMinute());
    const std::vector<int> seconds =
        values(Frequency::Secondly, m_seconds, period.GetSecond(), m_start.GetSecond());
    std::vector<CDateTime> times;
    for (int hour : hours) {
        for (int minute : minutes) {
            for (int second : seconds)
                times.push_back(
                    day.AddSeconds(hour * kSecondsPerHour + minute * kSecondsPerMinute + second));
        }
    }
    return times;
}

std::vector<CDateTime> CICalRuleWalk::candidates(const CDateTime& period) const
{
    std::vector<CDateTime> found;
    for (const CDateTime& day : daysOfPeriod(period)) {
        for (const CDateTime& time : timesOfDay(day, period))
            found.push_back(time);
    }
    return found;
}

// Positions count within the whole set of one period, including candidates before the start, so
// this has to run before ForEach() drops those.
std::vector<CDateTime> CICalRuleWalk::picked(const std::vector<CDateTime>& found) const
{
    if (m_setPositions.empty())
        return found;
    std::vector<CDateTime> chosen;
    const auto size = std::int64_t(found.size());
    for (int position : m_setPositions) {
        // Of five candidates, position 1 is index 0 and -1 is index 5 - 1 = 4. Positions outside
        // the set are passed over.
        const std::int64_t index = position > 0 ? position - 1 : size + position;
        if (index >= 0 && index < size)
            chosen.push_back(found[std::size_t(index)]);
    }
    // Negative positions come first in the list, so "1,-1" picks the last candidate before the
    // first; with a single candidate both pick the same one. ForEach() relies on ascending order
    // to stop at UNTIL.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

// Hands the occurrences to visit in ascending order until it returns false, the count or end is
// reached, or the period limit runs out.
void CICalRuleWalk::ForEach(const std::function<bool(const CDateTime& occurrence)>& visit) const
{
    if (!m_walkable)
        return;
    int given = 0;
    // The limit ends rules that never match, such as BYMONTH=2 with BYMONTHDAY=30, which would
    // otherwise search without end.
    for (std::int64_t steps = 0; steps < kMostPeriods; ++steps) {
        const CDateTime period = periodStart(steps);
        // Periods ascend, so once one begins after the end no later one can hold an occurrence.
        if (!period.IsValid() || (m_until.IsValid() && period > m_until))
            return;
        for (const CDateTime& occurrence : picked(candidates(period))) {
            // Skipped before counting, so that candidates earlier than the start don't use up
            // COUNT.
            if (occurrence < m_start)
                continue;
            if ((m_until.IsValid() && occurrence > m_until) || (m_count > 0 && given >= m_count))
                return;
            ++given;
            if (!visit(occurrence))
                return;
        }
    }
}

} // namespace syncmodel
