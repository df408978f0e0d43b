/*
 * Turns a phone's packed recurrence word into a CvRepeat, lists the days such a rule falls on, and
 * tells whether a CvRepeat fits a phone's form. PhoneRuleDays runs SetPhoneRule on a fresh
 * CvRepeat, asks that for the occurrences and then adds the start's own day if needed.
 * SetPhoneRule takes the interval from the rule and does not read the word's step bits, which
 * PhoneRuleInterval weighs against the record's interval.
 */
#include "syncmodel/vobject/phonerule.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace syncmodel {
namespace {

constexpr std::uint32_t kDaily = 1;
constexpr std::uint32_t kWeekly = 2;
constexpr std::uint32_t kMonthly = 3;
constexpr std::uint32_t kYearly = 4;
constexpr int kLastWeek = 5;
constexpr int kMonthsPerYear = 12;

/// The rows of a monthly-by-position rule that a phone keeps: the first to the fourth week, and
/// the last.
constexpr std::array<int, 5> kPhoneWeekRows = {0, 1, 2, 3, 5};

int markedCount(std::span<const std::uint8_t> marks)
{
    return int(std::count_if(marks.begin(), marks.end(), [](std::uint8_t mark) { return mark; }));
}

int typeOf(std::uint32_t word)
{
    return int(word & 0xFF);
}

int weekdayBits(std::uint32_t word)
{
    return int(word >> 16 & 0x7F);
}

int weekOf(std::uint32_t word)
{
    return int(word >> 24 & 0xF);
}

/// The repeat rule's weekday slot of a phone weekday bit: the phone counts from Monday, the rule
/// from Sunday.
std::size_t slotOfBit(int bit)
{
    // Monday, bit 0, goes to slot 1, and Sunday, bit 6, wraps round to slot 0.
    return std::size_t((bit + 1) % 7);
}

void markWeekdays(std::array<std::uint8_t, 7>& marks, int bits)
{
    for (int bit = 0; bit < 7; ++bit) {
        if (bits & (1 << bit))
            marks[slotOfBit(bit)] = 1;
    }
}

/// The week slot of a phone week of the month: 1-4 count from the start, 5 is the last.
int weekSlot(int week)
{
    // Weeks 1 to 4 become rows 0 to 3; the last week skips row 4, the fifth week, for row 5.
    return week == kLastWeek ? 5 : week - 1;
}

bool isByPosition(std::uint32_t word)
{
    const int week = weekOf(word);
    return weekdayBits(word) != 0 && week >= 1 && week <= kLastWeek;
}

// Expects repeat.interval to be set already, as it is multiplied here. The yearly word 0x02020204
// with interval 2 gives 24 months and marks weekdays[1][2], the second Tuesday.
void setByPosition(CvRepeat& repeat, std::uint32_t word, int monthsPerStep)
{
    repeat.frequency = CvRepeat::kMonthlyByPosition;
    repeat.interval *= monthsPerStep;
    markWeekdays(repeat.weekdays[std::size_t(weekSlot(weekOf(word)))], weekdayBits(word));
}

QString dayText(QDate day)
{
    return day.toString(u"yyyyMMdd'T000000'");
}

} // namespace

int PhoneRuleInterval(std::uint32_t word, int interval)
{
    const int step = int(word >> 8 & 0xFF);
    const bool daily = std::uint32_t(typeOf(word)) == kDaily;
    // A value of 0 or less counts as missing: a weekly word with step 0 and interval 3 gives 3.
    const int first = daily ? interval : step;
    const int second = daily ? step : interval;
    if (first > 0)
        return first;
    return second > 0 ? second : 1;
}

void SetPhoneRule(CvRepeat& repeat, const PhoneRule& rule)
{
    repeat.interval = std::max(rule.interval, 1);
    repeat.missingDay = rule.missingDay;
    switch (typeOf(rule.word)) {
    case kDaily:
        repeat.frequency = CvRepeat::kDaily;
        break;
    case kWeekly:
        repeat.frequency = CvRepeat::kWeekly;
        markWeekdays(repeat.weekdays[0], weekdayBits(rule.word));
        break;
    case kMonthly:
        if (isByPosition(rule.word))
            setByPosition(repeat, rule.word, 1);
        else
            repeat.frequency = CvRepeat::kMonthlyByDay;
        break;
    case kYearly:
        if (isByPosition(rule.word)) {
            setByPosition(repeat, rule.word, kMonthsPerYear);
        } else {
            repeat.frequency = CvRepeat::kYearlyByMonth;
            if (rule.start.isValid())
                repeat.months[std::size_t(rule.start.month() - 1)] = 1;
        }
        break;
    default:
        // Leaves before the end and the exceptions are filled in; PhoneRuleDays then finds kNone
        // and shows just the start.
        return;
    }
    if (rule.end.isValid())
        repeat.endDate = dayText(rule.end);
    for (const QDate& day : rule.exceptions)
        repeat.exceptionDates << dayText(day);
}

QList<QDate> PhoneRuleDays(const PhoneRule& rule, QDate from, QDate to)
{
    if (!rule.start.isValid() || !from.isValid() || !to.isValid() || from > to)
        return {};
    CvRepeat repeat;
    SetPhoneRule(repeat, rule);
    QList<QDate> days;
    if (repeat.frequency == CvRepeat::kNone) {
        if (rule.start >= from && rule.start <= to && !rule.exceptions.contains(rule.start))
            days << rule.start;
        return days;
    }
    // The window reaches to the midnight after `to`, so that the whole of `to` lies within it.
    const QStringList found =
        repeat.Occurrences(dayText(rule.start), dayText(from), dayText(to.addDays(1)));
    days.reserve(found.size() + 1);
    for (const QString& text : found)
        days << QDate::fromString(text.left(8), u"yyyyMMdd");
    // The start is the first occurrence, whether or not the rule marks its day.
    const bool startShown = rule.start >= from && rule.start <= to;
    // A weekly rule for Tuesdays that starts on a Monday does not mark that Monday, so it is put
    // in front. Comparing with the first day found keeps the start from appearing twice, and the
    // exception test keeps an excluded start out.
    if (startShown && !rule.exceptions.contains(rule.start)
        && (days.isEmpty() || days.first() != rule.start))
        days.prepend(rule.start);
    return days;
}

bool PhoneHoldsRepeat(const CvRepeat& repeat)
{
    switch (repeat.frequency) {
    case CvRepeat::kMonthlyByPosition: {
        std::vector<int> rows;
        for (int row = 0; row < CvRepeat::kWeekSlots; ++row) {
            if (markedCount(repeat.weekdays[std::size_t(row)]) > 0)
                rows.push_back(row);
        }
        // Exactly one row may be marked, with any number of weekdays in it; row 4 fails, as a
        // phone's week 5 means the last.
        return rows.size() == 1
               && std::ranges::find(kPhoneWeekRows, rows[0]) != kPhoneWeekRows.end();
    }
    case CvRepeat::kMonthlyByDay:
        return markedCount(repeat.monthDays) == 1 && markedCount(repeat.monthDaysFromEnd) == 0;
    case CvRepeat::kYearlyByMonth:
        return markedCount(repeat.months) == 1;
    default:
        return true;
    }
}

} // namespace syncmodel
