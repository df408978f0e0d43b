// A calendar (its lines ended by LF alone, as other programs write them) goes to the phone's form
// and into an empty calendar, as a synchronisation copies it: an independent reader finds the same
// occurrences in both, across daylight changes.

#include "enginesfixture.h"

#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace platform;
using namespace support;
using namespace syncmodel;
using namespace windowspimtest;

namespace {

// Lets the calendar engine work on real files and has a Python script list the occurrences before
// and after, so the engine is never judged by its own reading. Both tests start from this
// calendar: one copies its records into an empty calendar, the other adds a single event to it.
// Both fix the PC's zone to Berlin first, and both close the engine and let it go before the
// script reads what it wrote.
const QByteArray kSource = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another program//EN
X-WR-CALNAME:Home
BEGIN:VTIMEZONE
TZID:Europe/Berlin
BEGIN:STANDARD
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
TZNAME:CET
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
TZNAME:CEST
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:STANDARD
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:weekly-1
DTSTAMP:20240101T000000Z
DTSTART;TZID=Europe/Berlin:20240312T090000
DTEND;TZID=Europe/Berlin:20240312T100000
SUMMARY:Team meeting
RRULE:FREQ=WEEKLY;COUNT=6
EXDATE;TZID=Europe/Berlin:20240402T090000
SEQUENCE:1
CATEGORIES:Work
END:VEVENT
BEGIN:VEVENT
UID:weekly-1
DTSTAMP:20240101T000000Z
RECURRENCE-ID;TZID=Europe/Berlin:20240326T090000
DTSTART;TZID=Europe/Berlin:20240326T140000
DTEND;TZID=Europe/Berlin:20240326T150000
SUMMARY:Team meeting
SEQUENCE:1
END:VEVENT
BEGIN:VEVENT
UID:call-1
DTSTAMP:20240101T000000Z
DTSTART;TZID=America/New_York:20241030T090000
DTEND;TZID=America/New_York:20241030T093000
SUMMARY:Call with New York
RRULE:FREQ=WEEKLY;UNTIL=20241113T140000Z
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:First
TRIGGER:-PT15M
END:VALARM
BEGIN:VALARM
ACTION:AUDIO
TRIGGER:-PT1H
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:birthday-1
DTSTAMP:20240101T000000Z
DTSTART;VALUE=DATE:20240317
DTEND;VALUE=DATE:20240318
SUMMARY:Birthday
RRULE:FREQ=YEARLY;BYMONTH=3
END:VEVENT
BEGIN:VTODO
UID:todo-1
DTSTAMP:20240101T000000Z
DUE;VALUE=DATE:20240320
SUMMARY:Buy a present
PRIORITY:1
STATUS:NEEDS-ACTION
END:VTODO
BEGIN:VJOURNAL
UID:journal-1
DTSTAMP:20240101T000000Z
SUMMARY:Notes of the week
END:VJOURNAL
END:VCALENDAR
)";

// One line for each occurrence, such as `Team meeting|20240326T130000Z`, with the time in UTC;
// to-dos and alarms have lines of their own, marked at the start. Empty lines are dropped, so the
// output's last line break adds no entry.
QStringList occurrencesOf(const QString& path)
{
    const QByteArray script =
        support::readFile(QStringLiteral(WINDOWSPIM_TEST_DATA "/occurrences.py"));
    return support::readWithPython(QString::fromUtf8(script), {path})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Takes the list by value, so the caller's own list keeps its alarm lines.
QStringList withoutAlarms(QStringList lines)
{
    lines.removeIf([](const QString& line) { return line.startsWith(u"alarms|"_qs); });
    return lines;
}

} // namespace

TEST(CalendarCopy, AnEmptyCalendarGetsTheSameOccurrences)
{
    // Has to live as long as the engines do, since the phone's form may give local times without
    // naming a zone.
    const support::PcZone zone("Europe/Berlin");
    const QString source = support::writeFile(support::scratchPath(u"source.ics"_qs), kSource);
    const QString copy = support::writeFile(support::scratchPath(u"copy.ics"_qs), kNewCalendar);
    {
        // The block ends both engines before the script opens either file.
        CalendarEngine from(source);
        CalendarEngine to(copy);
        // Runs through the record types by number, from appointments to to-dos with both included,
        // so it relies on the order of these constants.
        for (std::int16_t type = kAppointments; type <= kToDos; ++type) {
            for (const QByteArray& record : from.read(type))
                to.add(type, record);
        }
        EXPECT_EQ(to.close(), 0);
        EXPECT_EQ(from.close(), 0);
    }
    // The weekly rule gives six dates, 12 March to 16 April. The exception takes out 2 April, and
    // 26 March is replaced by its moved meeting: four regular ones and the moved one make five.
    const QStringList expected = occurrencesOf(source);
    // The weekly meeting less its cancelled and moved dates, the moved one, the call across New
    // York's change, the birthday in both years, and the to-do.
    ASSERT_EQ(expected.filter(u"Team meeting|"_qs).size(), 5) << expected.join(u'\n').toStdString();
    // 14:00 in Berlin is 13:00 UTC, because summer time there begins on 31 March, five days later.
    EXPECT_TRUE(expected.contains(u"Team meeting|20240326T130000Z"_qs));
    // 09:00 in New York is 13:00 UTC on 30 October and 14:00 UTC a week later, as its clocks go
    // back on 3 November. Berlin's went back on 27 October already, so a copy that repeated the
    // call at a fixed Berlin time would be an hour off from the second week on.
    EXPECT_TRUE(expected.contains(u"Call with New York|20241030T130000Z"_qs));
    EXPECT_TRUE(expected.contains(u"Call with New York|20241106T140000Z"_qs));
    EXPECT_TRUE(expected.contains(u"Birthday|20250317"_qs));
    EXPECT_TRUE(expected.contains(u"todo|Buy a present"_qs));
    // Joined texts make the order of the lines count as well, and a failure shows both lists
    // whole.
    EXPECT_EQ(withoutAlarms(occurrencesOf(copy)).join(u'\n'), withoutAlarms(expected).join(u'\n'));
}

TEST(CalendarCopy, AddingOneEventLeavesTheRestAsItWas)
{
    const support::PcZone zone("Europe/Berlin");
    const QString path = support::writeFile(support::scratchPath(u"home.ics"_qs), kSource);
    const QStringList before = occurrencesOf(path);
    {
        CalendarEngine engine(path);
        // The event names neither a zone nor a UID; its times are taken as the PC's local time.
        engine.add(kAppointments, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                  "DTSTART:20240315T180000\r\nDTEND:20240315T200000\r\n"
                                  "SUMMARY:Dinner\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        EXPECT_EQ(engine.close(), 0);
    }
    QStringList after = occurrencesOf(path);
    // 18:00 in Berlin in mid-March is 17:00 UTC. `removeOne` takes out one line only, so an event
    // added twice would leave a line behind and fail the next comparison.
    EXPECT_TRUE(after.removeOne(u"Dinner|20240315T170000Z"_qs));
    // Alarm lines are included here, unlike in the copy: the events that were not touched must
    // keep theirs.
    EXPECT_EQ(after.join(u'\n'), before.join(u'\n'));
    // The backup holds the file as it was before the change, byte for byte, with its LF line ends.
    EXPECT_EQ(support::readFile(support::scratchPath(u"home.QuenloBackup"_qs)), kSource);
    const QString written = QString::fromUtf8(support::readFile(path));
    // The journal entry is neither an appointment nor a to-do, yet it must survive the rewriting.
    // Its lines now end in CR LF, although the source had LF alone.
    EXPECT_TRUE(written.contains(u"BEGIN:VJOURNAL\r\nUID:journal-1\r\n"_qs));
    EXPECT_TRUE(written.contains(u"CATEGORIES:Work"_qs));
    EXPECT_TRUE(written.contains(u"STATUS:NEEDS-ACTION"_qs));
}
