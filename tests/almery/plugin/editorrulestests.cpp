/*
 * Checks the entry editor's rules and the limits it takes from a phone's capability document. The
 * small builders stack up an entry: a meeting, memo or birthday, then an alarm or a repetition
 * around it. Each row of the table pairs such an entry with the message that validationError must
 * give. The limits are tested separately, on one shared PhoneLimits instance that keeps its values
 * by phone.
 */
#include "almery/editor/entryvalidation.h"
#include "almery/editor/phonelimits.h"
#include "almery/model/calendaritem.h"

#include <gtest/gtest.h>

namespace {

// Passed to validationError as the present, so which alarms count as past does not depend on the
// real clock. Dates made by at() fall in the same year.
const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0));

QDateTime at(int month, int day, int hour = 10, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

CCalendarItem entry(int type, const QDateTime& start, const QDateTime& end)
{
    CCalendarItem item;
    item.setType(type);
    item.setStartDateTime(start);
    item.setEndDateTime(end);
    item.setAlarm(CCalendarItem::AlarmNotSet, QDateTime());
    return item;
}

CCalendarItem meeting(const QDateTime& start, const QDateTime& end)
{
    return entry(CCalendarItem::Meeting, start, end);
}

// A memo runs from midnight to the next midnight, so its day must not be the last of the month, or
// day + 1 would be no valid date.
CCalendarItem memo(int month, int day)
{
    return entry(CCalendarItem::Memo, at(month, day, 0), at(month, day + 1, 0));
}

CCalendarItem birthday(int month, int day)
{
    return entry(CCalendarItem::Birthday, at(month, day, 0), at(month, day, 0));
}

// The item is taken by value, so the builders can be nested without changing the entry passed in.
CCalendarItem alarmed(CCalendarItem item, const QDateTime& alarm)
{
    item.setAlarm(CCalendarItem::AlarmWithTone, alarm);
    return item;
}

/// `word` holds the rule's type and a step of one.
CCalendarItem repeating(CCalendarItem item, std::uint32_t word, const QDateTime& until = {})
{
    item.setRecurrence(word);
    item.setRecurrenceEndDate(until);
    return item;
}

// The low byte is the type and the second byte the step, so 0x102 is type 2 with step 1.
constexpr std::uint32_t kDaily = 0x101;
constexpr std::uint32_t kWeekly = 0x102;
constexpr std::uint32_t kMonthly = 0x103;
constexpr std::uint32_t kYearly = 0x104;

constexpr char kFine[] = "";
constexpr char kEndsEarly[] = "Entry ends earlier than it starts.";
constexpr char kAlarmLate[] = "Alarm is set for later than the entry starts.";
constexpr char kAlarmPassed[] = "Alarm date and time have already passed.";
constexpr char kAlarmEarly[] =
    "You need to set the alarm date and time closer to the entry start date.";
constexpr char kRepeatEnd[] = "Recurrence end date must be later than entry start date.";
constexpr char kNotDaily[] = "Multi-day entries cannot repeat daily.";
constexpr char kNotWeekly[] =
    "Multi-day entries that last longer than a week cannot repeat weekly.";
constexpr char kNotMonthly[] =
    "Multi-day entries that last longer than 28 days cannot repeat monthly.";
constexpr char kNotYearly[] =
    "Multi-day entries that last longer than 365 days cannot repeat yearly.";

struct RuleCase
{
    const char* name;
    CCalendarItem entry;
    const char* expected;
    /// The editor's device-type flag: a phone with the reduced calendar.
    bool limitedDevice = false;
};

// Meeting alarms are compared by time, so 10:01 is late for a 10:00 start while 10:00 itself is
// fine. Memo alarms go by date: 9:00 on the start day passes although the memo starts at midnight.
// A repeat end also goes by date, so 23:00 on the start day is still too early. Lengths count both
// the first and the last day: 1 to 7 July is seven days and may repeat weekly, 1 to 8 July is
// eight and may not. That is why 365 days are written as addDays(364).
const RuleCase kRuleCases[] = {
    {"fine", meeting(at(7, 1), at(7, 1, 11)), kFine},
    {"ends before it starts", meeting(at(7, 1), at(7, 1, 9, 59)), kEndsEarly},
    {"memo alarm on a later day", alarmed(memo(7, 1), at(7, 2, 9)), kAlarmLate},
    {"memo alarm later on its start day", alarmed(memo(7, 1), at(7, 1, 9)), kFine},
    {"meeting alarm after the start", alarmed(meeting(at(7, 1), at(7, 1, 11)), at(7, 1, 10, 1)),
     kAlarmLate},
    {"meeting alarm at the start", alarmed(meeting(at(7, 1), at(7, 1, 11)), at(7, 1)), kFine},
    {"alarm in the past", alarmed(meeting(at(7, 1), at(7, 1, 11)), at(5, 1)), kAlarmPassed},
    {"memo alarm in the past", alarmed(memo(7, 1), at(5, 1)), kAlarmPassed},
    {"birthday alarm in the past", alarmed(birthday(7, 1), at(5, 1)), kFine},
    {"birthday alarm after its day", alarmed(birthday(7, 1), at(7, 2, 8)), kAlarmLate, true},
    {"birthday alarm 32 days early", alarmed(birthday(8, 2), at(7, 1, 8)), kAlarmEarly, true},
    {"birthday alarm 31 days early", alarmed(birthday(8, 1), at(7, 1, 8)), kFine, true},
    {"birthday alarm 32 days early on a full phone", alarmed(birthday(8, 2), at(7, 1, 8)), kFine},
    {"repeat ends on the start day",
     repeating(meeting(at(7, 1), at(7, 1, 11)), kDaily, at(7, 1, 23)), kRepeatEnd},
    {"repeat ends a day later", repeating(meeting(at(7, 1), at(7, 1, 11)), kDaily, at(7, 2)),
     kFine},
    {"one day daily", repeating(meeting(at(7, 1), at(7, 1, 11)), kDaily), kFine},
    {"two days daily", repeating(meeting(at(7, 1), at(7, 2)), kDaily), kNotDaily},
    {"seven days weekly", repeating(meeting(at(7, 1), at(7, 7)), kWeekly), kFine},
    {"eight days weekly", repeating(meeting(at(7, 1), at(7, 8)), kWeekly), kNotWeekly},
    {"28 days monthly", repeating(meeting(at(7, 1), at(7, 28)), kMonthly), kFine},
    {"29 days monthly", repeating(meeting(at(7, 1), at(7, 29)), kMonthly), kNotMonthly},
    {"365 days yearly", repeating(meeting(at(7, 1), at(7, 1).addDays(364)), kYearly), kFine},
    {"366 days yearly", repeating(meeting(at(7, 1), at(7, 1).addDays(365)), kYearly), kNotYearly},
};

// The messages are compared as whole texts, so rewording one in the editor means changing its
// constant here too. The case name is printed on failure, since the loop runs every row in a
// single test.
TEST(EntryRules, FirstBrokenRuleNamesItself)
{
    for (const RuleCase& test : kRuleCases)
        EXPECT_EQ(almery::validationError(test.entry, test.limitedDevice, kNow),
                  QString(test.expected))
            << test.name;
}

// Field 768 has a usable length and 769 one that is no number. Only recurrence type 2 has a
// maximum, so type 3 has to come from the defaults.
constexpr char kCapability[] = R"(<content_capability>
  <Field_Data >
    <field value="768"><max_length>10</max_length></field>
    <field value="769"><max_length>abc</max_length></field>
  </Field_Data >
  <recurrency_info>
    <recurrency value="2"><interval_max_value>4</interval_max_value></recurrency>
  </recurrency_info>
</content_capability>)";

TEST(PhoneLimits, ComeFromTheCapabilityDocumentOfEachPhone)
{
    // The instance is shared by the whole process, so what is loaded for a phone here remains for
    // any test that runs later.
    almery::PhoneLimits& limits = almery::PhoneLimits::instance();
    limits.load("111", kCapability);
    EXPECT_EQ(limits.fieldMaxLength("111", 768), 10);
    EXPECT_EQ(limits.fieldMaxLength("111", 769), 100) << "a length that is no number";
    EXPECT_EQ(limits.recurrenceMaxInterval("111", 2), 4);
    EXPECT_EQ(limits.recurrenceMaxInterval("111", 3), 12);

    // Nothing was loaded for this phone, so it gets the defaults and not the 10 and 4 of the other
    // one. Recurrence type 0 has a maximum of 0.
    EXPECT_EQ(limits.fieldMaxLength("222", 768), 100);
    EXPECT_EQ(limits.recurrenceMaxInterval("222", 2), 52);
    EXPECT_EQ(limits.recurrenceMaxInterval("222", 0), 0);

    // A load that yields no usable number must leave the earlier limits alone. The last document
    // does name field 768, but with x as its length, and the answer stays 10 instead of going back
    // to the default of 100.
    for (const char* broken : {"", "<content_capability><field_data>", "not xml",
                               "<a><field_data><f value='768'><max_length>x</max_length></f>"
                               "</field_data></a>"}) {
        limits.load("111", broken);
        EXPECT_EQ(limits.fieldMaxLength("111", 768), 10) << broken;
    }
}

} // namespace
