// A series in a zone whose summer time changes on other days than the PC's: between the two
// changes its occurrences on the PC's clock, where a phone keeps them, are an hour away from those
// of its zone. The cases lie in March 2027 with the PC in UTC: New York changes on the 14th, so a
// weekly series there on Thursdays at 14:00 is at 19:00 UTC on the PC's clock every week, and at
// 18:00 UTC in its own zone from the 18th.

#include "comparison.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

namespace {

using namespace fidelity;

/// The weekly series in New York, four times from 4 March 2027, with the given lines after its
/// rule.
QByteArray weeklyInNewYork(const char* lines)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\n"
                      "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Weekly\r\n"
                      "DTSTART;TZID=America/New_York:20270304T140000\r\n"
                      "DTEND;TZID=America/New_York:20270304T150000\r\n"
                      "RRULE:FREQ=WEEKLY;COUNT=4\r\n")
           + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

/// The occurrence on 18 March left out, at its time in New York.
constexpr const char* kEighteenthLeftOut = "EXDATE;TZID=America/New_York:20270318T140000\r\n";

/// The series as the phone keeps it, on the PC's clock, with the given lines after its rule.
QByteArray weeklyOnThePhone(const char* lines)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nPRODID:-//tests//EN\r\n"
                      "BEGIN:VEVENT\r\nSUMMARY:Weekly\r\nDTSTART:20270304T190000Z\r\n"
                      "DTEND:20270304T200000Z\r\nRRULE:W1 TH #4\r\n")
           + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

/// An occurrence as an entry of its own: its day of March 2027 and its hour in UTC.
struct Occurrence
{
    int day;
    int hour;
};

QByteArray timeInMarch(const Occurrence& at, int hour)
{
    return QStringLiteral("202703%1T%2")
               .arg(at.day, 2, 10, QLatin1Char('0'))
               .arg(hour, 2, 10, QLatin1Char('0'))
               .toLatin1()
           + "0000Z";
}

/// Entries of their own, as a store that keeps a series as its occurrences holds it, one an
/// hour long at each occurrence.
QByteArray entriesAt(std::initializer_list<Occurrence> occurrences)
{
    QByteArray entries = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\n";
    int uid = 0;
    for (const Occurrence& at : occurrences) {
        entries += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(++uid)
                   + "\r\nSUMMARY:Weekly\r\nDTSTART:" + timeInMarch(at, at.hour)
                   + "\r\nDTEND:" + timeInMarch(at, at.hour + 1) + "\r\nEND:VEVENT\r\n";
    }
    return entries + "END:VCALENDAR\r\n";
}

QString written(const QString& name, const QByteArray& bytes)
{
    return support::writeFile(support::scratchPath(u"zoned/"_qs + name), bytes);
}

/// A table of the given rows for one store, "Store".
QString tableOf(const char* rows)
{
    return written(u"table.md"_qs,
                   QByteArray("| Store | Field | Kept | Why |\n|---|---|---|---|\n") + rows);
}

/// The row of a store that keeps a series on the PC's clock.
constexpr const char* kNoZones = "| Store | `occurrences;ZONE` | dropped | no zones |\n";

support::Finished compared(const QByteArray& before, const QByteArray& after,
                           const QString& afterName, const char* rows,
                           const QStringList& arguments = {})
{
    return runReader(u"compare.py"_qs, QStringList{tableOf(rows), written(u"before.ics"_qs, before),
                                                   written(afterName, after), u"Store"_qs}
                                           + arguments);
}

/// The calendar reader's fields of the file's one entry, one "key: value" a line.
QString fieldsOf(const QByteArray& file)
{
    const support::Finished read = support::runPython(
        u"import sys\n"
        "sys.path.insert(0, sys.argv[1])\n"
        "import calendars\n"
        "for key, value in calendars.read(sys.argv[2])[0]:\n"
        "    print('%s: %s' % (key, value))\n"_qs,
        {QStringLiteral(FIDELITY_SOURCE "/readers"), written(u"read.ics"_qs, file)});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QString::fromUtf8(read.output);
}

} // namespace

// An exception names its occurrence at its time in the series' zone: on the PC's clock, that
// occurrence is an hour later, and is left out all the same.
TEST(ZonedSeries, AnExceptionAfterItsZonesChangeLeavesItsOccurrenceOutOnThePcsClock)
{
    const support::PcZone utc("UTC");
    const QString fields = fieldsOf(weeklyInNewYork(kEighteenthLeftOut));
    EXPECT_TRUE(fields.contains(
        u"\noccurrences: 2027-03-04T19:00:00Z 2027-03-11T19:00:00Z 2027-03-25T19:00:00Z\n"_qs))
        << fields.toStdString();
    EXPECT_TRUE(fields.contains(
        u"\noccurrences;ZONE: 2027-03-04T19:00:00Z 2027-03-11T19:00:00Z 2027-03-25T18:00:00Z\n"_qs))
        << fields.toStdString();
}

// The phone keeps an exception at the time of the occurrence that it leaves out as the phone
// holds that occurrence, on the PC's clock: the exception is the file's. One that the phone holds
// at the series' time in its zone leaves out no occurrence there, and is a fault.
TEST(ZonedSeries, ThePhoneKeepsAnExceptionAtItsOccurrenceOnThePcsClock)
{
    const support::PcZone utc("UTC");
    const struct
    {
        const char* name;
        const char* onThePhone;
        bool allowed;
    } cases[] = {
        {"at its occurrence on the phone", "EXDATE:20270318T190000Z\r\n", true},
        {"at its time in New York", "EXDATE:20270318T180000Z\r\n", false},
        {"left out", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::Finished result =
            compared(weeklyInNewYork(kEighteenthLeftOut), weeklyOnThePhone(c.onThePhone),
                     u"after.vcs"_qs, kNoZones);
        EXPECT_EQ(result.exitCode, c.allowed ? 0 : 1)
            << result.output.constData() << result.errors.constData();
    }
}

// A store that keeps a series as its occurrences holds each at its time in the series' zone
// where nothing on the way put the series on the PC's clock, and on the PC's clock where a store
// without zones did; at neither, it holds another series.
TEST(ZonedSeries, ItsOccurrencesAsEntriesOfTheirOwnAreAtItsZonesTimesOrOnThePcsClock)
{
    const support::PcZone utc("UTC");
    const QStringList asOccurrences{u"--as-occurrences"_qs, u"--window-end=2027-04-01"_qs};
    const struct
    {
        const char* name;
        std::initializer_list<Occurrence> occurrences;
        const char* rows;
        bool allowed;
    } cases[] = {
        {"in its zone", {{4, 19}, {11, 19}, {18, 18}, {25, 18}}, "", true},
        {"on the PC's clock after a store without zones",
         {{4, 19}, {11, 19}, {18, 19}, {25, 19}},
         kNoZones,
         true},
        {"on the PC's clock where no store on the way lacks zones",
         {{4, 19}, {11, 19}, {18, 19}, {25, 19}},
         "",
         false},
        {"on either clock by turns", {{4, 19}, {11, 19}, {18, 18}, {25, 19}}, kNoZones, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::Finished result = compared(weeklyInNewYork(""), entriesAt(c.occurrences),
                                                  u"after.ics"_qs, c.rows, asOccurrences);
        EXPECT_EQ(result.exitCode, c.allowed ? 0 : 1)
            << result.output.constData() << result.errors.constData();
    }
}

// A store without zones gives a series that it repeats on the PC's clock with its times in UTC,
// which the reader takes for a series in UTC: after the PC's change of summer time, on 4 April
// 2027 in Sydney, its occurrences there are an hour away from those on the PC's clock. That is
// no zone of the item's, and comes only after such a store.
TEST(ZonedSeries, ASeriesThatAStoreWithoutZonesGivesInUtcHasNoZoneOfTheItems)
{
    const support::PcZone sydney("Australia/Sydney");
    const QByteArray onThePcsClock = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\n"
                                     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Weekly\r\n"
                                     "DTSTART;TZID=Australia/Sydney:20270325T090000\r\n"
                                     "DTEND;TZID=Australia/Sydney:20270325T100000\r\n"
                                     "RRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QByteArray inUtc = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nPRODID:-//tests//EN\r\n"
                             "BEGIN:VEVENT\r\nSUMMARY:Weekly\r\nDTSTART:20270324T220000Z\r\n"
                             "DTEND:20270324T230000Z\r\nRRULE:W1 #4\r\n"
                             "END:VEVENT\r\nEND:VCALENDAR\r\n";
    for (const char* rows : {kNoZones, ""}) {
        SCOPED_TRACE(rows);
        const support::Finished result = compared(onThePcsClock, inUtc, u"after.vcs"_qs, rows);
        EXPECT_EQ(result.exitCode, *rows ? 0 : 1)
            << result.output.constData() << result.errors.constData();
    }
}

// A phone's own weekly series in UTC, on Sundays at 14:00 from 28 March 2027, is one on Mondays at
// 01:00 in Sydney, at 15:00 UTC after the PC's change of summer time on 4 April. Its file leaves
// out the occurrence of that day at its time on the clock of its start, UTC, as a program that
// repeats the series in UTC writes it; the PC's stores and a server give it back at the
// occurrence's time on the PC's clock, where the phone keeps it then. Both leave out the same
// occurrence; an exception of another day, or none, leaves out another.
TEST(ZonedSeries, APhonesExceptionInUtcNamesItsOccurrenceOnEitherClock)
{
    const support::PcZone sydney("Australia/Sydney");
    const auto weeklyInUtc = [](const char* exceptions) {
        return QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                          "BEGIN:VEVENT\r\nSUMMARY:Weekly\r\nDTSTART:20270328T140000Z\r\n"
                          "DTEND:20270328T150000Z\r\nRRULE:W1 SU #4\r\n")
               + exceptions + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    const QByteArray written = weeklyInUtc("EXDATE:20270404T140000Z\r\n");
    const QString fields = fieldsOf(written);
    EXPECT_TRUE(fields.contains(u"\nEXDATE: 2027-04-04T15:00:00Z\n"_qs)) << fields.toStdString();
    EXPECT_TRUE(fields.contains(
        u"\noccurrences: 2027-03-28T14:00:00Z 2027-04-11T15:00:00Z 2027-04-18T15:00:00Z\n"_qs))
        << fields.toStdString();

    const struct
    {
        const char* name;
        const char* exceptions;
        bool allowed;
    } cases[] = {
        {"at its occurrence on the PC's clock", "EXDATE:20270404T150000Z\r\n", true},
        {"at its time in UTC", "EXDATE:20270404T140000Z\r\n", true},
        {"a week later", "EXDATE:20270411T150000Z\r\n", false},
        {"left out", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::Finished result =
            compared(written, weeklyInUtc(c.exceptions), u"after.vcs"_qs, "");
        EXPECT_EQ(result.exitCode, c.allowed ? 0 : 1)
            << result.output.constData() << result.errors.constData();
    }
}
