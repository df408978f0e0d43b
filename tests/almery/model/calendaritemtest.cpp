/*
 * Drives CCalendarItem through its outward forms: the phone's record, CSV and text lines,
 * vCalendar text and the log dump. Most tests build an entry with the fixture helpers, write it
 * with toStruct, look at the raw record, and often read it back with fromStruct into a second
 * entry. The record then tells what the phone would get, and the second entry what survives the
 * trip. Times are the delicate part, because some entry types are written in UTC and others as
 * local clock time. Record frees what toStruct made, also when an ASSERT leaves a test early.
 */
#include "almery/fixtures.h"

#include "almery/model/calendarlog.h"
#include "almery/model/recurrence.h"
#include "phone/api/calendar.h"
#include "phone/api/conversions.h"
#include "support/files.h"
#include "support/process.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace almerytest;

/// A record made by `toStruct` and released when it goes.
struct Record
{
    // Left public so that tests can alter single members between toStruct and fromStruct and so
    // stand in for records that an entry itself would not write.
    phone::CA_CALENDAR_ENTRY record;
    ~Record() { CCalendarItem::freeStruct(&record); }
};

// Takes the first field with the given subtype and returns a null string when there is none, so a
// missing field shows up as a plain mismatch in the comparison. It reads the text member of the
// value, which makes it unfit for a birthday's description: that one is stored in the number
// member.
QString fieldText(const phone::CA_CALENDAR_ENTRY& record, std::uint32_t subType)
{
    for (int i = 0; i < record.fieldCount; ++i) {
        if (record.fields[i].subType == subType)
            return phone::fromWide(record.fields[i].value.text);
    }
    return {};
}

// Googletest builds a new fixture for each test, so no test sees what another left in the member
// below.
class CalendarItemTest : public testing::Test
{
protected:
    // A member outlives the locals of the test body, so it still exists when the Record objects
    // there are released.
    PhoneLibraries libraries;
};

// A new entry has type 0 and no start. Its subject is empty but not null, which is why the test
// asks for both: isEmpty alone would also accept a null string.
TEST_F(CalendarItemTest, AFreshEntryIsEmpty)
{
    CCalendarItem item;
    EXPECT_FALSE(item.subject().isNull());
    EXPECT_TRUE(item.subject().isEmpty());
    EXPECT_FALSE(item.startDateTime().isValid());
    EXPECT_EQ(item.type(), 0);
    EXPECT_EQ(item.typeName(), "Unknown");
    // A refused number is ignored without any error and the type stays as it was, so a caller has
    // to read the type back to learn of it.
    for (const int refused : {0, 7, 8}) {
        item.setType(refused);
        EXPECT_EQ(item.type(), 0) << refused;
    }
    // Note can be set and has a name, although fromStruct turns down a record of type kEntryNote.
    item.setType(CCalendarItem::Note);
    EXPECT_EQ(item.typeName(), "Note");
}

// Meetings and reminders are written in UTC, birthdays and memos as local clock time. The start
// lies in winter time and the end in summer time, so a single offset applied to both ends would
// move one of them by an hour.
TEST_F(CalendarItemTest, EachTypeKeepsItsTimesThroughTheRecordAcrossADaylightChange)
{
    struct Case
    {
        // An entry type together with the clock its record must use; local is true where the
        // record holds the wall clock reading unchanged.
        int type;
        bool local;
    };
    const Case cases[] = {{CCalendarItem::Meeting, false},
                          {CCalendarItem::Birthday, true},
                          {CCalendarItem::Memo, true},
                          {CCalendarItem::Reminder, false}};
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        // Stands before the times of the case are built, since they are local times and have to be
        // taken in this zone.
        const support::PcZone scope(zone);
        for (const Case& c : cases) {
            // Berlin changes on 28 March 2010, New York on 14 March: the entry lies across both.
            CCalendarItem item = entry(c.type, at(2010, 3, 10, 10, 0, 30), at(2010, 3, 30, 11));
            // The alarm lies 15 minutes before the start and must come back as its own date,
            // whichever clock the type uses.
            item.setAlarm(CCalendarItem::AlarmWithTone, at(2010, 3, 10, 9, 45));
            Record written;
            ASSERT_TRUE(item.toStruct(&written.record));
            // The entry starts at 10:00:30, but the record keeps whole minutes only. This is also
            // why the start read back below is compared with 10:00.
            EXPECT_EQ(written.record.start.second, 0);
            // For a meeting, 10:00 on 10 March is 09:00 UTC in Berlin and 15:00 UTC in New York.
            // For a memo the expected reading stays 10:00 in both zones.
            const QDateTime expectedStart =
                c.local ? at(2010, 3, 10, 10) : at(2010, 3, 10, 10).toUTC();
            // Both sides are labelled UTC, so the bare clock readings are compared and no
            // conversion can hide a wrong one.
            EXPECT_EQ(phone::fromDateRecord(written.record.start, Qt::UTC),
                      QDateTime(expectedStart.date(), expectedStart.time(), Qt::UTC))
                << zone << " type " << c.type;

            CCalendarItem read;
            // The first argument is not part of the record: it becomes the item number of the
            // entry that is read.
            ASSERT_TRUE(read.fromStruct(7, &written.record));
            EXPECT_EQ(read.startDateTime(), at(2010, 3, 10, 10)) << zone << " type " << c.type;
            EXPECT_EQ(read.endDateTime(), at(2010, 3, 30, 11)) << zone << " type " << c.type;
            EXPECT_EQ(read.alarmDateTime(), at(2010, 3, 10, 9, 45));
            EXPECT_EQ(read.itemNumber(), 7);
            EXPECT_EQ(read.subject(), u"Subject");
        }
    }
}

// Writes in Berlin and reads in Tokyo. A meeting is a moment and may show another clock time
// there; a memo is a calendar day and must stay on 31 October.
TEST_F(CalendarItemTest, AMeetingKeepsItsInstantAndAMemoItsDateInAnotherZone)
{
    // Declared outside the block because the records have to outlive the Berlin zone in which they
    // are filled.
    Record meeting;
    Record memo;
    {
        const support::PcZone berlin("Europe/Berlin");
        // Berlin goes back to winter time at 03:00 on this day. The start at 01:30 is still summer
        // time, two hours ahead of UTC, which gives 23:30 UTC on 30 October.
        CCalendarItem item =
            entry(CCalendarItem::Meeting, at(2010, 10, 31, 1, 30), at(2010, 10, 31, 4));
        ASSERT_TRUE(item.toStruct(&meeting.record));
        CCalendarItem day = entry(CCalendarItem::Memo, at(2010, 10, 31, 0), at(2010, 11, 1, 0));
        ASSERT_TRUE(day.toStruct(&memo.record));
    }
    // From here on, local times are Tokyo times. Had the memo been stored as a moment, its
    // midnight would be 22:00 UTC and would read as 07:00 in Tokyo instead of 00:00.
    const support::PcZone tokyo("Asia/Tokyo");
    CCalendarItem readMeeting;
    ASSERT_TRUE(readMeeting.fromStruct(1, &meeting.record));
    EXPECT_EQ(readMeeting.startDateTime().toUTC(),
              QDateTime(QDate(2010, 10, 30), QTime(23, 30), Qt::UTC));
    CCalendarItem readMemo;
    ASSERT_TRUE(readMemo.fromStruct(2, &memo.record));
    EXPECT_EQ(readMemo.startDateTime(), at(2010, 10, 31, 0));
    EXPECT_EQ(readMemo.endDateTime(), at(2010, 11, 1, 0));
}

// Follows one series into the raw record, then an entry without texts. The record is checked
// member by member because a round trip alone would not show a value that is written and read
// wrongly in the same way.
TEST_F(CalendarItemTest, TheRecordHoldsAlarmRepeatAndTextsAsThePhoneWantsThem)
{
    // Every second week on Monday (1) and Wednesday (4), starting on Monday 3 May 2010. That gives
    // 3, 5, 17, 19 and 31 May.
    CCalendarItem item = series(at(2010, 5, 3, 10), rule(almery::kRecurrenceWeekly, 2, 1 | 4));
    // The date is given on purpose although the alarm is off: the state decides, and the record's
    // alarm must stay all zero.
    item.setAlarm(CCalendarItem::AlarmNotSet, at(2010, 5, 3, 9));
    item.setRecurrenceEndDate(at(2010, 5, 30, 0));
    item.setLocation(u"Room"_qs);
    Record written;
    ASSERT_TRUE(item.toStruct(&written.record));

    EXPECT_EQ(written.record.alarm, phone::CA_DATE_RECORD{});
    EXPECT_EQ(written.record.recurrence.type, 2u);
    EXPECT_EQ(written.record.recurrence.weekdays, 5u);
    // The series' last occurrence before its end on 30 May is Wednesday 19 May.
    EXPECT_EQ(item.recurrenceEndDate(), at(2010, 5, 19, 10));
    // The end of a meeting series is written in UTC like its start, hence the step back to local
    // time before comparing.
    EXPECT_EQ(phone::fromDateRecord(written.record.recurrenceEnd, Qt::UTC).toLocalTime(),
              at(2010, 5, 19, 10));
    // Subject and location only: the description was never set, and an empty text takes up no
    // field.
    EXPECT_EQ(written.record.fieldCount, 2);
    EXPECT_EQ(fieldText(written.record, phone::field::kSubject), u"Subject");
    EXPECT_EQ(fieldText(written.record, phone::field::kLocation), u"Room");

    // Without any text there is no field array at all, so a reader of the record must go by
    // fieldCount before it touches the pointer.
    CCalendarItem bare = entry(CCalendarItem::Meeting, at(2010, 5, 3), at(2010, 5, 3, 10), {});
    Record empty;
    ASSERT_TRUE(bare.toStruct(&empty.record));
    EXPECT_EQ(empty.record.fieldCount, 0);
    EXPECT_EQ(empty.record.fields, nullptr);
}

// In a birthday the description holds the year of birth. It is text in the entry but a number in
// the record, so both directions have to convert it.
TEST_F(CalendarItemTest, ABirthdayYearTravelsAsANumber)
{
    CCalendarItem item = entry(CCalendarItem::Birthday, at(2010, 5, 3, 0), at(2010, 5, 4, 0));
    item.setDescription(u"1975"_qs);
    Record written;
    ASSERT_TRUE(item.toStruct(&written.record));
    ASSERT_EQ(written.record.fieldCount, 2);
    EXPECT_EQ(written.record.fields[1].subType, phone::field::kDescription);
    EXPECT_EQ(written.record.fields[1].value.number, 1975u);

    // A year of 0 or 2500 is dropped while the rest of the record is still read, so an odd year
    // does not cost the user the entry.
    for (const std::uintptr_t unusable : {std::uintptr_t(0), std::uintptr_t(2500)}) {
        written.record.fields[1].value.number = unusable;
        CCalendarItem read;
        ASSERT_TRUE(read.fromStruct(1, &written.record));
        EXPECT_TRUE(read.description().isEmpty()) << unusable;
    }
    written.record.fields[1].value.number = 1975;

    // Blanks alone do not count as a year: the field is left out altogether instead of being
    // written as 0, and only the subject remains.
    CCalendarItem blank = item;
    blank.setDescription(u"   "_qs);
    Record withoutYear;
    ASSERT_TRUE(blank.toStruct(&withoutYear.record));
    EXPECT_EQ(withoutYear.record.fieldCount, 1);
}

// Anniversaries are taken in as birthdays. Calls, notes and to-dos are refused through the return
// value, as is a null record.
TEST_F(CalendarItemTest, ReadingTakesOnlyTheFourKnownTypes)
{
    CCalendarItem birthday = entry(CCalendarItem::Birthday, at(2010, 5, 3, 0), at(2010, 5, 4, 0));
    Record written;
    ASSERT_TRUE(birthday.toStruct(&written.record));
    // Only the type is changed; the rest stays a valid birthday record, so the outcome depends on
    // the type alone.
    written.record.type = phone::kEntryAnniversary;
    CCalendarItem read;
    EXPECT_TRUE(read.fromStruct(1, &written.record));
    EXPECT_EQ(read.type(), CCalendarItem::Birthday);
    // Reading changes the caller's record too: the anniversary has become a birthday in it. Code
    // that needs the type as it came must save it before calling fromStruct.
    EXPECT_EQ(written.record.type, phone::kEntryBirthday);

    for (const std::uint32_t refused : {phone::kEntryCall, phone::kEntryNote, phone::kEntryTodo}) {
        written.record.type = refused;
        CCalendarItem other;
        EXPECT_FALSE(other.fromStruct(1, &written.record)) << refused;
    }
    CCalendarItem none;
    EXPECT_FALSE(none.fromStruct(1, nullptr));
}

// Exceptions mean something only where there is a repetition to take them from, so reading skips
// them for a single entry.
TEST_F(CalendarItemTest, ExceptionDatesBelongToSeriesOnly)
{
    CCalendarItem item = series(at(2010, 5, 3, 10), rule(almery::kRecurrenceDaily));
    item.addExceptionDate(at(2010, 5, 5, 10));
    Record written;
    ASSERT_TRUE(item.toStruct(&written.record));
    ASSERT_EQ(written.record.exceptionCount, 1);

    // Turns the record into a single entry while exceptionCount is still 1, so an empty list
    // afterwards can only come from fromStruct ignoring the dates.
    written.record.recurrenceWord = 0;
    CCalendarItem single;
    ASSERT_TRUE(single.fromStruct(1, &written.record));
    EXPECT_TRUE(single.exceptionDates().isEmpty());

    // Removal goes by the day and not by the time: the exception added for 14:00 on 12 May is
    // removed by asking for 09:00, and the one on 5 May stays.
    item.addExceptionDate(at(2010, 5, 12, 14));
    item.removeExceptionDate(at(2010, 5, 12, 9));
    EXPECT_EQ(item.exceptionDates(), QList<QDateTime>{at(2010, 5, 5, 10)});
}

// The record holds at most 255 exceptions. With 256 toStruct fails as a whole instead of cutting
// the list, which would bring cancelled days back.
TEST_F(CalendarItemTest, MoreExceptionDatesThanTheRecordHoldsAreRefused)
{
    CCalendarItem item = series(at(2000, 1, 1, 10), rule(almery::kRecurrenceDaily));
    for (int day = 0; day < 256; ++day)
        item.addExceptionDate(at(2000, 1, 2).addDays(day));
    // A bare record instead of Record, because freeStruct is called by hand here and its effect is
    // looked at afterwards.
    phone::CA_CALENDAR_ENTRY record;
    EXPECT_FALSE(item.toStruct(&record));
    // Releasing is allowed after a failed toStruct as well, and it leaves the field pointer null.
    CCalendarItem::freeStruct(&record);
    EXPECT_EQ(record.fields, nullptr);
    // exceptionDates gives access to the entry's own list, so this takes the count from 256 to 255
    // in the entry itself.
    item.exceptionDates().removeLast();
    Record fits;
    EXPECT_TRUE(item.toStruct(&fits.record));
    EXPECT_EQ(fits.record.exceptionCount, 255);
}

// Two entries are equal only if they have a uid and their content agrees. Without a uid even an
// exact copy differs, unless isEqual is called with true.
TEST_F(CalendarItemTest, ComparisonNeedsAUid)
{
    const CCalendarItem a = entry(CCalendarItem::Meeting, at(2010, 5, 3), at(2010, 5, 3, 10));
    CCalendarItem b = a;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.isEqual(b, true));
    const uchar uid[] = {0x01, 0xAB};
    CCalendarItem c = a;
    c.setUid(2, uid);
    b.setUid(2, uid);
    // The write error and the occurrence date are set on one side only and must not count: they
    // are carried along with an entry but are not part of its content. The copy further down shows
    // that the error is still copied.
    b.setWriteError(0x80100015);
    b.setOccurrenceDateTime(at(2010, 5, 4));
    EXPECT_TRUE(b == c);
    EXPECT_EQ(c.uid().toHexString(), "01ab");
    const CCalendarItem copy = b;
    EXPECT_EQ(copy.writeError(), 0x80100015u);
    c.setSubject(u"Other"_qs);
    EXPECT_FALSE(b == c);
}

// Columns have a fixed order and dates are day first. Times may come as 7:05PM or 20:00 and always
// leave as hours, minutes and seconds in 24-hour form.
TEST_F(CalendarItemTest, ImportRowsAndExportLines)
{
    CCalendarItem item;
    const QStringList columns{u"Talk, \"quoted\""_qs,
                              u"31/12/1999"_qs,
                              u"7:05PM"_qs,
                              u"31/12/1999"_qs,
                              u"20:00"_qs,
                              u"False"_qs,
                              u""_qs,
                              u""_qs,
                              u"Line\nbreak"_qs,
                              u"Tab\there"_qs};
    ASSERT_TRUE(item.fromCsvColumns(columns));
    EXPECT_EQ(item.startDateTime(), at(1999, 12, 31, 19, 5));
    EXPECT_EQ(item.alarmState(), CCalendarItem::AlarmNotSet);
    EXPECT_EQ(item.type(), CCalendarItem::Meeting);
    // The CSV line puts quotes around each column, also the empty ones, and doubles the quotes
    // inside a text. A line break stays as it is within its quotes.
    EXPECT_EQ(item.toCsvLine(),
              u"\"Talk, \"\"quoted\"\"\",\"31/12/1999\",\"19:05:00\",\"31/12/1999\",\"20:00:00\","
              "\"False\",\"\",\"\",\"Line\nbreak\",\"Tab\there\""_qs);
    // The tab-separated line uses quotes only where a column needs them, here for inner quotes, a
    // line break or a tab. The three tabs after False enclose the two empty reminder columns.
    EXPECT_EQ(item.toTxtLine(),
              u"\"Talk, \"\"quoted\"\"\"\t31/12/1999\t19:05:00\t31/12/1999\t20:00:00\tFalse\t\t\t"
              "\"Line\nbreak\"\t\"Tab\there\""_qs);

    // Here the columns are found by their header names. A start date is required even though the
    // entry still has one from the import above; times and end may be missing.
    QMap<QString, QString> fields{{u"Subject"_qs, u"A"_qs},
                                  {u"Reminder on/off"_qs, u"True"_qs},
                                  {u"Reminder Date"_qs, u"1/2/2010"_qs}};
    EXPECT_FALSE(item.fromCsvFields(fields));
    fields.insert(u"Start Date"_qs, u"1/2/2010"_qs);
    EXPECT_TRUE(item.fromCsvFields(fields));
    EXPECT_EQ(item.alarmState(), CCalendarItem::AlarmWithTone);
}

// Reading with toVCalendar's own counterpart could hide an error that both share, so a Python
// parser reads the text first and fromVCalendar only afterwards. Umlauts and a colon in the
// subject test the encoding and the escaping.
TEST_F(CalendarItemTest, TheVCalendarTextIsReadByAnIndependentParser)
{
    CCalendarItem item = series(at(2010, 5, 3, 10), rule(almery::kRecurrenceWeekly, 1, 1));
    item.setSubject(u"Ärzte: Besprechung"_qs);
    item.setLocation(u"Zürich"_qs);
    item.setRecurrenceEndDate(at(2010, 6, 28, 0));
    item.setAlarm(CCalendarItem::AlarmWithTone, at(2010, 5, 3, 9, 30));
    QByteArray text;
    ASSERT_TRUE(item.toVCalendar(text));
    const QString path = support::writeFile(u"entry.vcs"_qs, text);
    const auto parsed = support::runPython(uR"(
import sys, vobject
calendar = vobject.readOne(open(sys.argv[1], encoding="utf-8").read())
event = calendar.vevent
print(event.summary.value)
print(event.location.value)
print(event.dtstart.value.strftime("%Y%m%dT%H%M%S"))
)"_qs,
                                           {path});
    // The script fails as well if Python cannot import vobject, and the error output is then shown
    // with the failure.
    ASSERT_EQ(parsed.exitCode, 0) << parsed.errors.toStdString();
    const QStringList lines = QString::fromUtf8(parsed.output).split(u'\n');
    // value returns an empty string for a line that is not there, so short output gives a failed
    // comparison and not an access past the end.
    EXPECT_EQ(lines.value(0), u"Ärzte: Besprechung");
    EXPECT_EQ(lines.value(1), u"Zürich");
    // The text carries the start in UTC. With the PC in Berlin, for example, 10:00 on 3 May would
    // be printed as 20100503T080000.
    EXPECT_EQ(lines.value(2), at(2010, 5, 3, 10).toUTC().toString(u"yyyyMMdd'T'HHmmss"_qs));

    CCalendarItem back;
    ASSERT_TRUE(back.fromVCalendar(text));
    EXPECT_EQ(back.subject(), item.subject());
    EXPECT_EQ(back.startDateTime(), item.startDateTime());
    // The low byte of the recurrence word is the kind of repetition, and 2 is weekly. The other
    // bytes are left out of the comparison.
    EXPECT_EQ(back.recurrence() & 0xFF, 2u);
    EXPECT_EQ(back.alarmDateTime(), item.alarmDateTime());
    EXPECT_FALSE(CCalendarItem().fromVCalendar({}));
}

// Dumps four times, but only the two calls between opening and closing the log may leave lines.
// The first and the last call must simply do nothing.
TEST_F(CalendarItemTest, ADumpGoesToTheOpenLogOnly)
{
    CCalendarItem item;
    const uchar uid[] = {0x0A, 0xFF};
    item.setUid(2, uid);
    item.setType(CCalendarItem::Meeting);
    item.setStartDateTime(at(2010, 5, 3, 10));
    item.setEndDateTime(at(2010, 5, 3, 11, 30));
    item.dump();

    QTemporaryDir folder;
    const QString path = folder.filePath(u"AlmeryLog.txt"_qs);
    almery::openCalendarLog(path);
    item.dump();
    // Makes the second dump longer than the first: the two recurrence lines are written only for
    // an entry that repeats.
    item.setRecurrence(0x102);
    item.setRecurrenceEndDate(at(2010, 6, 1, 0));
    item.dump();
    almery::closeCalendarLog();
    item.dump();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const QString stars(49, u'*');
    // Seven lines for the first dump, nine for the second, and one empty string after the final
    // line break make 17. The second dump therefore starts at index 7.
    ASSERT_EQ(lines.size(), 17) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].contains(u" Thread_id: "_qs)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u"\t"_qs));
    EXPECT_EQ(lines[1], u"********************EVENT************************");
    EXPECT_EQ(lines[2], u"UID: 0aff");
    EXPECT_EQ(lines[3], u"Type: 0x1");
    EXPECT_EQ(lines[4], u"Start: 03/05/2010 - 10:00:00");
    EXPECT_EQ(lines[5], u"End: 03/05/2010 - 11:30:00");
    EXPECT_EQ(lines[6], stars);
    EXPECT_EQ(lines[12], u"End: 03/05/2010 - 11:30:00");
    EXPECT_EQ(lines[13], u"Recurrence: 0x102");
    EXPECT_EQ(lines[14], u"Recurrence end: 01/06/2010 - 00:00:00");
    EXPECT_EQ(lines[15], stars);
    EXPECT_EQ(lines[16], u"");
}

} // namespace
