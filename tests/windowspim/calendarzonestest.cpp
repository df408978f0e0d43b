// Zones that a calendar file defines itself, however their yearly changes are written, in both
// hemispheres and with older rules kept beside the current ones: an event's instant is the one
// that an independent reader finds, on the way to the phone and back.

#include "calendarfixture.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"

#include <QDateTime>
#include <QTimeZone>

using namespace syncmodel;
using windowspimtest::CalendarTest;
using windowspimtest::writeCalendarFile;

namespace {

// The daylight part repeats by FREQ=MONTHLY;INTERVAL=12 and names no month, so March comes from
// its DTSTART alone. In 2024 its second Sunday is March 10, and two cases stand one day to each
// side of it: noon on March 9 is 17:00 UTC, noon on March 11 is 16:00 UTC.
const QString kEasternNew = uR"(BEGIN:VTIMEZONE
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
)"_qs;

// The first two parts end in 2006 by their UNTIL and the last two are in force after that. A
// reader that kept to the older rules would start summer time on April 7, 2024 and end it on
// October 27, and so give noon of both March 15 and November 1 as 17:00 UTC instead of 16:00.
const QString kEasternWithHistory = uR"(BEGIN:VTIMEZONE
TZID:Eastern Standard Time
BEGIN:STANDARD
DTSTART:19671029T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10;UNTIL=20061029T020000
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19870405T020000
RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=4;UNTIL=20060402T020000
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:20071104T020000
RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20070311T020000
RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
END:DAYLIGHT
END:VTIMEZONE
)"_qs;

// Summer time runs from October over the new year to April, so January has the larger offset:
// 14:00 is 03:00 UTC on January 15 at +11, and 04:00 UTC on July 10 at +10.
const QString kSydney = uR"(BEGIN:VTIMEZONE
TZID:AUS Eastern
BEGIN:STANDARD
DTSTART:20080406T030000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU
TZOFFSETFROM:+1100
TZOFFSETTO:+1000
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20081005T020000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=1SU
TZOFFSETFROM:+1000
TZOFFSETTO:+1100
END:DAYLIGHT
END:VTIMEZONE
)"_qs;

/// Changes on the same date every year.
const QString kFixedDates = uR"(BEGIN:VTIMEZONE
TZID:Fixed dates
BEGIN:STANDARD
DTSTART:20000921T000000
RRULE:FREQ=YEARLY
TZOFFSETFROM:+0430
TZOFFSETTO:+0330
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20000321T000000
RRULE:FREQ=YEARLY
TZOFFSETFROM:+0330
TZOFFSETTO:+0430
END:DAYLIGHT
END:VTIMEZONE
)"_qs;

struct ZoneCase
{
    // A reference to one of the zone texts above, which live as long as the program.
    const QString& zone;
    const char16_t* tzid;
    const char16_t* local;
    // Written by hand, so that the Python reader and the engine are both held against a value that
    // neither of them worked out.
    const char16_t* utc;
};

// Each zone has a case in both of its offsets. Those of March and November lie where a wrong rule
// or a wrong month would shift the hour.
const ZoneCase kCases[] = {
    {kEasternNew, u"EST/EDT", u"20240710T140000", u"20240710T180000Z"},
    {kEasternNew, u"EST/EDT", u"20240115T140000", u"20240115T190000Z"},
    {kEasternNew, u"EST/EDT", u"20240309T120000", u"20240309T170000Z"},
    {kEasternNew, u"EST/EDT", u"20240311T120000", u"20240311T160000Z"},
    {kEasternWithHistory, u"Eastern Standard Time", u"20240315T120000", u"20240315T160000Z"},
    {kEasternWithHistory, u"Eastern Standard Time", u"20241101T120000", u"20241101T160000Z"},
    {kEasternWithHistory, u"Eastern Standard Time", u"20241115T120000", u"20241115T170000Z"},
    {kSydney, u"AUS Eastern", u"20240115T140000", u"20240115T030000Z"},
    {kSydney, u"AUS Eastern", u"20240710T140000", u"20240710T040000Z"},
    {kFixedDates, u"Fixed dates", u"20240710T140000", u"20240710T093000Z"},
    {kFixedDates, u"Fixed dates", u"20240115T140000", u"20240115T103000Z"},
};

QString calendarWith(const ZoneCase& zoneCase)
{
    const QString local = QString::fromUtf16(zoneCase.local);
    // The call of arg() binds before the plus, so %1 and %2 are replaced in the event's text and
    // the zone's text is left as it is. Start and end are the same moment.
    return u"BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Someone//Else//EN\n"_qs + zoneCase.zone
           + u"BEGIN:VEVENT\nUID:event\nDTSTAMP:20240101T000000Z\n"
             u"DTSTART;TZID=\"%1\":%2\nDTEND;TZID=\"%1\":%2\nSUMMARY:Call\nEND:VEVENT\n"
             u"END:VCALENDAR\n"_qs.arg(QString::fromUtf16(zoneCase.tzid), local);
}

/// The UTC instant as the PC's local time, by Qt's own zone data.
QString pcLocalOf(const QString& utc)
{
    // The Z is matched as a plain letter here, so the result counts as local time until
    // setTimeZone() declares the same clock reading to be UTC. 20240710T180000Z then becomes
    // 20240710T200000 in Berlin.
    QDateTime asUtc = QDateTime::fromString(utc, u"yyyyMMdd'T'HHmmss'Z'"_qs);
    asUtc.setTimeZone(QTimeZone::utc());
    return asUtc.toTimeZone(QTimeZone("Europe/Berlin")).toString(u"yyyyMMdd'T'HHmmss"_qs);
}

/// Each file's event start in UTC, as python3-icalendar reads it.
QStringList startsByIcalendar(const QStringList& paths)
{
    // One Python run reads all the files and prints a line for each in the order of the paths,
    // which is what lets the caller match lines to cases by index.
    const QString starts = support::readWithPython(uR"(
import sys
from datetime import timezone
from icalendar import Calendar
for path in sys.argv[1:]:
    calendar = Calendar.from_ical(open(path, 'rb').read())
    event = next(iter(calendar.walk('VEVENT')))
    print(event.decoded('DTSTART').astimezone(timezone.utc).strftime('%Y%m%dT%H%M%SZ'))
)"_qs,
                                                   paths);
    return starts.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST_F(CalendarTest, AZoneOfTheFileGivesTheInstantThatAnotherReaderFinds)
{
    QStringList paths;
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        paths << writeCalendarFile(u"zone%1.ics"_qs.arg(i), calendarWith(kCases[i]));
    const QStringList independent = startsByIcalendar(paths);
    // The loop below indexes this list, so a missing line has to end the test here.
    ASSERT_EQ(independent.size(), qsizetype(std::size(kCases)));

    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const ZoneCase& zoneCase = kCases[i];
        const QString label =
            QString::fromUtf16(zoneCase.tzid) + u' ' + QString::fromUtf16(zoneCase.local);
        // Checks the table itself: if the independent reader disagrees with the UTC value written
        // there, the comparisons below would prove nothing.
        EXPECT_EQ(independent.at(qsizetype(i)).toStdString(),
                  QString::fromUtf16(zoneCase.utc).toStdString())
            << label.toStdString();

        const auto calendar = calendarOf(calendarWith(zoneCase));
        const CEntry* stored = calendar->Collection(kAppointments).GetAt(0);
        ASSERT_TRUE(stored);
        // The phone's copy carries the start in the PC's local time without the file's zone, so it
        // is compared with the Berlin time of the same instant.
        const auto phone = calendar->EventToVCal(stored, kAppointments);
        ASSERT_TRUE(phone);
        const CvProperty* start = FirstProperty(phone.get(), u"DTSTART"_qs);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->GetValue().toStdString(),
                  pcLocalOf(QString::fromUtf16(zoneCase.utc)).toStdString())
            << label.toStdString();

        // Unchanged on the phone, the start comes back to its own zone's time.
        const auto back = calendar->EventToICal(phone.get(), stored, kAppointments);
        ASSERT_TRUE(back);
        const CvProperty* backStart = FirstProperty(back.get(), u"DTSTART"_qs);
        ASSERT_TRUE(backStart);
        EXPECT_EQ(backStart->GetValue().toStdString(),
                  QString::fromUtf16(zoneCase.local).toStdString())
            << label.toStdString();
        // The time alone could be right under another zone's name, so the name has to come back as
        // well.
        EXPECT_EQ(CleanTzid(ParameterValue(backStart->GetParameters(), u"TZID"_qs)),
                  QString::fromUtf16(zoneCase.tzid));
    }
}
