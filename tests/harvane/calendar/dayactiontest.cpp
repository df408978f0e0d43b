/*
 * Pins down how a calendar entry formats its tip text, stores its fields, adjusts its end values
 * and copies itself. The tip formats run from a table whose rows entryOf turns into entries; the
 * other tests fill entries directly to control which fields exist and in which order the setters
 * run. Each entry is built within its test, so no state passes between tests.
 */
#include "harvane/calendar/dayaction.h"

#include <gtest/gtest.h>

using namespace harvane;

namespace {

// The defaults let a table row stop early: {"Note", midnight, midnight, "Plain"} leaves location
// and details empty.
struct EntryValues
{
    const char* type;
    QTime start;
    QTime end;
    const char* subject = "";
    const char* location = "";
    const char* details = "";
};

// Adds all three fields even when their values are empty, so the table also covers how the tip
// skips empty ones. Type name and type text get the same string.
std::unique_ptr<QellDayAction> entryOf(const EntryValues& values)
{
    auto entry = std::make_unique<QellDayAction>();
    entry->setTypeName(QString::fromLatin1(values.type));
    entry->setTypeText(QString::fromLatin1(values.type));
    entry->setStartTime(values.start);
    entry->setEndTime(values.end);
    entry->addField(QStringLiteral("Subject"), QString::fromLatin1(values.subject));
    entry->addField(QStringLiteral("Location"), QString::fromLatin1(values.location));
    entry->addField(QStringLiteral("Details"), QString::fromLatin1(values.details));
    return entry;
}

} // namespace

TEST(DayAction, TipTextShowsTimesForMeetingsCallsNotesAndTheMomentOfAReminder)
{
    const QTime midnight(0, 0);
    // Each non-empty tip ends in a space, and a location starts its own line. Midnight matters by
    // type: a meeting still prints "00:00 - 00:00", while a reminder at midnight shows no time. A
    // call prints only its start, a note no time at all, and an entry with neither times nor texts
    // gives an empty tip.
    const struct
    {
        EntryValues entry;
        const char* tip;
    } cases[] = {
        {{"Meeting", QTime(9, 0), QTime(10, 30), "Review", "Room 1"},
         "09:00 - 10:30\tReview \n\tLocation: Room 1 "},
        {{"Meeting", midnight, midnight, "Night"}, "00:00 - 00:00\tNight "},
        {{"Note", midnight, midnight, "Plain"}, "Plain "},
        {{"Call", QTime(14, 0), midnight, "Ada"}, "14:00 Ada "},
        {{"Reminder", QTime(15, 30), QTime(15, 30), "Call the dentist"},
         "15:30\tCall the dentist "},
        {{"Reminder", midnight, midnight, "Pills"}, "Pills "},
        {{"Birthday", midnight, midnight, "Ada"}, "Birthday: Ada "},
        {{"Meeting", QTime(9, 0), QTime(9, 30), "", "", "Agenda"}, "09:00 - 09:30\tAgenda "},
        {{"Memo", midnight, midnight}, ""},
    };
    // The temporary entry lives until the whole expression ends, so the raw pointer stays valid
    // while tipText runs.
    for (const auto& test : cases)
        EXPECT_EQ(QellDayAction::tipText(entryOf(test.entry).get()), QString::fromLatin1(test.tip))
            << test.tip;
}

TEST(DayAction, LongTextsAreCutAndBrokenIntoLines)
{
    const QString sixty(60, u'a');
    auto withSixty = std::make_unique<QellDayAction>();
    withSixty->setTypeName(QStringLiteral("Note"));
    withSixty->addField(QStringLiteral("Subject"), sixty);
    EXPECT_EQ(QellDayAction::tipText(withSixty.get()),
              sixty.left(50) + "\n\t" + sixty.mid(50) + u' ');

    auto long120 = std::make_unique<QellDayAction>();
    long120->setTypeName(QStringLiteral("Note"));
    long120->addField(QStringLiteral("Subject"), QString(120, u'b'));
    const QString text = QellDayAction::tipText(long120.get());
    EXPECT_EQ(text.count(QStringLiteral("\n\t")), 2);
    EXPECT_EQ(text.indexOf(QStringLiteral("\n\t")), 50);
    // Break positions count the breaks already inserted. The first takes indexes 50 and 51, so the
    // second line holds only the 48 letters from 52 to 99 before the break at 100.
    EXPECT_EQ(text.indexOf(QStringLiteral("\n\t"), 51), 100);

    auto long400 = std::make_unique<QellDayAction>();
    long400->setTypeName(QStringLiteral("Note"));
    long400->addField(QStringLiteral("Subject"), QString(400, u'c'));
    // The size includes the line breaks, so fewer than 304 of the 400 letters survive.
    EXPECT_EQ(QellDayAction::tipText(long400.get()).size(), 300 + 4);

    auto place = std::make_unique<QellDayAction>();
    place->setTypeName(QStringLiteral("Note"));
    place->addField(QStringLiteral("Location"), QString(230, u'd'));
    const QString line = QellDayAction::tipText(place.get());
    // 205 characters in all. The two breaks take four of them, one before the location and one
    // inside it, so the 230 letters cannot all be there.
    EXPECT_EQ(line.size(), 2 + 200 + 2 + 1);
    EXPECT_EQ(line.count(QStringLiteral("\n\t")), 2);
}

TEST(DayAction, FieldsKeepTheFirstValueThatIsNotEmpty)
{
    QellDayAction entry;
    entry.addField(QStringLiteral("Subject"), QString());
    entry.addField(QStringLiteral("Subject"), QStringLiteral("Second"));
    // An empty first value does not block a later one: both are stored, and the lookup still
    // answers with the first, empty one.
    EXPECT_EQ(entry.fields().size(), 2);
    EXPECT_EQ(entry.field(QStringLiteral("Subject"), true), QString());

    QellDayAction filled;
    filled.addField(QStringLiteral("Subject"), QStringLiteral(" Lunch "));
    filled.addField(QStringLiteral("SUBJECT"), QStringLiteral("Ignored"));
    // Once "Subject" holds text, "SUBJECT" counts as the same field and is dropped. In the lookups
    // below, false ignores case and true demands the exact name; the value comes back trimmed.
    EXPECT_EQ(filled.fields().size(), 1);
    EXPECT_EQ(filled.field(QStringLiteral("subject"), false), QStringLiteral("Lunch"));
    EXPECT_EQ(filled.field(QStringLiteral("subject"), true), QString());
}

TEST(DayAction, RecurrenceEndBeforeTheStartIsOpenAndBirthdaysLoseTheirMidnightEnd)
{
    QellDayAction entry;
    entry.setStartDate(QDate(2026, 5, 1));
    entry.setRecurrenceEnd(QDate(2026, 4, 1));
    // An end before the start date, like a null one, reads as 1 January 2100. The start date is
    // therefore set first.
    EXPECT_EQ(entry.recurrenceEnd(), QDate(2100, 1, 1));
    entry.setRecurrenceEnd(QDate());
    EXPECT_EQ(entry.recurrenceEnd(), QDate(2100, 1, 1));
    entry.setRecurrenceEnd(QDate(2026, 6, 1));
    EXPECT_EQ(entry.recurrenceEnd(), QDate(2026, 6, 1));

    QellDayAction birthday;
    birthday.setTypeName(QStringLiteral("Birthday"));
    birthday.setRecurrenceEnd(QDate());
    // A birthday that ends at midnight reports another end: one second past midnight here, or its
    // start time if that is later, as with 7:30 below. originalEndTime() keeps the midnight.
    EXPECT_EQ(birthday.endTime(), QTime(0, 0, 1));
    QellDayAction morning;
    morning.setTypeName(QStringLiteral("Birthday"));
    morning.setStartTime(QTime(7, 30));
    morning.setRecurrenceEnd(QDate());
    EXPECT_EQ(morning.endTime(), QTime(7, 30));
    EXPECT_EQ(morning.originalEndTime(), QTime(0, 0));
}

TEST(DayAction, ACopySharesNothing)
{
    QellDayAction source;
    const unsigned char uid[] = {1, 2, 3};
    source.setUniqueId(uid, 3);
    source.addField(QStringLiteral("Subject"), QStringLiteral("One"));
    source.addField(QStringLiteral("Location"), QStringLiteral("Two"));
    for (int day = 1; day <= 3; ++day)
        source.addExceptionDate(QDate(2026, 1, day));

    const QellDayAction copy(&source);
    // Changing the source after the copy exposes any shared storage: the copy must still hold
    // three id bytes, two fields and three dates.
    source.setUniqueId(nullptr, 0);
    source.addField(QStringLiteral("Details"), QStringLiteral("Three"));
    source.addExceptionDate(QDate(2026, 1, 4));

    ASSERT_EQ(copy.uniqueIdLength(), 3);
    EXPECT_EQ(copy.uniqueId()[2], 3);
    EXPECT_EQ(copy.fields().size(), 2);
    EXPECT_EQ(copy.exceptionDates().size(), 3);
    EXPECT_TRUE(copy.hasExceptionDate(QDate(2026, 1, 2)));

    // A null source is allowed and gives an empty entry with no valid start date.
    const QellDayAction fromNothing(nullptr);
    EXPECT_FALSE(fromNothing.startDate().isValid());
    EXPECT_TRUE(fromNothing.fields().isEmpty());
}
