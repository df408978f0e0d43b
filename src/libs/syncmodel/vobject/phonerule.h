#pragma once

#include "syncmodel/vobject/repeat.h"

#include "platform/export.h"

#include <QDate>
#include <QList>

#include <cstdint>

namespace syncmodel {

/// A phone calendar entry's series as the phone keeps it: its recurrence word (bits 0-7 the type,
/// 1 daily to 4 yearly; 16-22 the weekdays, bit 16 Monday; 24-27 the week of the month, 1-4 or 5
/// for the last), the days, weeks, months or years between occurrences, and its dates.
struct PhoneRule
{
    std::uint32_t word = 0;
    int interval = 1;
    QDate start;
    /// Null: no end. The last day on which an occurrence may start.
    QDate end;
    QList<QDate> exceptions;
    /// A phone moves an occurrence that its month lacks to the month's last day.
    CvRepeat::MissingDay missingDay = CvRepeat::MissingDay::LastOfMonth;
};

/// The days, weeks, months or years between a phone rule's occurrences: a daily rule counts by
/// the record's interval, the others by the word's step (bits 8-15); the other of the two stands
/// in for a 0, and 1 for both.
KAVREL_EXPORT int PhoneRuleInterval(std::uint32_t word, int interval);

/// The phone's rule as a repeat rule that gives the same dates: a monthly or yearly rule with a
/// week of the month and weekdays is by position (a yearly one every 12 months); otherwise it is
/// on the start's day. `repeat`, empty before, keeps no frequency for a type without a rule.
KAVREL_EXPORT void SetPhoneRule(CvRepeat& repeat, const PhoneRule& rule);

/// The days in [`from`, `to`] on which the rule's occurrences start, the start's own included
/// unless it is an exception, in order.
KAVREL_EXPORT QList<QDate> PhoneRuleDays(const PhoneRule& rule, QDate from, QDate to);

/// Whether a phone repeats on the rule's dates: a phone's repetition is one week of the month
/// with its weekdays, one day of the month counted from its start, or one month of the year. A
/// rule on another week (the fifth, the second from the end) or on several weeks, days or months
/// would repeat on other dates there.
KAVREL_EXPORT bool PhoneHoldsRepeat(const CvRepeat& repeat);

} // namespace syncmodel
