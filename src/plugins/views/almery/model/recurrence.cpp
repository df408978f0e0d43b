/*
 * Works out the days on which a repeating entry falls, and reads and changes its packed rule word:
 * the type in bits 0 to 7, the step in bits 8 to 15, the weekdays from bit 16 up. The days come
 * from `syncmodel::PhoneRuleDays`, asked for a window of dates that `longestGap` sizes. The
 * forward search respects the end date and the exceptions; the backward one leaves both out.
 */
#include "almery/model/recurrence.h"

#include "almery/model/calendaritem.h"

#include "syncmodel/vobject/phonerule.h"

#include <QCoreApplication>

#include <algorithm>

namespace almery {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kMaxStep = 255;
/// More days than a month or a year can put between two occurrences.
constexpr int kMonthGapDays = 62;
constexpr int kYearGapDays = 731;

// Weekday 1 gives 1 and weekday 7 gives 64; 0 would shift by a negative count, so the range must
// be checked first.
int weekdayBit(int weekday)
{
    return 1 << (weekday - 1);
}

/// `t`'s time of day on another date, in `t`'s zone.
QDateTime atDate(const QDateTime& t, QDate date)
{
    if (!date.isValid())
        return {};
    // `addDays` keeps the local time of day across a clock change, which adding 24-hour steps
    // would not.
    return t.addDays(t.date().daysTo(date));
}

/// The entry's series as the codec reads a phone's rule; without its end and exceptions when only
/// the rule's own days are asked for.
syncmodel::PhoneRule phoneRule(const CCalendarItem& entry, bool withEndAndExceptions)
{
    syncmodel::PhoneRule rule;
    rule.word = entry.recurrence();
    rule.interval = ruleInterval(entry);
    rule.start = entry.startDateTime().date();
    if (withEndAndExceptions) {
        rule.end = entry.recurrenceEndDate().date();
        for (const QDateTime& exception : entry.exceptionDates())
            rule.exceptions << exception.date();
    }
    return rule;
}

/// More days than lie between two occurrences of the rule, exceptions aside.
int longestGap(const CCalendarItem& entry)
{
    // The interval stretches the gap: every second week gives 14 days, every third month 186.
    const int step = ruleInterval(entry);
    switch (recurrenceType(entry.recurrence())) {
    case kRecurrenceDaily:
        return step;
    case kRecurrenceWeekly:
        return step * kDaysPerWeek;
    case kRecurrenceMonthly:
        return step * kMonthGapDays;
    // Also reached by a word without a repeating type, since the backward searches do not check
    // the type.
    default:
        return step * kYearGapDays;
    }
}

// Looks back one longest gap from `day` and takes the last day found, which relies on ascending
// order. For a weekly Monday rule and a Thursday, the window reaches back seven days and gives the
// Monday three days before.
QDate dateOnOrBefore(const CCalendarItem& entry, QDate day)
{
    const QDate startDate = entry.startDateTime().date();
    const QList<QDate> days =
        syncmodel::PhoneRuleDays(phoneRule(entry, false), day.addDays(-longestGap(entry)), day);
    return days.isEmpty() ? startDate : days.last();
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
    // The shift binds tighter than the mask: 0x00020302 becomes 0x0203, then 3.
    return int(word >> 8 & 0xFF);
}

int ruleInterval(const CCalendarItem& entry)
{
    return syncmodel::PhoneRuleInterval(entry.recurrence(), entry.interval());
}

void setRecurrenceStep(std::uint32_t& word, int step)
{
    // The step has one byte, so 300 is held at 255. The old byte is cleared before the new one
    // goes in: 0x0503 with step 2 becomes 0x0203.
    const std::uint32_t bits = std::uint32_t(std::clamp(step, 0, kMaxStep));
    word = (word & ~0xFF00u) | bits << 8;
}

void addRecurrenceWeekday(std::uint32_t& word, int weekday)
{
    // Adds to the weekdays already set; weekday 3 sets bit 18.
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
    // `t` is untouched on false, so a caller stepping through a series keeps its last occurrence.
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
    // A date before the start is refused, not moved up to the first occurrence.
    if (date < entry.startDateTime().date() || (end.isValid() && date > end))
        return false;

    // Each exception can empty one window of the longest gap; past them the rule shows a day.
    const syncmodel::PhoneRule rule = phoneRule(entry, true);
    const int gap = longestGap(entry);
    // Starts on the day after, so repeated calls move forward.
    QDate from = date.addDays(1);
    // Two exceptions allow four windows, `tries` going from 3 to 0; the count also ends the search
    // for a rule that shows no day.
    for (qsizetype tries = rule.exceptions.size() + 1; tries >= 0 && from.isValid(); --tries) {
        if (end.isValid() && from > end)
            return false;
        const QDate to = from.addDays(gap);
        if (const QList<QDate> days = syncmodel::PhoneRuleDays(rule, from, to); !days.isEmpty()) {
            date = days.first();
            return true;
        }
        from = to.addDays(1);
    }
    return false;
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
    // For a `day` before the start the result is the start, which then lies after `day`.
    if (!start.isValid() || day <= start.date())
        return start;
    return atDate(start, dateOnOrBefore(entry, day));
}

QDate occurrenceDateOnOrBefore(const CCalendarItem& entry, QDate day)
{
    const QDate start = entry.startDateTime().date();
    // The same limits as in `occurrenceOnOrBefore`; the two must agree on the day.
    if (!start.isValid() || day <= start)
        return start;
    return dateOnOrBefore(entry, day);
}

} // namespace almery
