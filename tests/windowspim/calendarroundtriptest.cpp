// A series as another program writes it (a zone of its own, a description of several lines with
// every character that iCalendar escapes, cancelled dates on several EXDATE lines, an alarm) goes
// to the phone's form and comes back, into an empty calendar and over itself: both standard
// readers read each file whole and find the same texts, occurrences and alarms as in the first.

#include "enginesfixture.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"

#include <gtest/gtest.h>

using namespace support;
using namespace syncmodel;
using namespace windowspimtest;

namespace {

const QByteArray kSeries = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another program//EN
BEGIN:VTIMEZONE
TZID:EST/EDT
BEGIN:STANDARD
DTSTART:20071104T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20070311T020000
RRULE:FREQ=MONTHLY;INTERVAL=12;BYDAY=2SU
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:series-1
DTSTAMP:20240101T000000Z
DTSTART;TZID=EST/EDT:20240703T140000
DTEND;TZID=EST/EDT:20240703T150000
SUMMARY:Lunch\, then a walk
LOCATION:Café Ωmega\; the back room
DESCRIPTION:First line\nSecond line with a backslash \\ and a semicolon \; a
  comma \, and quotes "here"\nΠαράγραφος στα ελληνικά και 日本語のテキスト 
 with more words to go well beyond the length of one line\, so that it fold
 s\n\nafter an empty line
RRULE:FREQ=WEEKLY;COUNT=8
EXDATE;TZID=EST/EDT:20240710T140000
EXDATE:20240717T180000Z,20240724T180000Z
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Reminder
TRIGGER:-PT15M
END:VALARM
END:VEVENT
END:VCALENDAR
)";

QString fieldsOf(const QString& path)
{
    const QByteArray script =
        support::readFile(QStringLiteral(WINDOWSPIM_TEST_DATA "/seriesfields.py"));
    SCOPED_TRACE(support::readFile(path).constData());
    return readWithPython(QString::fromUtf8(script), {path});
}

} // namespace

TEST(CalendarRoundTrip, ASeriesWithItsOwnZoneComesBackWholeToBothReaders)
{
    const PcZone zone("Europe/Berlin");
    const QString source = writeFile(scratchPath(u"series.ics"_qs), kSeries);
    const QString copy = writeFile(scratchPath(u"copy.ics"_qs), kNewCalendar);
    const QString expected = fieldsOf(source);
    // Eight weeks less the three cancelled ones, the texts whole, and the alarm.
    ASSERT_EQ(QString(expected).split(u'\n').filter(u"occurrence|"_qs).size(), 5)
        << expected.toStdString();
    EXPECT_TRUE(expected.contains(u"occurrence|20240703T180000Z"_qs)) << expected.toStdString();
    EXPECT_TRUE(expected.contains(u"cancelled|3"_qs)) << expected.toStdString();
    {
        CalendarEngine from(source);
        CalendarEngine to(copy);
        const QList<QByteArray> records = from.read(kAppointments);
        ASSERT_EQ(records.size(), 1);
        to.add(kAppointments, records.first());
        EXPECT_EQ(from.write(kAppointments, kSynchAppReplace, records.first()), 0);
        EXPECT_EQ(to.close(), 0);
        EXPECT_EQ(from.close(), 0);
    }
    EXPECT_EQ(fieldsOf(copy).toStdString(), expected.toStdString());
    EXPECT_EQ(fieldsOf(source).toStdString(), expected.toStdString());
}

/// The value of the first line of that name in a calendar file, unfolded lines aside.
QString lineValue(const QByteArray& file, const QByteArray& name)
{
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith(name + ':') || line.startsWith(name + ';'))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return {};
}

TEST(CalendarRoundTrip, AnEntryThatThePhonesUserChangedSaysSoInEachOfItsMarks)
{
    const QString source = writeFile(scratchPath(u"marks.ics"_qs), R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another program//EN
BEGIN:VEVENT
UID:marked-1
DTSTAMP:20240101T000000Z
LAST-MODIFIED:20240101T000000Z
SEQUENCE:2
DTSTART:20240703T140000Z
DTEND:20240703T150000Z
SUMMARY:Lunch
END:VEVENT
END:VCALENDAR
)");
    const QByteArray before = readFile(source);
    CalendarEngine engine(source);
    const QList<QByteArray> records = engine.read(kAppointments);
    ASSERT_EQ(records.size(), 1);
    QByteArray changed = records.first();
    changed.replace("SUMMARY:Lunch", "SUMMARY:Lunch at one");
    ASSERT_NE(changed, records.first());
    EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace, changed), 0);
    EXPECT_EQ(engine.close(), 0);

    const QByteArray after = readFile(source);
    EXPECT_NE(lineValue(after, "DTSTAMP"), lineValue(before, "DTSTAMP"));
    EXPECT_EQ(lineValue(after, "LAST-MODIFIED"), lineValue(after, "DTSTAMP"));
    EXPECT_EQ(lineValue(after, "SEQUENCE"), u"3"_qs);
    EXPECT_EQ(lineValue(after, "SUMMARY"), u"Lunch at one"_qs);
}
