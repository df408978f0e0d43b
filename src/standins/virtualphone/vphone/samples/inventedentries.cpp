/*
 * Builds sample calendar entries by stretching one table of patterns over as many indexes as asked
 * for. The remainder of the index picks a pattern and the quotient a round, which moves the
 * pattern's day away from today and numbers its subject. inventEntry() fills in the text fields,
 * then setTimes() and, for repeating patterns, setRepetition() work from the same computed day.
 * Nothing is random or stored, so an entry depends only on its arguments and, for timed ones, on
 * the local time zone.
 */
#include "phone/api/conversions.h"
#include "virtualphone/vphone/samples/inventeditems.h"

namespace virtualphone {
namespace {

using namespace phone;

struct Pattern
{
    std::uint32_t type;
    QStringView subject;
    int day; ///< From today.
    QTime start = {};
    int length = 0; ///< In minutes for a meeting, in days for a memo.
    QStringView location = {};
    std::uint32_t repeat = kRepeatNone;
    // Adds the weekday and its week of the month to the rule, as in "the third Tuesday".
    bool isByWeekday = false;
};

const Pattern kPatterns[] = {
    {kEntryMeeting, u"Project review", 0, {10, 0}, 90, u"Room 4B"},
    {kEntryReminder, u"Call the dentist", 0, {15, 30}},
    {kEntryMemo, u"Book fair", 2, {}, 3},
    {kEntryBirthday, u"Alice Whitlow", 3, {}, 0, {}, kRepeatYearly},
    {kEntryMeeting, u"Lunch with Inés", 1, {12, 30}, 60, u"Café Olmo"},
    {kEntryMeeting, u"Team meeting", -9, {9, 0}, 45, u"Room 2A", kRepeatWeekly},
    {kEntryMeeting, u"Budget call", 0, {11, 0}, 60},
    {kEntryMeeting, u"Swimming", -12, {18, 0}, 60, u"Harbour pool", kRepeatWeekly},
    {kEntryReminder, u"Pay the rent", -20, {8, 0}, 0, {}, kRepeatMonthly},
    {kEntryMeeting, u"Book club", -17, {19, 0}, 120, u"Library", kRepeatMonthly, true},
    {kEntryReminder, u"Water the neighbours' plants", 5, {17, 0}, 0, {}, kRepeatDaily},
    {kEntryMemo, u"Car at the garage", -2, {}, 1},
    {kEntryMeeting, u"Night train to the coast", 9, {21, 40}, 600, u"Central station"},
    {kEntryBirthday, u"Aino Järvelä", -6, {}, 0, {}, kRepeatYearly},
    {kEntryMeeting, u"Concert", 6, {19, 30}, 150, u"Town hall"},
    {kEntryMemo, u"Holiday", 14, {}, 7},
    {kEntryMeeting, u"Haircut", -1, {16, 15}, 30},
    {kEntryMeeting, u"Parents' evening", -4, {18, 0}, 75, u"Riverbend School"},
    {kEntryReminder, u"Renew the passport", 11, {9, 0}},
    {kEntryMeeting, u"Dinner at Ben's", 0, {19, 0}, 150, u"Mill Lane 12"},
};

constexpr int kAlarmLeadSeconds = 15 * 60;
constexpr int kDaysOfDailyRule = 4;
constexpr int kDaysOfOtherRules = 180;

/// Later rounds through the patterns lie before and after today by turns, for some ten years.
int daysShiftedIn(int round)
{
    // Round 0 stays in place, then come 17, -17, 34, -34 and so on. The remainder keeps the shift
    // within 1800 days either way: round 211 reaches 106 * 17 = 1802 and so lands on 1.
    return (round % 2 == 0 ? -1 : 1) * ((round + 1) / 2 * 17 % 1801);
}

void setTimes(CalendarEntry& entry, const Pattern& pattern, QDate day)
{
    if (entry.lastsWholeDays()) {
        // Midnights are taken in UTC whatever the local zone, so the date cannot slip. The end is
        // exclusive: a memo of 3 days from the 10th ends at 0:00 on the 13th.
        entry.start = toDateRecord(day.startOfDay(Qt::UTC));
        entry.end = toDateRecord(day.addDays(pattern.length).startOfDay(Qt::UTC));
        return;
    }
    // Clock times are local and become UTC before the length is added. 600 minutes from 21:40 end
    // at 7:40 the next day.
    const QDateTime start = QDateTime(day, pattern.start).toUTC();
    entry.start = toDateRecord(start);
    entry.end = toDateRecord(start.addSecs(pattern.length * 60));
    // Meetings have an alarm only where the pattern's own day is even. The shift of the round
    // plays no part, so a pattern behaves alike in each round.
    if (entry.type == kEntryReminder || pattern.day % 2 == 0) {
        entry.alarmState = entry.type == kEntryReminder ? kAlarmWithTone : kAlarmSilent;
        entry.alarm =
            toDateRecord(start.addSecs(entry.type == kEntryReminder ? 0 : -kAlarmLeadSeconds));
    }
}

void setRepetition(CalendarEntry& entry, const Pattern& pattern, QDate day)
{
    CA_RECURRENCE_RECORD rule{.type = pattern.repeat, .interval = 1};
    // Bit 0 is Monday and bit 6 Sunday, since dayOfWeek() counts from 1.
    if (pattern.repeat == kRepeatWeekly || pattern.isByWeekday)
        rule.weekdays = 1u << (day.dayOfWeek() - 1);
    // The 1st to 7th are week 1, the 29th to 31st week 5; the 17th gives 16 / 7 + 1 = 3.
    if (pattern.isByWeekday)
        rule.weekOfMonth = std::uint32_t((day.day() - 1) / 7 + 1);
    entry.setRule(rule);

    const int days = pattern.repeat == kRepeatDaily ? kDaysOfDailyRule : kDaysOfOtherRules;
    // Birthdays repeat without an end.
    if (entry.type != kEntryBirthday)
        entry.recurrenceEnd = toDateRecord(QDateTime(day.addDays(days), pattern.start).toUTC());
}

} // namespace

CalendarEntry inventEntry(int index, QDate today)
{
    constexpr int kPatternCount = int(std::size(kPatterns));
    // `index` must not be negative, or the remainder would point before the table. Index 45 takes
    // pattern 5 in round 2: "Team meeting 3", at -9 - 17 = -26 days from today.
    const Pattern& pattern = kPatterns[index % kPatternCount];
    const int round = index / kPatternCount;
    const QDate day = today.addDays(pattern.day + daysShiftedIn(round));

    CalendarEntry entry{.type = pattern.type};
    entry.add(field::kSubject, round == 0 ? pattern.subject.toString()
                                          : u"%1 %2"_qs.arg(pattern.subject).arg(round + 1));
    if (!pattern.location.isEmpty())
        entry.add(field::kLocation, pattern.location.toString());
    // Here the description is a number from 1965 to 1999 instead of text; index 3 gives 1968.
    if (pattern.type == kEntryBirthday)
        entry.add(field::kDescription, std::uint32_t(1965 + index % 35));
    else if (index % kPatternCount == 0)
        entry.add(field::kDescription, u"Bring the draft budget and last quarter's figures."_qs);

    setTimes(entry, pattern, day);
    if (pattern.repeat != kRepeatNone)
        setRepetition(entry, pattern, day);
    return entry;
}

} // namespace virtualphone
