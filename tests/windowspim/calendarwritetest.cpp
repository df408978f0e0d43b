// Writes of the phone into the calendar: occurrences, their series, and keys that find nothing.

#include "calendarfixture.h"
#include "changeonopen.h"
#include "enginesfixture.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/permissions.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include <QDir>

#include <cerrno>

using namespace platform;
using namespace syncmodel;
using windowspimtest::CalendarTest;

namespace {

// Three components share one UID: the master, weekly on 5, 12, 19 and 26 March and 2 April 2008 at
// 08:00 UTC, and two instances that move 12 and 19 March to 10:00 UTC. Tests reach them by
// position, master at index 0 and instances at 1 and 2, so their order in the text matters. 26
// March stays an occurrence without an instance, which the test of keys that find nothing relies
// on.
const QString kSeries = uR"(BEGIN:VCALENDAR
VERSION:2.0
BEGIN:VEVENT
UID:series
DTSTART:20080305T080000Z
DTEND:20080305T090000Z
SUMMARY:Weekly
RRULE:FREQ=WEEKLY;COUNT=5
SEQUENCE:2
END:VEVENT
BEGIN:VEVENT
UID:series
RECURRENCE-ID:20080312T080000Z
DTSTART:20080312T100000Z
DTEND:20080312T110000Z
SUMMARY:Moved
END:VEVENT
BEGIN:VEVENT
UID:series
RECURRENCE-ID:20080319T080000Z
DTSTART:20080319T100000Z
DTEND:20080319T110000Z
SUMMARY:Moved too
END:VEVENT
END:VCALENDAR
)"_qs;

std::unique_ptr<CEntry> phoneEvent(const QStringList& lines)
{
    auto entry = std::make_unique<CEntry>(0, kVEvent);
    for (const QString& line : lines) {
        // The split is at the first colon, so later colons stay in the value. "LOCATION:" gives a
        // property with an empty value, which the event tests use for a field emptied on the
        // phone, as opposed to one not sent. Without a colon, indexOf gives -1 and the whole line
        // would become both name and value, so lines passed here need one.
        const qsizetype colon = line.indexOf(u':');
        entry->GetData()->AddProperty(
            std::make_unique<CvProperty>(line.left(colon), QString(), line.mid(colon + 1)));
    }
    return entry;
}

// Counts the components in kAppointments that carry a recurrence id, each comparison adding 0 or
// 1. For kSeries that is 2, as the master has none. Instances filed under another collection, such
// as kEvents, are not seen.
int instancesOf(const CICalHelper& calendar)
{
    int found = 0;
    for (const auto& component : calendar.Collection(kAppointments))
        found += CICalHelper::FindRecurrenceId(component.get()) != nullptr;
    return found;
}

} // namespace

// Reads the master and one instance of kSeries as the phone would get them. The master keeps the
// plain UID and the rule, while the instance becomes a single event under a key made from the UID
// and the date it replaces.
TEST_F(CalendarTest, InstancesGoToThePhoneAsRecordsOfTheirOwn)
{
    const auto calendar = calendarOf(kSeries);
    ASSERT_EQ(calendar->Collection(kAppointments).GetSize(), 3);
    const auto master = calendar->EventToVCal(calendar->Collection(kAppointments).GetAt(0), 0);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->GetUid()->GetValue(), u"series"_qs);
    // The stored rule names no weekday, so WE comes from the start, as 5 March 2008 is a
    // Wednesday. COUNT=5 becomes #5 and stays 5 although two of the occurrences are moved: those
    // are taken out by EXDATE and not by a lower count.
    EXPECT_EQ(master->GetData()->Find(u"RRULE"_qs)->GetValue(), u"W1 WE #5"_qs);
    // With a SEQUENCE, the moved dates are left out of the series, in the PC's time.
    EXPECT_EQ(master->GetData()->Find(u"EXDATE"_qs)->GetValue(),
              u"20080312T090000;20080319T090000"_qs);
    // The key takes the RECURRENCE-ID, 08:00 UTC, and not the instance's new start at 10:00. It
    // therefore stays the same however often the occurrence is moved, and a later write by that
    // key finds the same instance.
    const auto moved = calendar->EventToVCal(calendar->Collection(kAppointments).GetAt(1), 0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->GetUid()->GetValue(), u"series:REP:20080312T080000Z"_qs);
    EXPECT_FALSE(moved->GetData()->Find(u"RRULE"_qs));
}

TEST_F(CalendarTest, EveryMasterLeavesOutTheOccurrencesThatInstancesReplace)
{
    // With a SEQUENCE or without, and an instance named in UTC, in a zone of the file or by day:
    // each in the PC's time, as an EXDATE line goes, which the phone takes as the occurrence of
    // its day. After Berlin's change of 30 March, the occurrence at 08:00 UTC is at 10:00 there.
    const struct
    {
        // Shown by SCOPED_TRACE, so that a failure tells which row it belongs to.
        const char* name;
        // The master's own lines, several of them joined by newlines; they take the place of %1 in
        // the calendar text below.
        QString master;
        // The line by which the instance names the occurrence it replaces; it takes the place of
        // %2. The second row's 2 April is the fifth and last date of a weekly rule from 5 March,
        // so COUNT=5 still covers it.
        QString recurrenceId;
        // The value expected in the master's EXDATE on the phone: one local time, with midnight
        // standing for a whole day.
        QString exdate;
    } cases[] = {
        {"in UTC, no SEQUENCE", u"DTSTART:20080305T080000Z\nRRULE:FREQ=WEEKLY;COUNT=5"_qs,
         u"RECURRENCE-ID:20080312T080000Z"_qs, u"20080312T090000"_qs},
        {"in UTC, after the PC's change", u"DTSTART:20080305T080000Z\nRRULE:FREQ=WEEKLY;COUNT=5"_qs,
         u"RECURRENCE-ID:20080402T080000Z"_qs, u"20080402T100000"_qs},
        {"in a zone, with a SEQUENCE",
         u"DTSTART;TZID=Fixed:20080305T090000\nRRULE:FREQ=WEEKLY;COUNT=5\nSEQUENCE:1"_qs,
         u"RECURRENCE-ID;TZID=Fixed:20080312T090000"_qs, u"20080312T090000"_qs},
        {"by day", u"DTSTART;VALUE=DATE:20080305\nRRULE:FREQ=WEEKLY;COUNT=5"_qs,
         u"RECURRENCE-ID;VALUE=DATE:20080312"_qs, u"20080312T000000"_qs},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The zone "Fixed" is one hour ahead of UTC all year, so its 09:00 on 12 March is 08:00
        // UTC, the same moment as in the first row. Both placeholders are filled by one arg call,
        // so text put in for %1 is not searched again for %2.
        const auto calendar = calendarOf(
            u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTIMEZONE\nTZID:Fixed\nBEGIN:STANDARD\n"
            u"DTSTART:19700101T000000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0100\nEND:STANDARD\n"
            u"END:VTIMEZONE\nBEGIN:VEVENT\nUID:series\nSUMMARY:Weekly\n%1\nEND:VEVENT\n"
            u"BEGIN:VEVENT\nUID:series\n%2\nDTSTART:20080312T150000Z\nSUMMARY:Moved\n"
            u"END:VEVENT\nEND:VCALENDAR\n"_qs.arg(row.master, row.recurrenceId));
        // A master that starts on a day is filed under kEvents, one that starts at a time under
        // kAppointments. The test for "VALUE=DATE" would also match "VALUE=DATE-TIME", so a timed
        // row added to the table must not spell out that parameter.
        const int type = row.master.contains(u"VALUE=DATE"_qs) ? kEvents : kAppointments;
        ASSERT_FALSE(calendar->Collection(type).IsEmpty());
        const auto master = calendar->EventToVCal(calendar->Collection(type).GetAt(0), type);
        ASSERT_TRUE(master);
        const CvProperty* exdate = master->GetData()->Find(u"EXDATE"_qs);
        ASSERT_TRUE(exdate);
        EXPECT_EQ(exdate->GetValue(), row.exdate);
    }
}

// A phone entry with an empty RRULE or an empty EXDATE stands for a series that the phone no
// longer repeats, or repeats without exceptions. Merging it over the stored master must remove the
// two instances, since they would otherwise stay behind as moved dates of a series that has none.
TEST_F(CalendarTest, APhoneSeriesWithoutRuleTakesItsInstancesAlong)
{
    // The instances carry no ":REP:" in their own UID: they are found by the master's UID.
    for (const QString& emptied : {u"RRULE:"_qs, u"EXDATE:"_qs}) {
        // The calendar is built anew in each round, because EventToICal takes the instances out of
        // it; a shared one would have none left for the second round, and the check for 2 would
        // stop the test.
        const auto calendar = calendarOf(kSeries);
        CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
        ASSERT_EQ(instancesOf(*calendar), 2);
        const auto phone =
            phoneEvent({u"DTSTART:20080305T090000"_qs, u"SUMMARY:Weekly"_qs, emptied});
        // The merged entry is handed to the caller and is not put into the list here, yet the
        // instances are gone from the list right after the call. The removal is thus a side effect
        // of EventToICal on the calendar itself, while the master's UID carries over to the
        // result.
        const auto merged = calendar->EventToICal(phone.get(), stored, kAppointments);
        ASSERT_TRUE(merged);
        EXPECT_EQ(instancesOf(*calendar), 0) << emptied.toStdString();
        EXPECT_FALSE(merged->GetData()->Find(u"SEQUENCE"_qs));
        EXPECT_EQ(merged->GetUid()->GetValue(), u"series"_qs);
    }
}

// The merge starts from the stored event and lays the phone's fields over it. What the phone sends
// replaces the stored value, an empty field removes it, and properties that the phone does not
// send, such as ATTENDEE, CATEGORIES or X-OWN, stay with their parameters.
TEST_F(CalendarTest, AChangedSeriesKeepsWhatThePhoneDoesNotCarry)
{
    const auto calendar = calendarOf(uR"(BEGIN:VCALENDAR
BEGIN:VEVENT
UID:kept
DTSTART;TZID=Europe/Berlin:20080301T090000
DURATION:PT1H
SUMMARY:Old
LOCATION:Room 1
ATTENDEE;CN=Ann:mailto:ann@example.org
X-OWN;A=1:value
CATEGORIES:Work
END:VEVENT
END:VCALENDAR
)"_qs);
    const CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
    // The phone moves the start from 09:00 to 10:00 and ends at 11:30, so the length grows from
    // one hour to an hour and a half. A DURATION:PT1H left beside the new DTEND would contradict
    // it, which is why the merged event must have no DURATION.
    const auto phone = phoneEvent({u"DTSTART:20080301T100000"_qs, u"DTEND:20080301T113000"_qs,
                                   u"SUMMARY:New"_qs, u"LOCATION:"_qs});
    const auto merged = calendar->EventToICal(phone.get(), stored, kAppointments);
    ASSERT_TRUE(merged);
    const CvData& data = *merged->GetData();
    EXPECT_EQ(merged->GetUid()->GetValue(), u"kept"_qs);
    EXPECT_EQ(data.Find(u"SUMMARY"_qs)->GetValue(), u"New"_qs);
    EXPECT_FALSE(data.Find(u"LOCATION"_qs));
    EXPECT_FALSE(data.Find(u"DURATION"_qs));
    // The phone's times bear no zone. The end is written as a local time with the PC's zone named
    // beside it, so 11:30 keeps its meaning for a program that reads the file in another zone.
    EXPECT_EQ(data.Find(u"DTEND"_qs)->GetParameters(),
              u"VALUE=DATE-TIME;TZID=\"Europe/Berlin\""_qs);
    EXPECT_EQ(data.Find(u"DTEND"_qs)->GetValue(), u"20080301T113000"_qs);
    EXPECT_EQ(data.Find(u"ATTENDEE"_qs)->GetParameters(), u"CN=Ann"_qs);
    EXPECT_EQ(data.Find(u"X-OWN"_qs)->GetValue(), u"value"_qs);
    EXPECT_TRUE(data.Find(u"CATEGORIES"_qs));
    EXPECT_TRUE(data.Find(u"DTSTAMP"_qs));
}

// An event's priority passes as the number it is, 2 staying 2 on the phone, whereas a to-do's is
// folded into three levels. The way back tells apart a field that is not sent, one that is changed
// and one that is emptied.
TEST_F(CalendarTest, AnEventsPriorityGoesToThePhoneAndComesBackFromIt)
{
    const auto calendar = calendarOf(uR"(BEGIN:VCALENDAR
BEGIN:VEVENT
UID:urgent
DTSTART:20080301T090000Z
DTEND:20080301T100000Z
SUMMARY:Urgent
PRIORITY:2
END:VEVENT
END:VCALENDAR
)"_qs);
    const CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
    const auto toPhone = calendar->EventToVCal(stored, kAppointments);
    ASSERT_TRUE(toPhone);
    ASSERT_TRUE(toPhone->GetData()->Find(u"PRIORITY"_qs));
    EXPECT_EQ(toPhone->GetData()->Find(u"PRIORITY"_qs)->GetValue(), u"2"_qs);

    // The three ways a phone's change can treat the field: not mentioned, the stored 2 stays; 7
    // replaces it; empty removes it. Each row is merged over the same stored event, so the rows do
    // not build on one another.
    const struct
    {
        QStringList phone;
        const char* stored; // the calendar's priority after the phone's change; empty for none
    } cases[] = {
        {{u"SUMMARY:Urgent"_qs}, "2"},
        {{u"PRIORITY:7"_qs}, "7"},
        {{u"PRIORITY:"_qs}, ""},
    };
    for (const auto& step : cases) {
        const auto merged =
            calendar->EventToICal(phoneEvent(step.phone).get(), stored, kAppointments);
        ASSERT_TRUE(merged);
        const CvData& data = *merged->GetData();
        const CvProperty* priority = data.Find(u"PRIORITY"_qs);
        // An absent priority is compared as a null QString, which equals the empty string of the
        // last row, so one comparison covers rows with and without a priority.
        EXPECT_EQ(priority ? priority->GetValue() : QString(), QString::fromLatin1(step.stored))
            << step.phone.join(u' ').toStdString();
        // Find hands back a single property, so a stored PRIORITY:2 left beside the phone's
        // PRIORITY:7 could go unnoticed. Counting by name shows that the merge replaced the line
        // and did not add a second one.
        int count = 0;
        for (int index = 0; index < data.GetCount(); ++index)
            count += data.GetAt(index)->GetName() == u"PRIORITY" ? 1 : 0;
        EXPECT_EQ(count, priority ? 1 : 0);
    }
}

// For a rule outside the phone's means, the phone gets a single event without RRULE and EXDATE.
// When that event comes back, the missing rule must not be taken as the user's wish to stop the
// series: rule and exception have to return as they were stored.
TEST_F(CalendarTest, ASeriesThePhoneCannotRepeatGoesAsItsFirstDayAndKeepsItsRule)
{
    // A Thursday, the 29th, the fifth Thursday of its month. The phone repeats on one week of
    // the month (the first to the fourth, or the last), one day of the month or one month of the
    // year: each of these would repeat on other dates there.
    const QString rules[] = {
        u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"_qs,
        u"FREQ=MONTHLY;BYDAY=5TH"_qs,
        u"FREQ=MONTHLY;INTERVAL=3;BYDAY=+5TH;COUNT=4"_qs,
        u"FREQ=MONTHLY;BYDAY=TH;BYSETPOS=5"_qs,
        u"FREQ=MONTHLY;BYDAY=-2TH"_qs,
        u"FREQ=MONTHLY;BYDAY=TH;BYSETPOS=-3"_qs,
        u"FREQ=MONTHLY;BYDAY=-5TH"_qs,
        u"FREQ=MONTHLY;BYDAY=1TH,-1TH"_qs,
        u"FREQ=MONTHLY;BYDAY=TH"_qs,
        u"FREQ=YEARLY;BYMONTH=2;BYDAY=5TH"_qs,
        u"FREQ=MONTHLY;BYMONTHDAY=1,29"_qs,
        u"FREQ=MONTHLY;BYMONTHDAY=-1"_qs,
        u"FREQ=YEARLY;BYMONTH=2,8"_qs,
    };
    for (const QString& rule : rules) {
        SCOPED_TRACE(rule.toStdString());
        // The start, 29 February 2024, is kept for all the rules, and the exception on 30 May is
        // there to show that it survives a trip on which the phone does not see it. As the start
        // itself is not cancelled, it is the date that the phone gets.
        const auto calendar = calendarOf(uR"(BEGIN:VCALENDAR
BEGIN:VEVENT
UID:last
DTSTART;TZID=Europe/Berlin:20240229T090000
DTEND;TZID=Europe/Berlin:20240229T100000
SUMMARY:Close the month
RRULE:%1
EXDATE;TZID=Europe/Berlin:20240530T090000
END:VEVENT
END:VCALENDAR
)"_qs.arg(rule));
        const CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
        ASSERT_TRUE(stored);
        const auto phone = calendar->EventToVCal(stored, kAppointments);
        ASSERT_TRUE(phone);
        EXPECT_FALSE(phone->GetData()->Find(u"RRULE"_qs));
        EXPECT_FALSE(phone->GetData()->Find(u"EXDATE"_qs));
        ASSERT_TRUE(phone->GetData()->Find(u"DTSTART"_qs));
        EXPECT_EQ(phone->GetData()->Find(u"DTSTART"_qs)->GetValue(), u"20240229T090000"_qs);
        // The phone's entry goes back untouched. It has no RRULE property at all, unlike an entry
        // with an empty one, and the merge keeps the stored text letter for letter: the plus sign
        // of "+5TH" and the order of the parts are part of the comparison.
        const auto back = calendar->EventToICal(phone.get(), stored, kAppointments);
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->GetData()->Find(u"RRULE"_qs));
        EXPECT_EQ(back->GetData()->Find(u"RRULE"_qs)->GetValue(), rule);
        ASSERT_TRUE(back->GetData()->Find(u"EXDATE"_qs));
        EXPECT_EQ(back->GetData()->Find(u"EXDATE"_qs)->GetValue(), u"20240530T090000"_qs);
    }
}

TEST_F(CalendarTest, ASeriesThePhoneCannotRepeatGoesAsItsFirstOccurrenceThatTakesPlace)
{
    // From Thursday 29 February 2024 at 09:00 in Berlin: the fifth Thursday (30 May, 29 August),
    // the last weekday of each month (29 March, 30 April), every two hours, and three hours of
    // each day. A cancelled or moved occurrence does not stand for the series; a moved one
    // reaches the phone as an instance of its own.
    const char16_t* fifthWeek = u"FREQ=MONTHLY;BYDAY=5TH";
    const char16_t* lastWeekday = u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1";
    const char16_t* twoHourly = u"FREQ=HOURLY;INTERVAL=2";
    const char16_t* morningHours = u"FREQ=HOURLY;BYHOUR=9,10,11";
    const struct
    {
        const char* name;
        const char16_t* rule;
        // The exception dates as one comma-separated value, empty for none.
        const char16_t* cancelled;
        // When set, an instance is added that moves the first occurrence, 29 February at 09:00, to
        // 1 March at 14:00. That date then counts as taken even without an exception for it.
        bool firstMoved;
        // The start that the phone must get. For the fifth week with 29 February moved and 30 May
        // cancelled, the next fifth Thursday is 29 August.
        const char16_t* onPhone;
    } cases[] = {
        {"fifth week, first cancelled", fifthWeek, u"20240229T090000", false, u"20240530T090000"},
        {"fifth week, first moved", fifthWeek, u"", true, u"20240530T090000"},
        {"fifth week, first moved, second cancelled", fifthWeek, u"20240530T090000", true,
         u"20240829T090000"},
        {"fifth week, first and second cancelled", fifthWeek, u"20240229T090000,20240530T090000",
         false, u"20240829T090000"},
        {"last weekday, first cancelled", lastWeekday, u"20240229T090000", false,
         u"20240329T090000"},
        {"last weekday, first moved, second cancelled", lastWeekday, u"20240329T090000", true,
         u"20240430T090000"},
        {"two-hourly, first cancelled", twoHourly, u"20240229T090000", false, u"20240229T110000"},
        {"two-hourly, first moved", twoHourly, u"", true, u"20240229T110000"},
        {"morning hours, the day's three cancelled", morningHours,
         u"20240229T090000,20240229T100000,20240229T110000", false, u"20240301T090000"},
    };
    // Shifts a local time by whole hours and writes it in the form that the phone's entries use:
    // at(u"20240530T090000", 1) gives 20240530T100000. It supplies the expected end, one hour
    // after the start, and the times of the moved entry below.
    const auto at = [](const char16_t* time, int hours) {
        return FormatLocal(ReadDateTime(QString::fromUtf16(time)).AddSeconds(hours * 3600));
    };
    for (const auto& [name, rule, cancelled, firstMoved, onPhone] : cases) {
        SCOPED_TRACE(name);
        QString text = u"BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:unrepeatable\nSUMMARY:Series\n"
                       u"DTSTART;TZID=Europe/Berlin:20240229T090000\n"
                       u"DTEND;TZID=Europe/Berlin:20240229T100000\nRRULE:%1\n"_qs.arg(
                           QString::fromUtf16(rule));
        // The first character tells whether there are dates: an empty string starts with the
        // terminating zero, and the calendar then gets no EXDATE line, rather than one without a
        // value.
        if (*cancelled)
            text += u"EXDATE;TZID=Europe/Berlin:%1\n"_qs.arg(QString::fromUtf16(cancelled));
        text += u"END:VEVENT\n"_qs;
        if (firstMoved)
            text += u"BEGIN:VEVENT\nUID:unrepeatable\n"
                    u"RECURRENCE-ID;TZID=Europe/Berlin:20240229T090000\n"
                    u"DTSTART;TZID=Europe/Berlin:20240301T140000\n"
                    u"DTEND;TZID=Europe/Berlin:20240301T150000\nSUMMARY:Moved\nEND:VEVENT\n"_qs;
        const auto calendar = calendarOf(text + u"END:VCALENDAR\n"_qs);
        // The master is written first in the text, so it is at index 0 whether or not a moved
        // instance follows it.
        const CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
        ASSERT_TRUE(stored);
        const auto phone = calendar->EventToVCal(stored, kAppointments);
        ASSERT_TRUE(phone);
        EXPECT_FALSE(phone->GetData()->Find(u"RRULE"_qs));
        ASSERT_TRUE(phone->GetData()->Find(u"DTSTART"_qs));
        EXPECT_EQ(phone->GetData()->Find(u"DTSTART"_qs)->GetValue(), at(onPhone, 0));
        ASSERT_TRUE(phone->GetData()->Find(u"DTEND"_qs));
        EXPECT_EQ(phone->GetData()->Find(u"DTEND"_qs)->GetValue(), at(onPhone, 1));

        // Given back unchanged, the series keeps its start; moved an hour on the phone, the
        // series moves an hour.
        const auto back = calendar->EventToICal(phone.get(), stored, kAppointments);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetData()->Find(u"DTSTART"_qs)->GetValue(), u"20240229T090000"_qs);
        EXPECT_EQ(back->GetData()->Find(u"DTEND"_qs)->GetValue(), u"20240229T100000"_qs);
        EXPECT_EQ(back->GetData()->Find(u"RRULE"_qs)->GetValue(), QString::fromUtf16(rule));
        // The phone's start and end both move by an hour, say from 30 May 09:00 to 10:00. The
        // merge must apply that difference to the series, giving 29 February at 10:00 to 11:00;
        // taking over the phone's date would drop the occurrences before 30 May.
        phone->GetData()->Find(u"DTSTART"_qs)->SetValue(at(onPhone, 1));
        phone->GetData()->Find(u"DTEND"_qs)->SetValue(at(onPhone, 2));
        // This merge again starts from the stored event and not from the result of the one before,
        // so the expected shift is one hour from the original start.
        const auto moved = calendar->EventToICal(phone.get(), stored, kAppointments);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->GetData()->Find(u"DTSTART"_qs)->GetValue(), u"20240229T100000"_qs);
        EXPECT_EQ(moved->GetData()->Find(u"DTEND"_qs)->GetValue(), u"20240229T110000"_qs);
    }
}

// The counterpart to the rules that the phone cannot repeat: these have a single week, day of the
// month or month, and go over as a rule in the phone's notation. The #0 at the end stands for a
// series without an end, as none of the stored rules has a COUNT.
TEST_F(CalendarTest, ASeriesOnAWeekThatThePhoneHasKeepsItsRuleOnThePhone)
{
    const struct
    {
        const char16_t* rule;
        const char16_t* phone;
    } cases[] = {
        {u"FREQ=MONTHLY;BYDAY=4TH", u"MP1 4+ TH #0"},
        {u"FREQ=MONTHLY;BYDAY=-1TH", u"MP1 1- TH #0"},
        {u"FREQ=MONTHLY;BYDAY=TH;BYSETPOS=-1", u"MP1 1- TH #0"},
        {u"FREQ=MONTHLY;BYDAY=1MO,1TH", u"MP1 1+ MO TH #0"},
        {u"FREQ=MONTHLY;BYMONTHDAY=29", u"MD1 29+ #0"},
        {u"FREQ=YEARLY;BYMONTH=2", u"YM1 2 #0"},
    };
    for (const auto& [rule, written] : cases) {
        SCOPED_TRACE(QString::fromUtf16(rule).toStdString());
        const auto calendar = calendarOf(uR"(BEGIN:VCALENDAR
BEGIN:VEVENT
UID:kept
DTSTART;TZID=Europe/Berlin:20240229T090000
DTEND;TZID=Europe/Berlin:20240229T100000
SUMMARY:Kept
RRULE:%1
END:VEVENT
END:VCALENDAR
)"_qs.arg(QString::fromUtf16(rule)));
        const auto phone =
            calendar->EventToVCal(calendar->Collection(kAppointments).GetAt(0), kAppointments);
        ASSERT_TRUE(phone);
        ASSERT_TRUE(phone->GetData()->Find(u"RRULE"_qs));
        EXPECT_EQ(phone->GetData()->Find(u"RRULE"_qs)->GetValue(), QString::fromUtf16(written));
    }
}

// The calendar's DTEND of a whole-day event is the day after the last one, whereas the phone gets
// the last day itself. A one-day event on 1 March therefore ends on 2 March in the file and on 1
// March at midnight on the phone, and the way back adds the day again.
TEST_F(CalendarTest, AnAllDayEventMovesItsEndByADayBothWays)
{
    const auto calendar = calendarOf(uR"(BEGIN:VCALENDAR
BEGIN:VEVENT
UID:day
DTSTART;VALUE=DATE:20080301
DTEND;VALUE=DATE:20080302
SUMMARY:Day
END:VEVENT
END:VCALENDAR
)"_qs);
    const CEntry* stored = calendar->Collection(kEvents).GetAt(0);
    ASSERT_TRUE(stored);
    const auto phone = calendar->EventToVCal(stored, kEvents);
    EXPECT_EQ(phone->GetData()->Find(u"DTSTART"_qs)->GetValue(), u"20080301T000000"_qs);
    EXPECT_EQ(phone->GetData()->Find(u"DTEND"_qs)->GetValue(), u"20080301T000000"_qs);
    const auto back = calendar->EventToICal(phone.get(), stored, kEvents);
    EXPECT_EQ(back->GetData()->Find(u"DTSTART"_qs)->GetValue(), u"20080301"_qs);
    EXPECT_EQ(back->GetData()->Find(u"DTEND"_qs)->GetValue(), u"20080302"_qs);
    // Besides the added day, the end must be marked as a date: the phone's midnight would
    // otherwise come back as a time, and the event would no longer last whole days.
    EXPECT_EQ(back->GetData()->Find(u"DTEND"_qs)->GetParameters(), u"VALUE=DATE"_qs);
}

TEST_F(CalendarTest, AnEventsTimesThatThePhoneGivesBackAtTheirMomentsStayInTheFormTheyWereStoredIn)
{
    // The PC is in Berlin. Each event goes to the phone, which gives it a place and gives its
    // times back as the PC's clock reads them, or its end moved by half an hour.
    const struct
    {
        const char* name;
        // The time lines exactly as stored. They are also what is expected back if the phone
        // leaves the end alone, so their order and parameters count.
        QString times;
        // Seconds by which the phone moves the end; 0 leaves it.
        int endMoved;
    } cases[] = {
        {"in UTC", u"DTSTART:20270111T100000Z\nDTEND:20270111T110000Z"_qs, 0},
        {"in the PC's zone",
         u"DTSTART;TZID=Europe/Berlin:20270111T110000\nDTEND;TZID=Europe/Berlin:20270111T120000"_qs,
         0},
        {"in another zone",
         u"DTSTART;TZID=America/New_York:20270111T050000\n"
         u"DTEND;TZID=America/New_York:20270111T060000"_qs,
         0},
        {"floating", u"DTSTART:20270111T110000\nDTEND:20270111T120000"_qs, 0},
        {"lasting", u"DTSTART:20270111T100000Z\nDURATION:PT1H"_qs, 0},
        {"on a day", u"DTSTART;VALUE=DATE:20270111\nDTEND;VALUE=DATE:20270112"_qs, 0},
        {"in UTC, its end moved", u"DTSTART:20270111T100000Z\nDTEND:20270111T110000Z"_qs, 1800},
    };
    // Describes New York's winter offset of five hours behind UTC, enough for a January date. The
    // text is put into all the calendars, also where the row does not use the zone.
    const QString zones = u"BEGIN:VTIMEZONE\nTZID:America/New_York\nBEGIN:STANDARD\n"
                          u"DTSTART:19701101T020000\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\n"
                          u"END:STANDARD\nEND:VTIMEZONE\n"_qs;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto calendar =
            calendarOf(u"BEGIN:VCALENDAR\nVERSION:2.0\n%1BEGIN:VEVENT\nUID:e\n"
                       u"SUMMARY:Review\n%2\nEND:VEVENT\nEND:VCALENDAR\n"_qs.arg(zones, row.times));
        // The colon belongs to the search: it matches the whole-day row's "VALUE=DATE:" and would
        // leave out "VALUE=DATE-TIME".
        const int type = row.times.contains(u"VALUE=DATE:") ? kEvents : kAppointments;
        const CEntry* stored = calendar->Collection(type).GetAt(0);
        ASSERT_TRUE(stored);
        const auto phone = calendar->EventToVCal(stored, type);
        ASSERT_TRUE(phone);
        // The added place gives the merge a real change to carry. The times must stay as stored
        // even though the event as a whole is different, and the check for "Room 5" at the end
        // shows that the change did arrive.
        phone->GetData()->AddProperty(
            std::make_unique<CvProperty>(u"LOCATION"_qs, QString(), u"Room 5"_qs));
        if (row.endMoved) {
            CvProperty* end = phone->GetData()->Find(u"DTEND"_qs);
            // For the last row the end is 12:00 on the PC's clock and becomes 12:30.
            end->SetValue(FormatLocal(ReadDateTime(end->GetValue()).AddSeconds(row.endMoved)));
        }
        const auto back = calendar->EventToICal(phone.get(), stored, type);
        ASSERT_TRUE(back);
        // Gathers the time properties in the order in which the merged event holds them, rebuilt
        // as NAME;PARAMETERS:VALUE. A DTEND added beside a stored DURATION, or a second DTSTART,
        // would lengthen the list and fail the comparison.
        QStringList times;
        for (const auto& property : back->GetData()->Properties()) {
            const QString& name = property->GetName();
            if (name == u"DTSTART" || name == u"DTEND" || name == u"DURATION") {
                times << name + (property->GetParameters().isEmpty() ? QString() : u";"_qs)
                             + property->GetParameters() + u':' + property->GetValue();
            }
        }
        // With the end moved, the forms part: the start, still at its moment, keeps its UTC form,
        // while the changed end is written in the PC's zone, 12:30 in Berlin. The decision is
        // therefore made for each time by itself and not for the event.
        const QString expected =
            row.endMoved ? u"DTSTART:20270111T100000Z\nDTEND;VALUE=DATE-TIME;TZID=\"Europe/"
                           u"Berlin\":20270111T123000"_qs
                         : row.times;
        EXPECT_EQ(times.join(u'\n').toStdString(), expected.toStdString());
        EXPECT_EQ(back->GetData()->Find(u"LOCATION"_qs)->GetValue(), u"Room 5"_qs);
    }
}

// Follows one to-do to the phone and back over the stored one, then the same phone entry as a new
// to-do. The two returns differ where the stored to-do has something to keep, as with its
// priority.
TEST_F(CalendarTest, ToDosMapTheirPrioritiesAndCompletion)
{
    const auto calendar = calendarOf(uR"(BEGIN:VCALENDAR
BEGIN:VTODO
UID:task
SUMMARY:Task
PRIORITY:9
STATUS:COMPLETED
PERCENT-COMPLETE:100
END:VTODO
END:VCALENDAR
)"_qs);
    const CEntry* stored = calendar->Collection(kToDos).GetAt(0);
    const auto phone = calendar->TodoToVCal(stored);
    ASSERT_TRUE(phone);
    ASSERT_TRUE(phone->GetData()->Find(u"PRIORITY"_qs));
    // The calendar's 9, the lowest, becomes the phone's level 3.
    EXPECT_EQ(phone->GetData()->Find(u"PRIORITY"_qs)->GetValue(), u"3"_qs);
    // Done without the time it was done: the phone is told by its status.
    ASSERT_TRUE(phone->GetData()->Find(u"STATUS"_qs));
    EXPECT_EQ(phone->GetData()->Find(u"STATUS"_qs)->GetValue(), u"COMPLETED"_qs);
    EXPECT_FALSE(phone->GetData()->Find(u"COMPLETED"_qs));
    // From here on the entry stands for what the phone sends: done on 15 March at 18:00 local
    // time, which is 17:00 UTC as the PC is one hour ahead in winter, and due that day at
    // midnight, which is read as a day without a time.
    phone->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"COMPLETED"_qs, QString(), u"20080315T180000"_qs));
    phone->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"DUE"_qs, QString(), u"20080315T000000"_qs));
    auto back = calendar->TodoToICal(phone.get(), stored);
    ASSERT_TRUE(back);
    // The phone still says level 3, the level that 9 belongs to, so the stored 9 returns and not
    // the level's own number.
    EXPECT_EQ(back->GetData()->Find(u"PRIORITY"_qs)->GetValue(), u"9"_qs);
    EXPECT_EQ(back->GetData()->Find(u"COMPLETED"_qs)->GetValue(), u"20080315T170000Z"_qs);
    EXPECT_EQ(back->GetData()->Find(u"DUE"_qs)->GetParameters(), u"VALUE=DATE"_qs);
    EXPECT_EQ(back->GetData()->Find(u"DUE"_qs)->GetValue(), u"20080315"_qs);
    EXPECT_TRUE(back->GetData()->Find(u"PERCENT-COMPLETE"_qs));

    // Level 2 with no stored to-do to compare with gives the calendar's normal priority, 5.
    phone->GetData()->Find(u"PRIORITY"_qs)->SetValue(u"2"_qs);
    phone->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"AALARM"_qs, QString(), u"20080315T080000"_qs));
    // A null second argument makes a new to-do. The alarm at 08:00 local time becomes a
    // sub-component of it, with its trigger written as 07:00 UTC.
    back = calendar->TodoToICal(phone.get(), nullptr);
    EXPECT_EQ(back->GetData()->Find(u"PRIORITY"_qs)->GetValue(), u"5"_qs);
    const CEntry* alarm = FirstSubComponent(back.get(), kVAlarm);
    ASSERT_TRUE(alarm);
    EXPECT_EQ(alarm->GetData()->Find(u"TRIGGER"_qs)->GetValue(), u"20080315T070000Z"_qs);
    // An alarm of the phone that sounds.
    EXPECT_EQ(alarm->GetData()->Find(u"ACTION"_qs)->GetValue(), u"AUDIO"_qs);
    EXPECT_TRUE(alarm->GetData()->Find(u"X-WR-ALARMUID"_qs));
}

namespace {

// Counts the LOCATION properties of an entry, 0 if it has none. Find cannot show that the phone's
// place was added beside the stored one instead of replacing it; this can.
int locationsOf(const CEntry& entry)
{
    int count = 0;
    for (int index = 0; index < entry.GetData()->GetCount(); ++index)
        count += entry.GetData()->GetAt(index)->GetName() == u"LOCATION" ? 1 : 0;
    return count;
}

} // namespace

TEST_F(CalendarTest, AToDosLocationGoesToThePhoneAndComesBackAsThePhoneHasIt)
{
    const auto calendar = calendarOf(uR"(BEGIN:VCALENDAR
BEGIN:VTODO
UID:task
SUMMARY:Task
LOCATION:Workshop
END:VTODO
END:VCALENDAR
)"_qs);
    const CEntry* stored = calendar->Collection(kToDos).GetAt(0);
    const auto phone = calendar->TodoToVCal(stored);
    ASSERT_TRUE(phone);
    ASSERT_TRUE(phone->GetData()->Find(u"LOCATION"_qs));
    EXPECT_EQ(phone->GetData()->Find(u"LOCATION"_qs)->GetValue(), u"Workshop"_qs);

    // The phone's own place wins; a phone that gives none leaves the calendar's.
    phone->GetData()->Find(u"LOCATION"_qs)->SetValue(u"Garage"_qs);
    auto back = calendar->TodoToICal(phone.get(), stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetData()->Find(u"LOCATION"_qs)->GetValue(), u"Garage"_qs);
    EXPECT_EQ(locationsOf(*back), 1);
    // A fresh entry for the phone, since the one above already says "Garage". Its LOCATION is
    // taken out altogether, which means a place not sent, and not one that was emptied.
    const auto withoutPlace = calendar->TodoToVCal(stored);
    CvPropertyArray& lines = withoutPlace->GetData()->Properties();
    // Counts down because a removal shifts the later properties one place forward; going up, the
    // property after a removed one would be skipped.
    for (int index = lines.GetSize() - 1; index >= 0; --index) {
        if (lines.GetAt(index)->GetName() == u"LOCATION")
            lines.RemoveAt(index);
    }
    back = calendar->TodoToICal(withoutPlace.get(), stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetData()->Find(u"LOCATION"_qs)->GetValue(), u"Workshop"_qs);
}

// The phone tells by COMPLETED whether a to-do is done: a time means done, an empty value means
// open. The merge turns that into STATUS and PERCENT-COMPLETE, but leaves both alone where the
// phone agrees with what the calendar held.
TEST_F(CalendarTest, AToDoDoneOrOpenedAgainOnThePhoneTellsItByItsStatusAndShareDone)
{
    const struct
    {
        const char16_t* stored;
        // The phone's COMPLETED value, empty for a to-do that is open there.
        const char16_t* completed;
        const char16_t* status;
        const char16_t* share;
    } cases[] = {
        {u"STATUS:COMPLETED\r\nPERCENT-COMPLETE:100\r\nCOMPLETED:20080310T090000Z", u"",
         u"NEEDS-ACTION", u"0"},
        {u"STATUS:NEEDS-ACTION\r\nPERCENT-COMPLETE:40", u"20080315T180000", u"COMPLETED", u"100"},
        {u"STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40", u"", u"IN-PROCESS", u"40"},
    };
    for (const auto& [stored, completed, status, share] : cases) {
        const auto calendar =
            calendarOf(u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:task\r\nSUMMARY:Task\r\n"_qs
                       + QString::fromUtf16(stored) + u"\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs);
        const CEntry* todo = calendar->Collection(kToDos).GetAt(0);
        const auto phone = calendar->TodoToVCal(todo);
        ASSERT_TRUE(phone);
        // The entry may already hold a COMPLETED from the stored to-do. Setting that one, and
        // adding a property only if there is none, leaves a single value for the merge to read.
        if (CvProperty* sent = phone->GetData()->Find(u"COMPLETED"_qs))
            sent->SetValue(QString::fromUtf16(completed));
        else
            phone->GetData()->AddProperty(std::make_unique<CvProperty>(
                u"COMPLETED"_qs, QString(), QString::fromUtf16(completed)));
        const auto back = calendar->TodoToICal(phone.get(), todo);
        ASSERT_TRUE(back);
        const QString context = QString::fromUtf16(stored);
        EXPECT_EQ(back->GetData()->Find(u"STATUS"_qs)->GetValue(), QString::fromUtf16(status))
            << context.toStdString();
        EXPECT_EQ(back->GetData()->Find(u"PERCENT-COMPLETE"_qs)->GetValue(),
                  QString::fromUtf16(share))
            << context.toStdString();
        // The result has a completion time exactly when the phone sent one; in the other rows the
        // property must be missing.
        EXPECT_EQ(back->GetData()->Find(u"COMPLETED"_qs) != nullptr, *completed != u'\0')
            << context.toStdString();
    }
}

// Here the phone's entry has a STATUS and no COMPLETED at all. Done and open must be told from the
// status alone, and no completion time may be made up for a to-do that had none.
TEST_F(CalendarTest, AToDoThatThePhoneHoldsDoneAtNoTimeIsStoredDoneByItsStatus)
{
    // The phone's to-do as it comes without a date: done or opened again by its status alone.
    const struct
    {
        const char16_t* stored;
        // The phone's STATUS value; empty stands for a to-do opened again.
        const char16_t* phone;
        const char16_t* status;
        const char16_t* share;
    } cases[] = {
        {u"STATUS:NEEDS-ACTION\r\nPERCENT-COMPLETE:40", u"COMPLETED", u"COMPLETED", u"100"},
        {u"STATUS:COMPLETED\r\nPERCENT-COMPLETE:100", u"", u"NEEDS-ACTION", u"0"},
        {u"COMPLETED:20080310T091500Z", u"COMPLETED", nullptr, nullptr},
    };
    for (const auto& [stored, phoneStatus, status, share] : cases) {
        const QString context = QString::fromUtf16(stored);
        SCOPED_TRACE(context.toStdString());
        const auto calendar =
            calendarOf(u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:task\r\nSUMMARY:Task\r\n"_qs
                       + context + u"\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs);
        const CEntry* todo = calendar->Collection(kToDos).GetAt(0);
        CEntry phone(0, kVTodo);
        phone.GetData()->AddProperty(
            std::make_unique<CvProperty>(u"SUMMARY"_qs, QString(), u"Task"_qs));
        phone.GetData()->AddProperty(
            std::make_unique<CvProperty>(u"STATUS"_qs, QString(), QString::fromUtf16(phoneStatus)));
        const auto back = calendar->TodoToICal(&phone, todo);
        ASSERT_TRUE(back);
        const CvProperty* given = back->GetData()->Find(u"STATUS"_qs);
        // A missing property and a null expectation both become a null QString, so the rows with
        // and without a status share one comparison.
        EXPECT_EQ(given ? given->GetValue() : QString(), QString::fromUtf16(status));
        const CvProperty* done = back->GetData()->Find(u"PERCENT-COMPLETE"_qs);
        EXPECT_EQ(done ? done->GetValue() : QString(), QString::fromUtf16(share));
        // A to-do that the calendar held done at a time keeps that time.
        const CvProperty* completed = back->GetData()->Find(u"COMPLETED"_qs);
        EXPECT_EQ(completed ? completed->GetValue() : QString(),
                  context.startsWith(u"COMPLETED:"_qs) ? u"20080310T091500Z"_qs : QString());
    }
    // A new one is done by its status.
    const auto calendar = calendarOf(u"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"_qs);
    CEntry phone(0, kVTodo);
    phone.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"SUMMARY"_qs, QString(), u"Mend the gate"_qs));
    phone.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"STATUS"_qs, QString(), u"COMPLETED"_qs));
    const auto made = calendar->TodoToICal(&phone, nullptr);
    ASSERT_TRUE(made && made->GetData()->Find(u"STATUS"_qs));
    EXPECT_EQ(made->GetData()->Find(u"STATUS"_qs)->GetValue(), u"COMPLETED"_qs);
    EXPECT_FALSE(made->GetData()->Find(u"COMPLETED"_qs));
}

// The phone sends 18:00 local time on 15 March in each row, which is 17:00 UTC and thus the due
// time. It may serve as the completion time only where the calendar has none of its own; 10 March
// at 09:15 must not be overwritten by it.
TEST_F(CalendarTest, ADoneToDoIsStoredDoneByItsStatusAndKeepsTheCalendarsOwnCompletionTime)
{
    // The phone keeps no completion time: it sends a done to-do's due time as its completion. A
    // to-do that the calendar held done by that time alone stays so, its status unwritten.
    const struct
    {
        // Extra lines of the stored to-do; nullptr makes the row a new to-do.
        const char16_t* stored;
        const char16_t* completed;
        const char16_t* status;
    } cases[] = {
        {nullptr, u"20080315T170000Z", u"COMPLETED"},
        {u"COMPLETED:20080310T091500Z", u"20080310T091500Z", nullptr},
        {u"STATUS:COMPLETED\r\nCOMPLETED:20080310T091500Z", u"20080310T091500Z", u"COMPLETED"},
        {u"STATUS:NEEDS-ACTION", u"20080315T170000Z", u"COMPLETED"},
    };
    for (const auto& [stored, completed, status] : cases) {
        const QString context = stored ? QString::fromUtf16(stored) : u"new"_qs;
        SCOPED_TRACE(context.toStdString());
        const auto calendar =
            calendarOf(u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:task\r\nSUMMARY:Task\r\n"
                       "DUE:20080315T170000Z\r\n"_qs
                       + (stored ? QString::fromUtf16(stored) + u"\r\n"_qs : QString())
                       + u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs);
        const CEntry* todo = calendar->Collection(kToDos).GetAt(0);
        const auto phone = calendar->TodoToVCal(todo);
        ASSERT_TRUE(phone);
        if (CvProperty* sent = phone->GetData()->Find(u"COMPLETED"_qs))
            sent->SetValue(u"20080315T180000"_qs);
        else
            phone->GetData()->AddProperty(
                std::make_unique<CvProperty>(u"COMPLETED"_qs, QString(), u"20080315T180000"_qs));
        const auto back = calendar->TodoToICal(phone.get(), stored ? todo : nullptr);
        ASSERT_TRUE(back);
        const CvProperty* given = back->GetData()->Find(u"STATUS"_qs);
        EXPECT_EQ(given ? given->GetValue() : QString(), QString::fromUtf16(status));
        ASSERT_TRUE(back->GetData()->Find(u"COMPLETED"_qs));
        EXPECT_EQ(back->GetData()->Find(u"COMPLETED"_qs)->GetValue(),
                  QString::fromUtf16(completed));
    }
}

// Ten priorities fold into three levels, so a level alone cannot bring the number back. The merge
// compares the phone's level with the stored priority's level and keeps the stored number if they
// are equal: 3 goes out as 1 and returns as 3, not as 1.
TEST_F(CalendarTest, ToDoPrioritiesTakeThePhonesThreeLevelsAndComeBackAsTheyWere)
{
    // The calendar's 1 to 4 are high, 5 normal, 6 to 9 low; 0 is no priority.
    const struct
    {
        const char16_t* stored;
        // The phone's level, nullptr where no priority is sent.
        const char16_t* level;
    } cases[] = {{u"0", nullptr}, {u"1", u"1"}, {u"2", u"1"}, {u"3", u"1"}, {u"4", u"1"},
                 {u"5", u"2"},    {u"6", u"3"}, {u"7", u"3"}, {u"8", u"3"}, {u"9", u"3"}};
    for (const auto& [stored, level] : cases) {
        const QString priority = QString::fromUtf16(stored);
        const auto calendar = calendarOf(u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:task\r\n"
                                         "SUMMARY:Task\r\nPRIORITY:"_qs
                                         + priority + u"\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs);
        const CEntry* todo = calendar->Collection(kToDos).GetAt(0);
        const auto phone = calendar->TodoToVCal(todo);
        ASSERT_TRUE(phone);
        const CvProperty* sent = phone->GetData()->Find(u"PRIORITY"_qs);
        // For priority 0 the phone must get no PRIORITY line at all. There is then no level to
        // bring back, so the row ends here.
        if (!level) {
            EXPECT_FALSE(sent) << priority.toStdString();
            continue;
        }
        ASSERT_TRUE(sent) << priority.toStdString();
        EXPECT_EQ(sent->GetValue(), QString::fromUtf16(level));
        const auto back = calendar->TodoToICal(phone.get(), todo);
        EXPECT_EQ(back->GetData()->Find(u"PRIORITY"_qs)->GetValue(), priority);
    }

    // A level that the phone changed is that level's own priority.
    const auto calendar =
        calendarOf(u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:task\r\nPRIORITY:8\r\nEND:VTODO\r\n"
                   "END:VCALENDAR\r\n"_qs);
    const CEntry* todo = calendar->Collection(kToDos).GetAt(0);
    // The stored 8 belongs to level 3. Level 1 gives 1 and level 2 gives 5, the numbers written
    // for a change, while level 3 is no change and leaves the 8.
    for (const auto& [level, priority] :
         {std::pair{u"1"_qs, u"1"_qs}, std::pair{u"2"_qs, u"5"_qs}, std::pair{u"3"_qs, u"8"_qs}}) {
        const auto phone = phoneEvent({u"SUMMARY:Task"_qs, u"PRIORITY:"_qs + level});
        const auto back = calendar->TodoToICal(phone.get(), todo);
        EXPECT_EQ(back->GetData()->Find(u"PRIORITY"_qs)->GetValue(), priority);
    }
}

// A calendar path without a file is not noticed by Init, which succeeds; Open is the call that
// fails. The run has to be told once, by one abort and one report, and a read tried after that
// must fail too instead of giving an empty calendar, which would look like everything deleted.
TEST(CalendarOpen, AMissingCalendarStopsTheRunWithAMessage)
{
    auto sink = ComponentPtr<support::RecordingSink>(new support::RecordingSink);
    auto engine = support::createEngine(windowspimtest::calendarEngine(windowspimtest::kVistaPim));
    const auto main = support::mainSettingsStream(
        windowspimtest::calendarEngine(windowspimtest::kVistaPim), u"VISTAPIM"_qs);
    // The scratch path is passed on without a file being written to it, which is the whole set-up
    // of the failure.
    const auto own = support::streamOf(windowspimtest::engineSettings(
        windowspimtest::kVistaPim, support::scratchPath(u"missing.ics"_qs)));
    ASSERT_EQ(engine->Init(sink.get(), main.get(), own.get()), 0);
    EXPECT_EQ(engine->Open(nullptr), E_HANDLE);
    EXPECT_EQ(sink->count(u"Abort"_qs), 1);
    ASSERT_EQ(sink->reports.size(), 1);
    EXPECT_TRUE(sink->reports.first().contains(u"\n\n"_qs));
    const auto records = support::streamOf({});
    // The same error as from Open: the engine remembers no calendar as open, and says so by the
    // return value rather than by no records.
    EXPECT_EQ(engine->ReadSource(nullptr, records.get(), kAppointments, 0, {}), E_HANDLE);
    engine->Term(nullptr);
}

namespace {

// Wraps event lines as the vCalendar 1.0 record that the phone's side hands to the engine. The
// lines must end with a newline, or END:VEVENT would run on from the last one. Empty lines give an
// event without properties, which the tests use as an entry that cannot be written.
QByteArray record(const QString& lines)
{
    QString text = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"_qs + lines
                   + u"END:VEVENT\r\nEND:VCALENDAR\r\n"_qs;
    // Brings mixed line ends to CRLF in two steps. The first turns "\n" into "\r\n", which makes
    // "\r\r\n" of those that were CRLF before; the second reduces these again. In the other order
    // the doubled ones would remain.
    return text.replace(u"\n"_qs, u"\r\n"_qs).replace(u"\r\r\n"_qs, u"\r\n"_qs).toUtf8();
}

} // namespace

// A failed save must show in the result of the write itself, and leave neither a changed calendar
// nor a second file in the folder.
TEST(CalendarOpen, ACalendarInAReadOnlyFolderFailsItsWritesAndStaysAsItWas)
{
    const QString folder = support::scratchPath(u"readonly"_qs);
    const QString path = support::writeFile(
        folder + u"/calendar.ics"_qs,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:one\r\nSUMMARY:One\r\n"
        "DTSTART:20080301T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The bytes are taken before the folder is locked and compared after the inner scope ends,
    // when the engine has made its last attempt to save.
    const QByteArray before = support::readFile(path);
    {
        // The folder outlives the engine, whose Term tries the save once more.
        const support::Immutable readOnly(folder);
        ASSERT_TRUE(readOnly.made()) << "chattr cannot make the folder read-only";
        windowspimtest::CalendarEngine engine(path);
        // A write that cannot be kept beside the calendar is refused, not held in memory only.
        EXPECT_EQ(engine.write(kAppointments, kSynchAppAdd,
                               record(u"DTSTART:20080302T090000\nSUMMARY:Two\n"_qs)),
                  E_ACCESSDENIED);
        // The refused entry was reported by its own write, so the close has nothing left to fail
        // for.
        EXPECT_EQ(engine.close(), 0);
    }
    EXPECT_EQ(support::readFile(path), before);
    // Lists the folder to show that no partly written or temporary file was left beside the
    // calendar.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"calendar.ics"_qs});
}

// Two entries without content: a new one, and one that names the existing series. Both must be
// answered as not served; a replace reported as written would let the synchronizer believe that
// the series has the phone's state.
TEST_F(CalendarTest, AnEntryThatTheCalendarCannotHoldIsNotReportedAsWritten)
{
    const QString path = windowspimtest::writeCalendarFile(u"refused.ics"_qs, kSeries);
    const QByteArray before = support::readFile(path);
    {
        windowspimtest::CalendarEngine engine(path);
        // An empty argument gives an event with no lines at all.
        EXPECT_EQ(engine.write(kAppointments, kSynchAppAdd, record({})), kSynchAppNotServed);
        EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace, record(u"UID:series\n"_qs)),
                  kSynchAppNotServed);
        EXPECT_EQ(engine.close(), 0);
    }
    // Comparing bytes rather than entries also shows that the series was not written again in
    // another form.
    EXPECT_EQ(support::readFile(path), before);
}

// The refused entry has to leave one log record that carries the data type of the write, whichever
// of the three event types it was.
TEST_F(CalendarTest, AnEntryThatTheCalendarCannotHoldIsLoggedAsARecordOfItsDataType)
{
    const QString path = windowspimtest::writeCalendarFile(u"refused.ics"_qs, kSeries);
    windowspimtest::CalendarEngine engine(path);
    for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries}) {
        SCOPED_TRACE(type);
        // The log grows across the rounds, so its size is taken before each write: one more record
        // afterwards means that the refusal was logged once, and that back() is the record of this
        // round.
        const std::size_t logged = engine.sink().log.size();
        EXPECT_EQ(engine.write(type, kSynchAppAdd, record({})), kSynchAppNotServed);
        ASSERT_EQ(engine.sink().log.size(), logged + 1);
        // The log files and shows a record warning by its data type, its second number.
        const support::LogRecord& warning = engine.sink().log.back();
        EXPECT_EQ(warning.type, kLogWrnUpd);
        EXPECT_EQ(warning.numbers[0], 0);
        EXPECT_EQ(warning.numbers[1], type);
        EXPECT_EQ(warning.numbers[2], 0);
        EXPECT_EQ(warning.title.toStdString(), "A calendar entry could not be put in the "
                                               "calendar's form and was not written");
    }
}

// Writes go by the key that the phone got, the UID with ":REP:" and the replaced date. The test
// deletes one instance, tries keys that lead nowhere, changes the other instance, and then reads
// the saved file anew to see that just those two changes were kept.
TEST_F(CalendarTest, OccurrencesAreWrittenByTheirKeys)
{
    const QString path = windowspimtest::writeCalendarFile(u"series.ics"_qs, kSeries);
    {
        windowspimtest::CalendarEngine engine(path);
        // Deleting one moved occurrence removes that instance and cancels its date.
        EXPECT_EQ(engine.write(kAppointments, kSynchAppDelete,
                               record(u"UID:series:REP:20080312T080000Z\n"_qs)),
                  0);
        // A key that names no instance, a series that is not there, an unknown UID.
        for (const QString& uid :
             {u"series:REP:20080326T080000Z"_qs, u"gone:REP:20080312T080000Z"_qs, u"unknown"_qs,
              u":REP:20080312T080000Z"_qs}) {
            EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace,
                                   record(u"UID:"_qs + uid + u"\nSUMMARY:x\n"_qs)),
                      kSynchAppNotServed)
                << uid.toStdString();
            EXPECT_EQ(
                engine.write(kAppointments, kSynchAppDelete, record(u"UID:"_qs + uid + u'\n')),
                kSynchAppNotServed);
        }
        // The reply gives the entry back under the key it was sent with. The new start, 12:00
        // local time, does not enter the key, so the phone can keep using the one it has.
        QByteArray reply;
        EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace,
                               record(u"UID:series:REP:20080319T080000Z\nDTSTART:20080319T120000\n"
                                      u"DTEND:20080319T130000\nSUMMARY:Moved again\n"_qs),
                               &reply),
                  0);
        EXPECT_TRUE(reply.contains("UID:series:REP:20080319T080000Z")) << reply.constData();
        EXPECT_EQ(engine.close(), 0);
    }
    // The file is parsed again from disk after the close, so the checks see what was saved and not
    // what the engine held in memory.
    const auto calendar = calendarOf(QString::fromUtf8(support::readFile(path)));
    const CComponentList& list = calendar->Collection(kAppointments);
    // The master and the instance of 19 March are left. The deleted one lives on as an EXDATE of
    // the master in UTC, the form of its start; without it the rule would bring 12 March back at
    // its old time.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->GetData()->Find(u"EXDATE"_qs)->GetValue(), u"20080312T080000Z"_qs);
    EXPECT_EQ(list.GetAt(1)->GetData()->Find(u"SUMMARY"_qs)->GetValue(), u"Moved again"_qs);
    EXPECT_EQ(list.GetAt(1)->GetData()->Find(u"RECURRENCE-ID"_qs)->GetValue(),
              u"20080319T080000Z"_qs);
}

namespace {

// A bare component for the list tests. The UID goes in by SetUid, where GetUid and the list's
// lookup by UID find it, and not among the data properties.
std::unique_ptr<CEntry> componentWithUid(const QString& uid)
{
    auto component = std::make_unique<CEntry>(0, kVEvent);
    component->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    return component;
}

// The UIDs in the order in which the list is walked, so that one comparison checks both content
// and places.
QStringList uidsInOrder(const CComponentList& list)
{
    QStringList uids;
    for (const auto& component : list)
        uids << component->GetUid()->GetValue();
    return uids;
}

} // namespace

// Checks that positions and the lookup by UID stay in step while components are removed and
// replaced. Two components share the UID "b", as a series and its instances do, so a lookup has to
// tell them apart by address.
TEST(ComponentList, DeletesAndReplacementsLeaveTheOthersInTheirPlaces)
{
    CComponentList list;
    std::vector<CEntry*> added;
    for (const QString& uid : {u"a"_qs, u"b"_qs, u"c"_qs, u"b"_qs, u"d"_qs}) {
        // The list owns the components; the plain addresses kept here name them in later calls and
        // show which component is at a place. The release and the Add follow directly on each
        // other, so ownership passes straight to the list.
        added.push_back(componentWithUid(uid).release());
        list.Add(std::unique_ptr<CEntry>(added.back()));
    }
    list.Remove(added[1]);
    list.Remove(added[1]); // no longer in the list: nothing happens
    list.Replace(added[2], componentWithUid(u"e"_qs));
    list.Remove(added[0]);
    // Step by step from a b c b d: without the first b it is a c b d, with c replaced a e b d, and
    // without a it is e b d. The replacement takes the place of the old component and is not added
    // at the end.
    EXPECT_EQ(uidsInOrder(list), (QStringList{u"e"_qs, u"b"_qs, u"d"_qs}));
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(2), added[4]);
    // A position past the end gives a null pointer, which is what lets other tests assert on
    // GetAt(0) for an empty collection.
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.WithUid(u"b"_qs), std::vector<CEntry*>{added[3]});
    EXPECT_TRUE(list.WithUid(u"a"_qs).empty());
    EXPECT_TRUE(list.WithUid(u"c"_qs).empty());
    ASSERT_EQ(list.WithUid(u"e"_qs).size(), 1u);

    // A replacement under another UID, then the component after it deleted.
    list.Replace(list.WithUid(u"e"_qs).front(), componentWithUid(u"f"_qs));
    list.Remove(added[3]);
    EXPECT_EQ(uidsInOrder(list), (QStringList{u"f"_qs, u"d"_qs}));
    EXPECT_EQ(list.WithUid(u"d"_qs), std::vector<CEntry*>{added[4]});
}

// The phone's start and due are turned back into the calendar's form. A start that merely repeats
// a timed due is the phone's own and is dropped; midnight values with a start on another day are
// read as days, and the start is kept.
TEST_F(CalendarTest, AToDoComesBackFromThePhoneInTheFormItWasStoredIn)
{
    // Stored or new, due at a time without a start or on a day with one: the phone gives each a
    // start of its own and keeps every due as a time.
    const struct
    {
        const char* name;
        // The stored to-do's time lines; empty for the rows in which the to-do is new.
        QString stored;
        QString phone;
        // The first row's 17:00 local time is not the stored 17:00 UTC, which is 18:00 on the PC
        // in Berlin. The due has therefore moved and is written as the phone's clock has it,
        // without the Z.
        QString due;
        bool hasStart;
    } cases[] = {
        {"due at a time", u"DUE:20270105T170000Z"_qs,
         u"DTSTART:20270105T170000\nDUE:20270105T170000"_qs, u"20270105T170000"_qs, false},
        {"due on a day", u"DTSTART;VALUE=DATE:20270104\nDUE;VALUE=DATE:20270105"_qs,
         u"DTSTART:20270104T000000\nDUE:20270105T000000"_qs, u"20270105"_qs, true},
        {"new, due at a time", QString(), u"DTSTART:20270105T170000\nDUE:20270105T170000"_qs,
         u"20270105T170000"_qs, false},
        {"new, due on a day", QString(), u"DTSTART:20270104T000000\nDUE:20270105T000000"_qs,
         u"20270105"_qs, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto calendar =
            calendarOf(u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:t\n"
                       u"SUMMARY:Report\n%1\nEND:VTODO\nEND:VCALENDAR\n"_qs.arg(row.stored));
        // For a new to-do the calendar text still holds one without times, but the merge is given
        // none, so the result comes from the phone's lines alone.
        const CEntry* stored =
            row.stored.isEmpty() ? nullptr : calendar->Collection(kToDos).GetAt(0);
        const auto back = calendar->TodoToICal(phoneEvent(row.phone.split(u'\n')).get(), stored);
        ASSERT_TRUE(back);
        const CvProperty* due = back->GetData()->Find(u"DUE"_qs);
        ASSERT_TRUE(due);
        EXPECT_EQ(due->GetValue(), row.due);
        EXPECT_EQ(back->GetData()->Find(u"DTSTART"_qs) != nullptr, row.hasStart);
    }
}

// The stored due, 17:00 UTC on 6 January 2027, is 18:00 in Berlin. A phone that sends 18:00, as
// due or as its own start, has changed nothing, so the due must return with its Z and without
// parameters, and no start may appear in the calendar.
TEST_F(CalendarTest, AToDosTimesThatThePhoneLeftAsTheyWereStayInTheFormTheyWereStoredIn)
{
    // The PC is in Berlin. What a field-level write of a done to-do carries: its due time beside
    // the completion, or
    // the start that the phone gives a to-do that is only due, without the due time.
    const struct
    {
        const char* name;
        // The second row sends no DUE at all: the start has to be compared with the stored due to
        // be recognised as the phone's own addition.
        QString stored;
        QString phone;
    } cases[] = {
        {"due in UTC, sent with the completion", u"DUE:20270106T170000Z\nSTATUS:COMPLETED"_qs,
         u"DUE:20270106T180000\nCOMPLETED:20270106T180000"_qs},
        {"due in UTC, the phone's own start alone", u"DUE:20270106T170000Z"_qs,
         u"DTSTART:20270106T180000"_qs},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto calendar =
            calendarOf(u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:t\n"
                       u"SUMMARY:Report\n%1\nEND:VTODO\nEND:VCALENDAR\n"_qs.arg(row.stored));
        const CEntry* stored = calendar->Collection(kToDos).GetAt(0);
        const auto back = calendar->TodoToICal(phoneEvent(row.phone.split(u'\n')).get(), stored);
        ASSERT_TRUE(back);
        const CvProperty* due = back->GetData()->Find(u"DUE"_qs);
        ASSERT_TRUE(due);
        EXPECT_EQ(due->GetValue(), u"20270106T170000Z"_qs);
        EXPECT_EQ(due->GetParameters(), QString());
        EXPECT_FALSE(back->GetData()->Find(u"DTSTART"_qs));
    }
}

namespace {

// The texts of the log records of type kLogWrn, in the order they were logged. Other records are
// passed over, so a test can count warnings without regard to what else the engine logs.
QStringList warningsOf(const support::RecordingSink& sink)
{
    QStringList warnings;
    for (const support::LogRecord& record : sink.log) {
        if (record.type == kLogWrn)
            warnings << record.text;
    }
    return warnings;
}

} // namespace

// The second event has no UID and no usable field. Skipping it quietly would make the read look
// complete, so the read as a whole fails, and the warning quotes the one value that the entry has
// to let the user find it.
TEST_F(CalendarTest, AnEntryWithoutAUidThatCannotBeReadFailsTheReadNamingIt)
{
    const QString path = windowspimtest::writeCalendarFile(
        u"nameless.ics"_qs,
        u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:one\nSUMMARY:One\n"
        u"DTSTART:20080301T090000\nEND:VEVENT\nBEGIN:VEVENT\nX-ELSEWHERE:Only this\n"
        u"END:VEVENT\nEND:VCALENDAR\n"_qs);
    const QByteArray before = support::readFile(path);
    {
        windowspimtest::CalendarEngine engine(path);
        std::int32_t result = 0;
        // The result is taken through the pointer, as read itself returns the records.
        engine.read(kAppointments, &result);
        EXPECT_LT(result, 0) << "left out, the entry would read as deleted";
        const QStringList warnings = warningsOf(engine.sink());
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u" / "_qs).toStdString();
        EXPECT_TRUE(warnings[0].startsWith(u"\"Only this\" in the calendar "_qs))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(u"has no UID"_qs)) << warnings[0].toStdString();
        EXPECT_EQ(engine.close(), 0);
    }
    // A failed read must not lead to the calendar being saved without the entry that could not be
    // read.
    EXPECT_EQ(support::readFile(path), before);
}

TEST_F(CalendarTest, ASeriesThatGoesToThePhoneAsItsFirstOccurrenceBearsItsWarning)
{
    // The synchronizer gives the warning in the run that carries the series: a read of a
    // calendar that nothing changed would give it every time.
    const QString path = windowspimtest::writeCalendarFile(
        u"fifth.ics"_qs,
        u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:fifth\nSUMMARY:Fifth Thursday\n"
        u"DTSTART:20240229T090000\nRRULE:FREQ=MONTHLY;BYDAY=5TH\nEND:VEVENT\n"
        u"BEGIN:VEVENT\nUID:last\nSUMMARY:Last Thursday\nDTSTART:20240229T090000\n"
        u"RRULE:FREQ=MONTHLY;BYDAY=-1TH\nEND:VEVENT\nEND:VCALENDAR\n"_qs);
    windowspimtest::CalendarEngine engine(path);
    // Both series start on 29 February 2024, the fifth and also the last Thursday of its month.
    // The phone can repeat on the last week but not on the fifth, so the mark must be in the first
    // record and missing from the second.
    const QList<QByteArray> records = engine.read(kAppointments);
    ASSERT_EQ(records.size(), 2);
    // The mark gives the series' last day, none for one without an end.
    EXPECT_TRUE(records[0].contains("X-VOSSA-NOT-REPEATED;X-LAST=45001231T235959:"
                                    "\"Fifth Thursday\" repeats on days "
                                    "that the phone cannot repeat on: the phone has its first "
                                    "occurrence"))
        << records[0].constData();
    EXPECT_FALSE(records[1].contains("X-VOSSA-NOT-REPEATED")) << records[1].constData();
    // The engine puts its message into the record and logs none itself.
    EXPECT_TRUE(warningsOf(engine.sink()).isEmpty());
    EXPECT_EQ(engine.close(), 0);
}

// A repeating to-do goes over once in both directions. Towards the phone the record carries a mark
// in place of the rule; from the phone the engine logs a warning itself, and still stores the
// to-do.
TEST_F(CalendarTest, AToDosRepeatThatTheCalendarDoesNotCarryIsNamedEitherWay)
{
    const QString path = windowspimtest::writeCalendarFile(
        u"todos.ics"_qs,
        u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:weekly\nSUMMARY:Water the plants\n"
        u"DUE;VALUE=DATE:20270105\nRRULE:FREQ=WEEKLY;COUNT=4\nEND:VTODO\nEND:VCALENDAR\n"_qs);
    windowspimtest::CalendarEngine engine(path);
    const QList<QByteArray> records = engine.read(kToDos);
    ASSERT_EQ(records.size(), 1);
    EXPECT_FALSE(records[0].contains("RRULE")) << records[0].constData();
    EXPECT_TRUE(records[0].contains("X-VOSSA-NOT-REPEATED:\"Water the plants\" repeats, but the "
                                    "calendar gives the phone a to-do once"))
        << records[0].constData();

    // Builds a to-do record with optional extra lines before its end. Extra lines have to end with
    // CRLF themselves, as END:VTODO follows at once.
    const auto todo = [](const QByteArray& lines) {
        return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Feed the cat\r\n"
               "DUE:20270106T090000\r\n"
               + lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
    };
    EXPECT_EQ(engine.write(kToDos, kSynchAppAdd, todo({})), 0);
    // An empty RRULE says that the to-do does not repeat, so it must pass without a warning just
    // like a record that has no such line. The check that follows also makes sure that a later
    // warning can come from the third write alone.
    EXPECT_EQ(engine.write(kToDos, kSynchAppAdd, todo("RRULE:\r\n")), 0);
    EXPECT_TRUE(warningsOf(engine.sink()).isEmpty());
    // The write is answered with 0 despite the repeat: the to-do is kept, and what is lost is told
    // by the warning.
    EXPECT_EQ(engine.write(kToDos, kSynchAppAdd, todo("RRULE:D1 #3\r\n")), 0);
    const QStringList warnings = warningsOf(engine.sink());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(u"\"Feed the cat\" repeats on the phone, but the calendar "
                                       u"keeps a to-do once"_qs))
        << warnings[0].toStdString();
    EXPECT_EQ(engine.close(), 0);
}

// After saving, the close reads the file back and compares it with what it meant to write. The
// check covers entries that the run did not touch: the phone added "Three", but the one that
// differs, and is named, is "Two".
TEST_F(CalendarTest, AnEntryThatTheWrittenCalendarDoesNotGiveBackIsNamedAndFailsTheClose)
{
    const QString path = windowspimtest::writeCalendarFile(
        u"changed.ics"_qs,
        u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:one\nSUMMARY:One\n"
        u"DTSTART:20080301T090000\nEND:VEVENT\nBEGIN:VEVENT\nUID:two\nSUMMARY:Two\n"
        u"DTSTART:20080302T090000\nEND:VEVENT\nEND:VCALENDAR\n"_qs);
    windowspimtest::CalendarEngine engine(path);
    // Without a change there would be nothing to save, and the close would not write the file.
    engine.add(kAppointments, record(u"DTSTART:20080303T090000\nSUMMARY:Three\n"_qs));
    {
        // Another program changes one entry of the file as soon as the close has written it.
        const windowspimtest::ChangeOnOpen change(path, "SUMMARY:Two", "SUMMARY:Tw0");
        ASSERT_TRUE(change.watching()) << "the file system cannot be watched: " << errno;
        EXPECT_LT(engine.close(), 0);
        // Makes sure that the file really was altered; otherwise a close failing for another
        // reason could pass for the expected one.
        EXPECT_TRUE(change.changed());
    }
    const QStringList warnings = warningsOf(engine.sink());
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u" / "_qs).toStdString();
    EXPECT_TRUE(warnings[0].startsWith(u"\"Two\" was written to the calendar "_qs))
        << warnings[0].toStdString();
}

/// A replace that holds what the calendar holds already, as a phone's field that came back the
/// same does, is answered as written and leaves the file as it was; one that changes a field
/// writes it.
TEST_F(CalendarTest, AReplaceThatChangesNothingLeavesTheFileUnwritten)
{
    const QString path = windowspimtest::writeCalendarFile(
        u"unchanged.ics"_qs, QString::fromUtf8(windowspimtest::kNewCalendar));
    {
        // The first engine saves the event, so the file is already in the form that the engine
        // writes. The comparison below then cannot fail merely because the engine lays out a file
        // differently.
        windowspimtest::CalendarEngine first(path);
        first.add(kAppointments, record(u"DTSTART:20270105T180000Z\nDTEND:20270105T200000Z\n"
                                        u"SUMMARY:Book club\nRRULE:MD1 1+ #0\n"_qs));
        ASSERT_EQ(first.close(), 0);
    }
    // Bytes alone would not do: a file written again with the same content has equal bytes. The
    // stamps tell whether it was written at all.
    const QByteArray written = support::readFile(path);
    const support::FileStamps stamps = support::fileStamps({path});

    windowspimtest::CalendarEngine engine(path);
    const QList<QByteArray> records = engine.read(kAppointments);
    ASSERT_EQ(records.size(), 1);
    QByteArray reply;
    // The record goes back exactly as it was read, and is still answered in full, as a real write
    // would be.
    EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace, records[0], &reply), 0);
    EXPECT_TRUE(reply.contains("SUMMARY:Book club")) << reply.constData();
    // In the PC's zone, Berlin's.
    EXPECT_TRUE(reply.contains("DTEND:20270105T210000\r\n")) << reply.constData();
    EXPECT_EQ(engine.close(), 0);
    EXPECT_EQ(support::readFile(path), written);
    EXPECT_EQ(support::fileStamps({path}), stamps);

    // The end moves from 21:00 to 22:00. This half shows that the stamps do change when the file
    // is written, without which their equality above would prove nothing.
    QByteArray moved = records[0];
    moved.replace("DTEND:20270105T210000", "DTEND:20270105T220000");
    // A replace that finds no match leaves the bytes as they are, so this guards against testing
    // an unchanged record by mistake.
    ASSERT_NE(moved, records[0]);
    EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace, moved), 0);
    EXPECT_EQ(engine.close(), 0);
    EXPECT_NE(support::fileStamps({path}), stamps);
    // value(0) gives an empty array if nothing was read, so a missing record fails the comparison
    // instead of reaching past the end of the list.
    EXPECT_EQ(engine.read(kAppointments).value(0), moved);
}

// Another program's calendar names itself and its zone: a run that writes the file keeps both,
// the long name's fold too, beside the header that every write gives the file.
TEST_F(CalendarTest, AWriteKeepsTheCalendarsOwnPropertiesBesideItsHeader)
{
    // The description is folded: a continuation line begins with one space that marks the fold,
    // and the second space belongs to the text, "the rest". Both have to be in the file after the
    // write.
    const QString path = windowspimtest::writeCalendarFile(
        u"named.ics"_qs,
        u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another program//EN\r\n"
        u"X-WR-CALNAME:Porto\r\nX-WR-TIMEZONE:Europe/Lisbon\r\n"
        u"X-WR-CALDESC:The wine cellar's visits and tastings, kept apart from the\r\n"
        u"  rest\r\nBEGIN:VEVENT\r\nUID:tasting\r\nDTSTAMP:20270101T000000Z\r\n"
        u"DTSTART:20270106T150000Z\r\nDTEND:20270106T163000Z\r\n"
        u"SUMMARY:Tasting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs);
    windowspimtest::CalendarEngine engine(path);
    const QList<QByteArray> records = engine.read(kAppointments);
    ASSERT_EQ(records.size(), 1);
    // A changed summary is needed to make the engine write the file.
    QByteArray changed = records[0];
    changed.replace("SUMMARY:Tasting", "SUMMARY:Tasting of the new port");
    ASSERT_NE(changed, records[0]);
    EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace, changed), 0);
    EXPECT_EQ(engine.close(), 0);

    const QByteArray written = support::readFile(path);
    EXPECT_TRUE(written.contains("SUMMARY:Tasting of the new port")) << written.constData();
    // The texts begin and end with a line break, so they match whole lines, and the count of 1
    // rules out both a lost property and one written twice.
    for (const QByteArray& kept :
         {QByteArray("\r\nX-WR-CALNAME:Porto\r\n"),
          QByteArray("\r\nX-WR-TIMEZONE:Europe/Lisbon\r\n"),
          QByteArray("\r\nX-WR-CALDESC:The wine cellar's visits and tastings, kept apart from "
                     "the\r\n  rest\r\n")})
        EXPECT_EQ(written.count(kept), 1) << kept.constData() << " in:\n" << written.constData();
    // The calendar's own PRODID and VERSION must not be carried along beside those of the header,
    // or the file would have two of each.
    EXPECT_EQ(written.count("PRODID:"), 1) << written.constData();
    EXPECT_EQ(written.count("VERSION:"), 1) << written.constData();
    // The calendar's properties belong before its components, so they have to come ahead of the
    // first event.
    EXPECT_LT(written.indexOf("X-WR-CALNAME"), written.indexOf("BEGIN:VEVENT"));
}

// A series kept in UTC repeats on UTC's days: east of UTC its occurrences fall on the PC's next
// day, and the phone, which repeats on the PC's days, gets the days after. What it gives back
// is on UTC's days again.
TEST_F(CalendarTest, ASeriesKeptInUtcReachesThePhoneOnThePcsDaysAndComesBackOnItsOwn)
{
    // Puts the PC in Sydney, eleven hours ahead of UTC in January, in place of the zone that the
    // other tests count on.
    const support::PcZone zone("Australia/Sydney");
    const struct
    {
        const char* rule;
        const char* phoneRule;
        // The rule expected in the calendar after the trip. Where the stored rule left the day to
        // the start, it comes back with the day spelled out, as the phone's rule names one.
        const char* back;
    } cases[] = {
        {"FREQ=WEEKLY;COUNT=4;BYDAY=WE", "W1 TH #4", "FREQ=WEEKLY;COUNT=4;BYDAY=WE"},
        {"FREQ=WEEKLY;COUNT=4", "W1 TH #4", "FREQ=WEEKLY;COUNT=4;BYDAY=WE"},
        {"FREQ=MONTHLY;COUNT=4;BYMONTHDAY=8", "MD1 9+ #4", "FREQ=MONTHLY;COUNT=4;BYMONTHDAY=8"},
        {"FREQ=MONTHLY;COUNT=4", "MD1 9+ #4", "FREQ=MONTHLY;COUNT=4;BYMONTHDAY=8"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // Wednesday at 21:00 UTC is Thursday at 08:00 in Sydney.
        const auto calendar =
            calendarOf(u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:e\nSUMMARY:Series\n"
                       u"DTSTART:20250108T210000Z\nDTEND:20250108T220000Z\nRRULE:%1\nEND:VEVENT\n"
                       u"END:VCALENDAR\n"_qs.arg(QString::fromLatin1(row.rule)));
        const CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
        ASSERT_TRUE(stored);
        const auto phone = calendar->EventToVCal(stored, kAppointments);
        ASSERT_TRUE(phone && phone->GetData()->Find(u"RRULE"_qs));
        EXPECT_EQ(phone->GetData()->Find(u"DTSTART"_qs)->GetValue(), u"20250109T080000"_qs);
        EXPECT_EQ(phone->GetData()->Find(u"RRULE"_qs)->GetValue(),
                  QString::fromLatin1(row.phoneRule));
        const auto back = calendar->EventToICal(phone.get(), stored, kAppointments);
        ASSERT_TRUE(back && back->GetData()->Find(u"RRULE"_qs));
        EXPECT_EQ(back->GetData()->Find(u"RRULE"_qs)->GetValue().toStdString(), row.back);
        EXPECT_EQ(back->GetData()->Find(u"DTSTART"_qs)->GetValue().toStdString(),
                  "20250108T210000Z");
    }
}

// The phone repeats a series at its start's time of day on the PC's clock; a series in UTC, or
// in a zone whose summer time changes on other days than Sydney's (Berlin's began on 28 March
// 2027, Sydney's ended on 4 April), repeats at another hour there after the change. An exception
// that the phone gives back names the occurrence of that series on the day that it names, and
// one that an instance of the series replaces stays the instance alone.
TEST_F(CalendarTest, APhonesExceptionAfterTheChangeNamesTheSeriesOwnOccurrenceOfItsDay)
{
    // Sydney is eleven hours ahead of UTC up to 4 April 2027 and ten hours after it, so the rows
    // have occurrences on both sides of the change.
    const support::PcZone sydney("Australia/Sydney");
    const struct
    {
        const char* name;
        const char16_t* start;
        // Names the occurrence of 17 April, which an instance moves. The phone's exceptions list
        // that date too, but it must not come back as an EXDATE, since the instance already stands
        // for it.
        const char16_t* recurrenceId;
        /// The phone's occurrences of 10 and 17 April on the PC's clock.
        const char16_t* phoneExceptions;
        // The one exception expected in the calendar, in UTC.
        const char16_t* written;
    } cases[] = {
        {"in UTC", u"DTSTART:20270327T093000Z", u"RECURRENCE-ID:20270417T093000Z",
         u"20270410T203000;20270417T203000", u"20270410T093000Z"},
        {"in Berlin", u"DTSTART;TZID=Europe/Berlin:20270320T103000",
         u"RECURRENCE-ID;TZID=Europe/Berlin:20270417T103000", u"20270410T203000;20270417T203000",
         u"20270410T083000Z"},
        {"cancelled before the change", u"DTSTART:20270327T093000Z",
         u"RECURRENCE-ID:20270417T093000Z", u"20270327T203000;20270417T203000",
         u"20270327T093000Z"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto calendar = calendarOf(
            u"BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:series\nSUMMARY:Weekly\n%1\n"
            u"DURATION:PT1H\nRRULE:FREQ=WEEKLY;COUNT=6\nEND:VEVENT\nBEGIN:VEVENT\nUID:series\n"
            u"%2\nDTSTART:20270417T150000Z\nDURATION:PT1H\nSUMMARY:Moved\nEND:VEVENT\n"
            u"END:VCALENDAR\n"_qs.arg(QString::fromUtf16(row.start),
                                      QString::fromUtf16(row.recurrenceId)));
        const CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
        // Makes sure that index 0 is the master and not the moved instance, as the rest of the
        // test depends on its rule.
        ASSERT_TRUE(stored && !CICalHelper::FindRecurrenceId(stored));
        auto phone = calendar->EventToVCal(stored, kAppointments);
        ASSERT_TRUE(phone && phone->GetData()->Find(u"EXDATE"_qs));
        // The master already goes out with an exception for the moved date; the value is replaced
        // by what the phone would send, in which one further date is cancelled.
        phone->GetData()->Find(u"EXDATE"_qs)->SetValue(QString::fromUtf16(row.phoneExceptions));

        const auto back = calendar->EventToICal(phone.get(), stored, kAppointments);
        ASSERT_TRUE(back);
        const CvProperty* exdate = back->GetData()->Find(u"EXDATE"_qs);
        EXPECT_EQ((exdate ? exdate->GetValue() : QString()).toStdString(),
                  QString::fromUtf16(row.written).toStdString());
    }
}

TEST_F(CalendarTest, ASeriesThatStartsInTheHourThatTheClockRepeatsKeepsTheZoneThatItRepeatsIn)
{
    // Sydney's clock passes 02:00 to 03:00 twice on Sunday 4 April 2027: 16:30 UTC is 02:30 of
    // the second pass. A single entry keeps that moment in UTC; a series' rule repeats on the
    // clock of its start's zone, where in UTC, on Saturdays, every occurrence from the start of
    // summer time on 3 October would come an hour late.
    const support::PcZone sydney("Australia/Sydney");
    const struct
    {
        const char* name;
        // The phone's rule line; nullptr for a single entry.
        const char16_t* rule;
        // The whole expected DTSTART line, as the difference between the rows lies in its
        // parameters as much as in its value.
        const char16_t* start;
        const char16_t* written;
    } cases[] = {
        {"single", nullptr, u"DTSTART;VALUE=DATE-TIME:20270403T163000Z", nullptr},
        {"weekly", u"RRULE:W1 SU #0",
         u"DTSTART;VALUE=DATE-TIME;TZID=\"Australia/Sydney\":20270404T023000",
         u"FREQ=WEEKLY;BYDAY=SU"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QStringList lines{u"SUMMARY:Late"_qs, u"DTSTART:20270403T163000Z"_qs,
                          u"DTEND:20270403T173000Z"_qs};
        if (row.rule)
            lines << QString::fromUtf16(row.rule);
        // An empty calendar and no stored entry: the form is chosen from the phone's lines and the
        // PC's zone alone.
        CICalHelper calendar;
        const auto written = calendar.EventToICal(phoneEvent(lines).get(), nullptr, kAppointments);
        ASSERT_TRUE(written);
        const CvProperty* start = written->GetData()->Find(u"DTSTART"_qs);
        ASSERT_TRUE(start);
        // Puts the property together as it would stand in the file, so that name, parameters and
        // value are checked in one go.
        EXPECT_EQ(u"%1;%2:%3"_qs.arg(start->GetName(), start->GetParameters(), start->GetValue())
                      .toStdString(),
                  QString::fromUtf16(row.start).toStdString());
        const CvProperty* rule = written->GetData()->Find(u"RRULE"_qs);
        EXPECT_EQ((rule ? rule->GetValue() : QString()).toStdString(),
                  QString::fromUtf16(row.written).toStdString());
    }
}
