#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>

class CCalendarItem;

/// The arithmetic of repeating entries. A monthly or yearly rule with both weekdays and a week of
/// the month is a by-weekday rule (the second Tuesday); otherwise it is a by-date rule, which
/// takes the month's last day where the month lacks the start's. Weekdays are numbered 1 (Monday)
/// to 7 (Sunday). The dates are the vObject codec's for the phone's rule, as everywhere else.
namespace almery {

inline constexpr int kRecurrenceNone = 0;
inline constexpr int kRecurrenceDaily = 1;
inline constexpr int kRecurrenceWeekly = 2;
inline constexpr int kRecurrenceMonthly = 3;
inline constexpr int kRecurrenceYearly = 4;
/// A type byte that no rule knows.
inline constexpr int kRecurrenceUnknown = 5;

/// Bits 0-7 when they name a rule, else kRecurrenceUnknown.
int recurrenceType(std::uint32_t word);
QString recurrenceTypeText(std::uint32_t word);
/// Weeks, months or years between occurrences: bits 8-15.
int recurrenceStep(std::uint32_t word);
/// The days, weeks, months or years between the entry's occurrences as its rule counts them: the
/// interval for a daily rule, else the step, the other of the two standing in for a 0, else 1.
int ruleInterval(const CCalendarItem& entry);
/// Replaces bits 8-15; a step above 255 is stored as 255.
void setRecurrenceStep(std::uint32_t& word, int step);
/// Sets the bit of a weekday; the others stay.
void addRecurrenceWeekday(std::uint32_t& word, int weekday);
QString alarmStateText(int state);

bool isExceptionDate(const QList<QDateTime>& exceptions, QDate date);

/// Moves `t`, an occurrence of the entry, to the next one that is not an exception and does not lie
/// after the recurrence end. False, with `t` unchanged, when there is none.
bool nextOccurrence(const CCalendarItem& entry, QDateTime& t);
/// The same with dates, which costs less.
bool nextOccurrenceDate(const CCalendarItem& entry, QDate& date);
/// The last occurrence up to the recurrence end, exceptions included; null when the entry does not
/// repeat, has no end or ends before it starts.
QDateTime lastOccurrence(const CCalendarItem& entry);
/// The latest occurrence whose date is not after `day`, exceptions and recurrence end not regarded;
/// the start when the series begins after `day`. Computed, not stepped to.
QDateTime occurrenceOnOrBefore(const CCalendarItem& entry, QDate day);
QDate occurrenceDateOnOrBefore(const CCalendarItem& entry, QDate day);

} // namespace almery
