#include "syncmodel/icalendar/changedays.h"

#include "syncmodel/icalendar/daycodes.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace syncmodel {

namespace {

constexpr int kDaysInWeek = 7;
constexpr int kHoursPerDay = 24;
constexpr int kLastWeek = 5;
/// The weeks of a month counted from its start; the fifth is its last.
constexpr int kWeeksFromStart = 4;
/// A year without February 29 and one with it: a day of the year that is the same date in both
/// is that date in every year.
constexpr int kCommonYear = 2001;
constexpr int kLeapYear = 2000;
constexpr int kDaysInCommonYear = 365;

int floorDivide(int value, int divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

int weekdayOf(int day)
{
    return (day % kDaysInWeek + kDaysInWeek) % kDaysInWeek;
}

/// "23,24,25,26,27,28,29": seven days from `first`.
QString sevenDaysFrom(int first)
{
    QStringList days;
    for (int day = first; day < first + kDaysInWeek; ++day)
        days.append(QString::number(day));
    return days.join(u',');
}

/// The change's week and weekday, as every rule program reads them: "BYDAY=-1SU;BYMONTH=3".
QString weekItems(int week, int weekday, int month)
{
    QString items;
    if (week >= 1 && week <= kLastWeek && weekday >= 0 && weekday < kDaysInWeek) {
        const QString position = week == kLastWeek ? u"-1"_qs : QString::number(week);
        items += u"BYDAY="_qs + position + DayCode(weekday) + u';';
    }
    return items + u"BYMONTH="_qs + QString::number(month);
}

/// The month's first or last day as a day of the year that every year shares: counted from the
/// year's start before February 29, from its end (-1 the last day) after it.
int fixedYearDayOfMonth(int month, bool last)
{
    const QDate common(kCommonYear, month, last ? QDate(kCommonYear, month, 1).daysInMonth() : 1);
    const QDate leap(kLeapYear, month, last ? QDate(kLeapYear, month, 1).daysInMonth() : 1);
    if (common.dayOfYear() == leap.dayOfYear())
        return common.dayOfYear();
    return common.dayOfYear() - kDaysInCommonYear - 1;
}

/// Seven days of the year from `first`, within one year whichever end they count from.
bool withinTheYear(int first, bool fromStart)
{
    const int last = first + kDaysInWeek - 1;
    return fromStart ? first >= 1 && last <= kDaysInCommonYear
                     : first >= -kDaysInCommonYear && last <= -1;
}

std::optional<int> firstOfSevenDays(const QString& list)
{
    std::vector<int> days;
    for (const QString& item : list.split(u',')) {
        bool number = false;
        const int day = item.trimmed().toInt(&number);
        if (!number || day == 0)
            return std::nullopt;
        days.push_back(day);
    }
    std::ranges::sort(days);
    if (days.size() != std::size_t(kDaysInWeek) || (days.front() < 0) != (days.back() < 0))
        return std::nullopt;
    for (std::size_t index = 1; index < days.size(); ++index) {
        if (days[index] != days[index - 1] + 1)
            return std::nullopt;
    }
    return days.front();
}

std::optional<ChangeWeek> weekMovedBy(int month, int weekday, int week, int daysAfter)
{
    if (daysAfter < -(kDaysInWeek - 1) || daysAfter > kDaysInWeek - 1)
        return std::nullopt;
    return ChangeWeek{month, weekdayOf(weekday - daysAfter), week, daysAfter};
}

/// Seven days from `first` of the month, 1 its first day.
std::optional<ChangeWeek> countedFromStart(int month, int first, int weekday)
{
    const int week = std::min((first + kDaysInWeek - 1) / kDaysInWeek, kWeeksFromStart);
    return weekMovedBy(month, weekday, week, first - (kDaysInWeek * week - kDaysInWeek + 1));
}

/// Seven days from `first` counted from the month's end, -1 its last day.
std::optional<ChangeWeek> countedFromEnd(int month, int first, int weekday)
{
    return weekMovedBy(month, weekday, kLastWeek, first + kDaysInWeek);
}

std::optional<ChangeWeek> weekOfMonth(int month, int first, int weekday)
{
    return first > 0 ? countedFromStart(month, first, weekday)
                     : countedFromEnd(month, first, weekday);
}

std::optional<ChangeWeek> weekOfYearDays(int first, int weekday)
{
    const QDate start = first > 0 ? QDate(kCommonYear, 1, 1).addDays(first - 1)
                                  : QDate(kCommonYear, 12, 31).addDays(first + 1);
    const QDate end = start.addDays(kDaysInWeek - 1);
    if (start.year() != kCommonYear || end.year() != kCommonYear)
        return std::nullopt;
    if (start.month() == end.month())
        return weekOfMonth(start.month(), start.day(), weekday);
    // Days that run into the next month follow the end of the month they begin in, except
    // February's when they count from the year's start: those follow its first day.
    if (start.month() == 2 && first > 0)
        return countedFromStart(start.month(), start.day(), weekday);
    return countedFromEnd(start.month(), start.day() - start.daysInMonth() - 1, weekday);
}

} // namespace

QString ChangeDayItems(const platform::SystemTime& change)
{
    // A change on a date of every year: its day is no week's position.
    if (change.year != 0)
        return u"BYMONTHDAY=%1;BYMONTH=%2"_qs.arg(change.day).arg(change.month);
    const int daysAfter = floorDivide(change.hour, kHoursPerDay);
    const bool weekRule = change.month >= 1 && change.month <= 12 && change.day >= 1
                          && change.day <= kLastWeek && change.dayOfWeek < kDaysInWeek;
    if (!weekRule || daysAfter == 0)
        return weekItems(change.day, change.dayOfWeek, change.month);

    const int weekday = weekdayOf(change.dayOfWeek + daysAfter);
    const bool fromEnd = change.day == kLastWeek;
    // The first of the seven days the change can fall on: 1 the month's first day, -1 its last.
    const int first =
        fromEnd ? daysAfter - kDaysInWeek : kDaysInWeek * (change.day - 1) + 1 + daysAfter;
    const int last = first + kDaysInWeek - 1;
    const int shortestMonth = QDate(kCommonYear, change.month, 1).daysInMonth();
    const QString byDay = u"BYDAY="_qs + DayCode(weekday) + u';';
    if (fromEnd ? last <= -1 : first >= 1 && last <= shortestMonth) {
        return byDay + u"BYMONTHDAY="_qs + sevenDaysFrom(first) + u";BYMONTH="_qs
               + QString::number(change.month);
    }
    const int anchor = fixedYearDayOfMonth(change.month, fromEnd);
    const int firstOfYear = anchor + (fromEnd ? first + 1 : first - 1);
    if (withinTheYear(firstOfYear, anchor > 0))
        return byDay + u"BYYEARDAY="_qs + sevenDaysFrom(firstOfYear);
    // Days that run into another year have no yearly rule; the weekday stays in the change's week.
    return weekItems(change.day, weekday, change.month);
}

std::optional<ChangeWeek> ReadChangeWeek(const QString& byDay, const QString& byMonthDay,
                                         const QString& byYearDay, int month)
{
    const int weekday = DayCodeIndex(byDay.trimmed().toUpper());
    if (weekday < 0 || byMonthDay.isEmpty() == byYearDay.isEmpty())
        return std::nullopt;
    if (!byMonthDay.isEmpty()) {
        const auto first = firstOfSevenDays(byMonthDay);
        if (!first || month < 1 || month > 12)
            return std::nullopt;
        return weekOfMonth(month, *first, weekday);
    }
    const auto first = firstOfSevenDays(byYearDay);
    return first ? weekOfYearDays(*first, weekday) : std::nullopt;
}

} // namespace syncmodel
