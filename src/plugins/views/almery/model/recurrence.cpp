#include "almery/model/recurrence.h"

#include "almery/model/calendaritem.h"

#include <QCoreApplication>

#include <algorithm>
#include <bit>

namespace almery {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kLastWeekOfMonth = 5;
constexpr int kMaxStep = 255;

int weekdayMask(std::uint32_t word)
{
    return int(word >> 16 & 0x7F);
}

int weekOfMonth(std::uint32_t word)
{
    return int(word >> 24 & 0xF);
}

int weekdayBit(int weekday)
{
    return 1 << (weekday - 1);
}

bool isByWeekday(std::uint32_t word)
{
    return weekdayMask(word) != 0 && weekOfMonth(word) != 0;
}

/// A by-weekday rule names one weekday; with none or several it has no occurrences to compute.
int ruleWeekday(std::uint32_t word)
{
    const int mask = weekdayMask(word);
    if (std::popcount(unsigned(mask)) != 1)
        return 0;
    return std::countr_zero(unsigned(mask)) + 1;
}

/// The entry's word with the step that it uses in bits 8-15.
std::uint32_t ruleWord(const CCalendarItem& entry)
{
    std::uint32_t word = entry.recurrence();
    setRecurrenceStep(word, ruleInterval(entry));
    return word;
}

/// The day of a by-weekday rule in the month of `firstOfMonth`; null without exactly one weekday.
QDate weekdayOfMonth(QDate firstOfMonth, std::uint32_t word)
{
    const int weekday = ruleWeekday(word);
    if (weekday == 0)
        return {};
    QDate day =
        firstOfMonth.addDays((weekday - firstOfMonth.dayOfWeek() + kDaysPerWeek) % kDaysPerWeek);
    const int week = weekOfMonth(word);
    if (week == kLastWeekOfMonth) {
        while (day.addDays(kDaysPerWeek).month() == firstOfMonth.month())
            day = day.addDays(kDaysPerWeek);
        return day;
    }
    return day.addDays((week - 1) * kDaysPerWeek);
}

/// `t`'s time of day on another date, in `t`'s zone.
QDateTime atDate(const QDateTime& t, QDate date)
{
    if (!date.isValid())
        return {};
    return t.addDays(t.date().daysTo(date));
}

/// The day of a by-date rule `months` after the series' start: its day of the month where the
/// month has it, else the month's last day.
QDate monthlyDate(QDate startDate, int months)
{
    return startDate.addMonths(months);
}

QDate mondayOf(QDate date)
{
    return date.addDays(1 - date.dayOfWeek());
}

/// The selected weekdays of a weekly rule; the start's own when none is selected.
int weeklyMask(std::uint32_t word, QDate startDate)
{
    const int mask = weekdayMask(word);
    return mask != 0 ? mask : weekdayBit(startDate.dayOfWeek());
}

/// The last selected weekday of one week that is not after `limit` and, in the series' first
/// week, after its start. Null when the week has none.
QDate lastSelectedDay(QDate monday, int mask, QDate limit, QDate startDate)
{
    for (int offset = kDaysPerWeek - 1; offset >= 0; --offset) {
        const QDate day = monday.addDays(offset);
        if (day > limit || day <= startDate)
            continue;
        if (mask & weekdayBit(day.dayOfWeek()))
            return day;
    }
    return {};
}

QDate weeklyOnOrBefore(QDate startDate, std::uint32_t word, QDate day)
{
    const int step = recurrenceStep(word);
    const int mask = weeklyMask(word, startDate);
    const QDate firstMonday = mondayOf(startDate);
    const qint64 weeks = firstMonday.daysTo(mondayOf(day)) / kDaysPerWeek;
    // The active weeks are 0, step, 2 × step, ...; the latest one that does not lie after `day`,
    // then the one before it when that week holds no occurrence up to `day`.
    for (qint64 week = weeks / step * step; week >= 0; week -= step) {
        const QDate found =
            lastSelectedDay(firstMonday.addDays(week * kDaysPerWeek), mask, day, startDate);
        if (found.isValid())
            return found;
        if (week == 0)
            break;
    }
    return startDate;
}

QDate monthlyOnOrBefore(QDate startDate, std::uint32_t word, QDate day, int monthsPerStep)
{
    const int step = recurrenceStep(word) * monthsPerStep;
    const int months = (day.year() - startDate.year()) * 12 + day.month() - startDate.month();
    for (int k = months / step; k >= 1; --k) {
        const QDate firstOfMonth =
            QDate(startDate.year(), startDate.month(), 1).addMonths(k * step);
        const QDate candidate = isByWeekday(word) ? weekdayOfMonth(firstOfMonth, word)
                                                  : monthlyDate(startDate, k * step);
        if (!candidate.isValid())
            return startDate;
        if (candidate <= day)
            return candidate;
    }
    return startDate;
}

QDate dateOnOrBefore(const CCalendarItem& entry, QDate day)
{
    const QDate startDate = entry.startDateTime().date();
    const std::uint32_t word = ruleWord(entry);
    switch (recurrenceType(word)) {
    case kRecurrenceDaily: {
        const int step = recurrenceStep(word);
        return startDate.addDays(startDate.daysTo(day) / step * step);
    }
    case kRecurrenceWeekly:
        return weeklyOnOrBefore(startDate, word, day);
    case kRecurrenceMonthly:
        return monthlyOnOrBefore(startDate, word, day, 1);
    case kRecurrenceYearly:
        return monthlyOnOrBefore(startDate, word, day, 12);
    default:
        return startDate;
    }
}

/// A day that the month lacks becomes its last; the start's day comes back where the month has it.
QDate backToStartDay(QDate next, QDate startDate)
{
    if (next.day() < startDate.day() && next.daysInMonth() >= startDate.day())
        next.setDate(next.year(), next.month(), startDate.day());
    return next;
}

QDate nextMonthlyDay(QDate date, std::uint32_t word, QDate startDate)
{
    const int step = std::max(1, recurrenceStep(word));
    if (isByWeekday(word))
        return weekdayOfMonth(QDate(date.year(), date.month(), 1).addMonths(step), word);
    return backToStartDay(date.addMonths(step), startDate);
}

QDate nextYearlyDay(QDate date, std::uint32_t word, QDate startDate)
{
    const int step = std::max(1, recurrenceStep(word));
    if (isByWeekday(word))
        return weekdayOfMonth(QDate(date.year() + step, date.month(), 1), word);
    return backToStartDay(date.addYears(step), startDate);
}

/// The date of the next occurrence by the rule alone, exceptions and end not regarded; null when
/// there is none.
QDate nextDateByRule(const CCalendarItem& entry, QDate date)
{
    const std::uint32_t word = ruleWord(entry);
    const QDate startDate = entry.startDateTime().date();
    switch (recurrenceType(word)) {
    case kRecurrenceDaily:
        return date.addDays(recurrenceStep(word));
    case kRecurrenceWeekly:
        return date.addDays(weeklyStepDays(date, word));
    case kRecurrenceMonthly:
        return nextMonthlyDay(date, word, startDate);
    case kRecurrenceYearly:
        return nextYearlyDay(date, word, startDate);
    default:
        return {};
    }
}

} // namespace

int recurrenceType(std::uint32_t word)
{
    const int type = int(word & 0xFF);
    return type <= kRecurrenceYearly ? type : kRecurrenceUnknown;
}

QString recurrenceTypeText(std::uint32_t word)
{
    switch (recurrenceType(word)) {
    case kRecurrenceNone:
        return QCoreApplication::translate("Item text", "None", "Recurrence type: None");
    case kRecurrenceDaily:
        return QCoreApplication::translate("Item text", "Daily", "Recurrence type: Daily");
    case kRecurrenceWeekly:
        return QCoreApplication::translate("Item text", "Weekly", "Recurrence type: Weekly");
    case kRecurrenceMonthly:
        return QCoreApplication::translate("Item text", "Monthly", "Recurrence type: Monthly");
    case kRecurrenceYearly:
        return QCoreApplication::translate("Item text", "Yearly", "Recurrence type: Yearly");
    default:
        return QStringLiteral("Unknown");
    }
}

int recurrenceStep(std::uint32_t word)
{
    return int(word >> 8 & 0xFF);
}

int ruleInterval(const CCalendarItem& entry)
{
    const int step = recurrenceStep(entry.recurrence());
    const int interval = entry.interval();
    const bool daily = recurrenceType(entry.recurrence()) == kRecurrenceDaily;
    const int first = daily ? interval : step;
    const int second = daily ? step : interval;
    if (first > 0)
        return first;
    return second > 0 ? second : 1;
}

void setRecurrenceStep(std::uint32_t& word, int step)
{
    const std::uint32_t bits = std::uint32_t(std::clamp(step, 0, kMaxStep));
    word = (word & ~0xFF00u) | bits << 8;
}

void addRecurrenceWeekday(std::uint32_t& word, int weekday)
{
    if (weekday >= 1 && weekday <= kDaysPerWeek)
        word |= std::uint32_t(weekdayBit(weekday)) << 16;
}

QString alarmStateText(int state)
{
    switch (state) {
    case CCalendarItem::AlarmNotSet:
        return QCoreApplication::translate("Item text", "Not Set", "Item text: Alarm Not Set");
    case CCalendarItem::AlarmSilent:
        return QCoreApplication::translate("Item text", "Silent", "Item text: Silent");
    case CCalendarItem::AlarmWithTone:
        return QCoreApplication::translate("Item text", "With Tone", "Item text: With Tone");
    default:
        return QStringLiteral("Unknown");
    }
}

bool isExceptionDate(const QList<QDateTime>& exceptions, QDate date)
{
    return std::ranges::any_of(
        exceptions, [&](const QDateTime& exception) { return exception.date() == date; });
}

bool nextOccurrence(const CCalendarItem& entry, QDateTime& t)
{
    QDate date = t.date();
    if (!nextOccurrenceDate(entry, date))
        return false;
    t = atDate(t, date);
    return true;
}

bool nextOccurrenceDate(const CCalendarItem& entry, QDate& date)
{
    const int type = recurrenceType(entry.recurrence());
    if (type == kRecurrenceNone || type == kRecurrenceUnknown)
        return false;
    const QDate end = entry.recurrenceEndDate().date();
    if (date < entry.startDateTime().date() || (end.isValid() && date > end))
        return false;

    QDate candidate = date;
    do {
        candidate = nextDateByRule(entry, candidate);
        if (!candidate.isValid() || (end.isValid() && candidate > end))
            return false;
    } while (isExceptionDate(entry.exceptionDates(), candidate));
    date = candidate;
    return true;
}

QDateTime lastOccurrence(const CCalendarItem& entry)
{
    const QDateTime start = entry.startDateTime();
    const QDateTime end = entry.recurrenceEndDate();
    if (!entry.isRecurring() || !end.isValid() || end.date() < start.date())
        return {};
    return occurrenceOnOrBefore(entry, end.date());
}

QDateTime occurrenceOnOrBefore(const CCalendarItem& entry, QDate day)
{
    const QDateTime start = entry.startDateTime();
    if (!start.isValid() || day <= start.date())
        return start;
    return atDate(start, dateOnOrBefore(entry, day));
}

QDate occurrenceDateOnOrBefore(const CCalendarItem& entry, QDate day)
{
    const QDate start = entry.startDateTime().date();
    if (!start.isValid() || day <= start)
        return start;
    return dateOnOrBefore(entry, day);
}

int weeklyStepDays(const QDateTime& t, std::uint32_t word)
{
    return weeklyStepDays(t.date(), word);
}

int weeklyStepDays(QDate date, std::uint32_t word)
{
    const int step = std::max(1, recurrenceStep(word));
    const int mask = weekdayMask(word);
    const int weekday = date.dayOfWeek();
    if (mask == 0 || mask == weekdayBit(weekday))
        return step * kDaysPerWeek;
    for (int later = weekday + 1; later <= kDaysPerWeek; ++later) {
        if (mask & weekdayBit(later))
            return later - weekday;
    }
    // Past Sunday: the first selected weekday of the week that lies `step` weeks on.
    const int first = std::countr_zero(unsigned(mask)) + 1;
    return step * kDaysPerWeek - (weekday - 1) + (first - 1);
}

QDateTime nextMonthlyDate(const QDateTime& t, std::uint32_t word, QDate startDate)
{
    return atDate(t, nextMonthlyDay(t.date(), word, startDate));
}

QDateTime nextYearlyDate(const QDateTime& t, std::uint32_t word, QDate startDate)
{
    return atDate(t, nextYearlyDay(t.date(), word, startDate));
}

} // namespace almery
