#include "almery/editor/entryvalidation.h"
#include "almery/editor/phonelimits.h"
#include "almery/model/calendaritem.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0));

struct RuleCase
{
    const char* name;
    int type;
    QDateTime start;
    QDateTime end;
    int alarmState;
    QDateTime alarm;
    std::uint32_t recurrence;
    QDateTime recurrenceEnd;
    bool limitedDevice;
    const char* expected;
};

QDateTime at(int month, int day, int hour = 10, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

CCalendarItem entryOf(const RuleCase& test)
{
    CCalendarItem entry;
    entry.setType(test.type);
    entry.setStartDateTime(test.start);
    entry.setEndDateTime(test.end);
    entry.setAlarm(test.alarmState, test.alarm);
    entry.setRecurrence(test.recurrence);
    entry.setRecurrenceEndDate(test.recurrenceEnd);
    return entry;
}

constexpr int kMeeting = CCalendarItem::Meeting;
constexpr int kMemo = CCalendarItem::Memo;
constexpr int kBirthday = CCalendarItem::Birthday;
constexpr int kOff = CCalendarItem::AlarmNotSet;
constexpr int kTone = CCalendarItem::AlarmWithTone;

const RuleCase kRuleCases[] = {
    {"fine", kMeeting, at(7, 1), at(7, 1, 11), kOff, {}, 0, {}, false, ""},
    {"ends before it starts",
     kMeeting,
     at(7, 1),
     at(7, 1, 9, 59),
     kOff,
     {},
     0,
     {},
     false,
     "Entry ends earlier than it starts."},
    {"memo alarm on a later day",
     kMemo,
     at(7, 1, 0),
     at(7, 2, 0),
     kTone,
     at(7, 2, 9),
     0,
     {},
     false,
     "Alarm is set for later than the entry starts."},
    {"memo alarm later on its start day",
     kMemo,
     at(7, 1, 0),
     at(7, 2, 0),
     kTone,
     at(7, 1, 9),
     0,
     {},
     false,
     ""},
    {"meeting alarm after the start",
     kMeeting,
     at(7, 1),
     at(7, 1, 11),
     kTone,
     at(7, 1, 10, 1),
     0,
     {},
     false,
     "Alarm is set for later than the entry starts."},
    {"alarm in the past",
     kMeeting,
     at(7, 1),
     at(7, 1, 11),
     kTone,
     at(5, 1),
     0,
     {},
     false,
     "Alarm date and time have already passed."},
    {"birthday alarm after its day",
     kBirthday,
     at(7, 1, 0),
     at(7, 1, 0),
     kTone,
     at(7, 2, 8),
     0,
     {},
     true,
     "Alarm is set for later than the entry starts."},
    {"birthday alarm 32 days early",
     kBirthday,
     at(8, 2, 0),
     at(8, 2, 0),
     kTone,
     at(7, 1, 8),
     0,
     {},
     true,
     "You need to set the alarm date and time closer to the entry start date."},
    {"birthday alarm 32 days early on a full phone",
     kBirthday,
     at(8, 2, 0),
     at(8, 2, 0),
     kTone,
     at(7, 1, 8),
     0,
     {},
     false,
     ""},
    {"repeat ends on the start day",
     kMeeting,
     at(7, 1),
     at(7, 1, 11),
     kOff,
     {},
     0x101,
     at(7, 1, 23),
     false,
     "Recurrence end date must be later than entry start date."},
    {"repeat ends a day later",
     kMeeting,
     at(7, 1),
     at(7, 1, 11),
     kOff,
     {},
     0x101,
     at(7, 2),
     false,
     ""},
    {"two days repeating daily",
     kMeeting,
     at(7, 1),
     at(7, 2),
     kOff,
     {},
     0x101,
     {},
     false,
     "Multi-day entries cannot repeat daily."},
    {"seven days weekly", kMeeting, at(7, 1), at(7, 7), kOff, {}, 0x102, {}, false, ""},
    {"eight days weekly",
     kMeeting,
     at(7, 1),
     at(7, 8),
     kOff,
     {},
     0x102,
     {},
     false,
     "Multi-day entries that last longer than a week cannot repeat weekly."},
    {"28 days monthly", kMeeting, at(7, 1), at(7, 28), kOff, {}, 0x103, {}, false, ""},
    {"29 days monthly",
     kMeeting,
     at(7, 1),
     at(7, 29),
     kOff,
     {},
     0x103,
     {},
     false,
     "Multi-day entries that last longer than 28 days cannot repeat monthly."},
    {"366 days yearly",
     kMeeting,
     at(7, 1),
     at(7, 1).addDays(365),
     kOff,
     {},
     0x104,
     {},
     false,
     "Multi-day entries that last longer than 365 days cannot repeat yearly."},
};

TEST(EntryRules, FirstBrokenRuleNamesItself)
{
    for (const RuleCase& test : kRuleCases)
        EXPECT_EQ(almery::validationError(entryOf(test), test.limitedDevice, kNow),
                  QString(test.expected))
            << test.name;
}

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
    almery::PhoneLimits& limits = almery::PhoneLimits::instance();
    limits.load("111", kCapability);
    EXPECT_EQ(limits.fieldMaxLength("111", 768), 10);
    EXPECT_EQ(limits.fieldMaxLength("111", 769), 100) << "a length that is no number";
    EXPECT_EQ(limits.recurrenceMaxInterval("111", 2), 4);
    EXPECT_EQ(limits.recurrenceMaxInterval("111", 3), 12);

    EXPECT_EQ(limits.fieldMaxLength("222", 768), 100);
    EXPECT_EQ(limits.recurrenceMaxInterval("222", 2), 52);
    EXPECT_EQ(limits.recurrenceMaxInterval("222", 0), 0);

    for (const char* broken : {"", "<content_capability><field_data>", "not xml",
                               "<a><field_data><f value='768'><max_length>x</max_length></f>"
                               "</field_data></a>"}) {
        limits.load("111", broken);
        EXPECT_EQ(limits.fieldMaxLength("111", 768), 10) << broken;
    }
}

} // namespace
