/*
 * Turns hand-built phone records into QellDayAction objects with the reader's static conversion
 * and checks the dates, texts and exceptions that come out; no phone is attached and no reader
 * thread is started. Record owns the memory to which the raw entry points, so it has to be alive
 * while convert() runs. Tests whose results depend on local days pin the PC's zone with PcZone
 * before they build their dates. Field labels and field lengths are checked apart from this, on
 * single fields and on short XML texts.
 */
#include "harvane/calendar/calendarhandlerthread.h"
#include "harvane/calendar/dayaction.h"
#include "phone/api/calendar.h"
#include "phone/api/conversions.h"

#include "support/pczone.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace harvane;

namespace {

phone::CA_DATE_RECORD utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return phone::toDateRecord(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

/// A record of the layer's form with text fields that live as long as it.
struct Record
{
    phone::CA_CALENDAR_ENTRY entry;
    std::vector<phone::CA_FIELD_RECORD> fields;
    // Owns the characters to which the text fields point. When the vector grows, the QString
    // objects move but their character data stays in place, so pointers taken earlier remain
    // valid.
    std::vector<QString> texts;
    std::vector<phone::CA_DATE_RECORD> exceptions;

    void addText(std::uint32_t subType, const QString& text, std::uint32_t category = 16)
    {
        texts.push_back(text);
        phone::CA_FIELD_RECORD field{.category = category, .subType = subType};
        field.value.text = const_cast<char16_t*>(phone::wide(texts.back()));
        fields.push_back(field);
    }
    void addNumber(std::uint32_t subType, std::uintptr_t number)
    {
        phone::CA_FIELD_RECORD field{.category = 16, .subType = subType};
        field.value.number = number;
        fields.push_back(field);
    }
    // Fills in the pointers and counts last, because adding to a vector may move its storage.
    // Fields must therefore be added before the call. The counts are 8 bits wide, so a record can
    // describe at most 255 fields and 255 exceptions. The caller owns the result, whose item id is
    // 7.
    std::unique_ptr<QellDayAction> convert()
    {
        entry.fieldCount = std::uint8_t(fields.size());
        entry.fields = fields.data();
        entry.exceptionCount = std::uint8_t(exceptions.size());
        entry.exceptions = exceptions.data();
        const phone::CA_ITEM_ID id{.temporaryId = 7};
        return std::unique_ptr<QellDayAction>(QellCalendarHandlerThread::convertItem(id, entry));
    }
};

} // namespace

TEST(CalendarReader, ExceptionsOfAnEntryThatLastsForCenturiesAreReadAtOnce)
{
    // Each exception's days used to be listed one by one, each checked against the whole list.
    const support::PcZone scope("UTC");
    Record meeting;
    meeting.entry.type = phone::kEntryMeeting;
    meeting.entry.start = utc(1700, 1, 4, 9);
    meeting.entry.end = utc(9000, 1, 4, 10);
    // The word holds the kind of repetition in its low part and the interval from bit 8 up, so 1
    // << 8 stands for every single week.
    meeting.entry.recurrenceWord = phone::kRepeatWeekly | 1 << 8;
    meeting.entry.recurrence.size = 0;
    // The first days of February to September 1700, at the hour of the meeting's start.
    for (int week = 1; week <= 8; ++week)
        meeting.exceptions.push_back(utc(1700, 1 + week, 1, 9));
    const auto read = meeting.convert();
    // One date is kept for each exception, not one for each day it covers. Each of them spans the
    // entry's whole length of about 7300 years, so a day in the year 5000 is covered, while 11
    // January 1700 lies before the first exception on 1 February.
    EXPECT_EQ(read->exceptionDates().size(), 8);
    EXPECT_TRUE(read->hasExceptionDate(QDate(5000, 6, 1)));
    EXPECT_FALSE(read->hasExceptionDate(QDate(1700, 1, 11)));
}

TEST(CalendarReader, BirthdaysAndMemosKeepTheirLocalDaysWhereverThePcIs)
{
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Tokyo"}) {
        const support::PcZone scope(zone);
        Record birthday;
        birthday.entry.type = phone::kEntryBirthday;
        // Without a time spec a QDateTime is in local time, so this is midnight in the zone just
        // set. Reading the moment as a UTC day instead would move the date in zones away from UTC.
        birthday.entry.start = phone::toDateRecord(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        // The phone's end is the midnight after the last day. The conversion has to take that day
        // off again, so a birthday from 29 February to 1 March reads as 29 February alone.
        birthday.entry.end = phone::toDateRecord(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        const auto read = birthday.convert();
        EXPECT_EQ(read->startDate(), QDate(2024, 2, 29)) << zone;
        EXPECT_EQ(read->endDate(), QDate(2024, 2, 29)) << zone;

        Record memo;
        memo.entry.type = phone::kEntryMemo;
        memo.entry.start = phone::toDateRecord(QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
        memo.entry.end = phone::toDateRecord(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
        const auto memoRead = memo.convert();
        EXPECT_EQ(memoRead->startDate(), QDate(2026, 3, 3)) << zone;
        EXPECT_EQ(memoRead->endDate(), QDate(2026, 3, 3)) << zone;
        EXPECT_EQ(memoRead->startTime(), QTime(0, 0));
        EXPECT_EQ(memoRead->endTime(), QTime(0, 0));
    }
}

TEST(CalendarReader, AMeetingOverSeveralDaysBecomesDailyWithoutRecurring)
{
    const support::PcZone scope("UTC");
    Record meeting;
    meeting.entry.type = phone::kEntryMeeting;
    // From 22:00 on the 7th to 9:00 on the 9th touches three days. The entry reads as daily with
    // interval 1 until the 9th, which lets it be shown on each of them, while recurring() stays
    // false because the phone holds no rule for it.
    meeting.entry.start = utc(2026, 12, 7, 22);
    meeting.entry.end = utc(2026, 12, 9, 9);
    meeting.addText(phone::field::kSubject, QStringLiteral("Offsite"));
    const auto read = meeting.convert();
    EXPECT_EQ(read->recurrenceText(), QStringLiteral("Daily"));
    EXPECT_EQ(read->intervalText(), QStringLiteral("1"));
    EXPECT_EQ(read->recurrenceEnd(), QDate(2026, 12, 9));
    EXPECT_FALSE(read->recurring());
    EXPECT_EQ(read->field(QStringLiteral("Subject"), true), QStringLiteral("Offsite"));
    EXPECT_EQ(read->itemId(), 7u);
}

TEST(CalendarReader, ExceptionsCoverEveryDayOfAnEntrysSpan)
{
    const support::PcZone scope("UTC");
    Record meeting;
    meeting.entry.type = phone::kEntryMeeting;
    // Twelve hours over midnight: the entry touches two days, so its span is one day. That day is
    // added to each exception and to the end of the recurrence, which goes from 1 June to 2 June.
    meeting.entry.start = utc(2026, 1, 5, 20);
    meeting.entry.end = utc(2026, 1, 6, 8);
    meeting.entry.recurrenceWord = phone::kRepeatWeekly | 1 << 8;
    meeting.entry.recurrence.size = 0;
    meeting.entry.recurrenceEnd = utc(2026, 6, 1);
    // An exception names the start of the occurrence it removes, here the third Monday evening,
    // two weeks after the first.
    meeting.exceptions.push_back(utc(2026, 1, 19, 20));
    const auto read = meeting.convert();
    EXPECT_TRUE(read->recurring());
    EXPECT_EQ(read->recurrenceText(), QStringLiteral("Weekly"));
    EXPECT_EQ(read->intervalText(), QStringLiteral("1"));
    // The exception takes out both days of its occurrence.
    EXPECT_EQ(read->exceptionDates(), QList<QDate>{QDate(2026, 1, 19)});
    for (const QDate& day : {QDate(2026, 1, 19), QDate(2026, 1, 20)})
        EXPECT_TRUE(read->hasExceptionDate(day)) << day.toString(Qt::ISODate).toStdString();
    for (const QDate& day : {QDate(2026, 1, 18), QDate(2026, 1, 21)})
        EXPECT_FALSE(read->hasExceptionDate(day)) << day.toString(Qt::ISODate).toStdString();
    // The recurrence end moves by the span.
    EXPECT_EQ(read->recurrenceEnd(), QDate(2026, 6, 2));
}

TEST(CalendarReader, NumbersOfToDosAndBirthdaysBecomeWordsAndYears)
{
    Record todo;
    todo.entry.type = phone::kEntryTodo;
    todo.addNumber(phone::field::kPriority, 2);
    todo.addNumber(phone::field::kTodoStatus, 2);
    todo.addText(0x204, QStringLiteral("dropped"));
    const auto read = todo.convert();
    // A to-do's priority and status are stored as numbers and come out as words: 2 is "Normal" for
    // the one and "Completed" for the other.
    EXPECT_EQ(read->field(QStringLiteral("Priority"), true), QStringLiteral("Normal"));
    EXPECT_EQ(read->field(QStringLiteral("Status"), true), QStringLiteral("Completed"));
    EXPECT_EQ(read->typeName(), QStringLiteral("To do"));
    EXPECT_EQ(read->typeText(), QStringLiteral("To-do"));

    Record birthday;
    birthday.entry.type = phone::kEntryBirthday;
    birthday.addNumber(phone::field::kDescription, 1990);
    // In a birthday the description field carries the year as a number, which reads back as its
    // digits.
    EXPECT_EQ(birthday.convert()->field(QStringLiteral("Item data"), true), QStringLiteral("1990"));

    // A number-valued field of another entry is never read as a text.
    Record meeting;
    meeting.entry.type = phone::kEntryMeeting;
    meeting.addNumber(phone::field::kPriority, 0xDEAD);
    // 0xDEAD is 57005 in decimal. Taken for a text pointer it would be an address that does not
    // belong to the test.
    EXPECT_EQ(meeting.convert()->field(QStringLiteral("Priority"), true), QStringLiteral("57005"));
}

TEST(CalendarReader, AnEmptyAlarmReadsAsTheFirstDayOfThe1600s)
{
    Record meeting;
    meeting.entry.type = phone::kEntryMeeting;
    // The record gets no alarm date. No zone is pinned either, so the date and the midnight below
    // must come out the same wherever the PC is.
    meeting.entry.alarmState = phone::kAlarmNotSet;
    const auto read = meeting.convert();
    EXPECT_EQ(read->alarmText(), QStringLiteral("Not set"));
    EXPECT_EQ(read->alarmDate(), QDate(1601, 1, 1));
    EXPECT_EQ(read->alarmTime(), QTime(0, 0));
}

TEST(CalendarReader, FieldLabelsNameTypeAndSubType)
{
    // The category decides both the prefix and the meaning of the sub type: 0x302 is a phone
    // number under 2, a birth year under 3 and item data under 16. Categories 4 and 16 add no
    // prefix. An unknown category still names a sub type that is known, as the row with 9 and 64
    // shows.
    const struct
    {
        std::uint32_t category;
        std::uint32_t subType;
        const char* label;
    } cases[] = {
        {2, 0x302, "Number, Phone number"},
        {4, 0x300, "Subject"},
        {16, 0x302, "Item data"},
        {1, 0x302, "PI, Details"},
        {3, 0x302, "Address, Birth year"},
        {9, 64, "Unknown field type, mobile"},
        {16, 0x999, "unknown field sub type"},
    };
    for (const auto& test : cases) {
        const phone::CA_FIELD_RECORD field{.category = test.category, .subType = test.subType};
        EXPECT_EQ(QellCalendarHandlerThread::fieldLabel(field), QString::fromLatin1(test.label));
    }
}

TEST(CalendarReader, FieldLengthsComeFromTheFirstMaxLengthOfEachField)
{
    // The thread is not started: parseFieldLengths is called directly, so its signals are raised
    // on the test's own thread and are in the spy when it returns.
    QellCalendarHandlerThread reader(nullptr, QStringLiteral("1"), false);
    QSignalSpy found(&reader, &QellCalendarHandlerThread::Sig_fieldFound);
    // Only the first max_length of a field counts. Field 768 gives 160 and not 9; for 769 the
    // first one is no number, and the 30 behind it is not used in its place; 770 has none. So one
    // signal is expected from three fields.
    const QString document = QStringLiteral(
        "<calendar><field_data>"
        "<field value=\"768\"><max_length>160</max_length><max_length>9</max_length></field>"
        "<field value=\"769\"><max_length>many</max_length><max_length>30</max_length></field>"
        "<field value=\"770\"><other>5</other></field>"
        "</field_data></calendar>");
    // One usable length is enough for true. The texts below give false: an empty one, one whose
    // root element is not closed, and one that has a field but no length.
    EXPECT_TRUE(reader.parseFieldLengths(document));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0][0].value<DWORD>(), 768u);
    EXPECT_EQ(found[0][1].toInt(), 160);

    for (const char* nothing : {"", "<calendar><field_data><field value=\"1\"/></field_data>",
                                "<calendar><field_data><field value=\"1\"><other>5</other>"
                                "</field></field_data></calendar>"})
        EXPECT_FALSE(reader.parseFieldLengths(QString::fromLatin1(nothing))) << nothing;
}
