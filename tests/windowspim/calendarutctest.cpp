// Times in UTC with a zone's name beside them, as other programs write them: python3-icalendar
// writes a time of its UTC zone as "DTSTART;TZID=UTC;VALUE=DATE-TIME:20250108T210000Z", others
// put the TZID of the file's own zone or of the system's beside a time in UTC. A weekly series
// in each form, with a cancelled and a moved occurrence, and a to-do, reach the phone at the
// moments that they name, on a PC east of UTC, and what the phone sends back, a further cancelled
// date among it, is read by both standard readers at the same moments.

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

struct Form
{
    const char* name;
    /// What stands between each time property's name and its value.
    const char* parameters;
    /// python3-icalendar 4 reads a time in UTC beside the TZID of a zone other than UTC as that
    /// zone's own time; python3-vobject, as the Z says, in UTC.
    bool icalendarReadsUtc = true;
};

const Form kForms[] = {
    {"plain", ""},
    {"UTC", ";TZID=UTC;VALUE=DATE-TIME"},
    {"Etc", ";TZID=Etc/UTC"},
    {"GMT", ";TZID=GMT"},
    {"Home", ";TZID=Home", false},
    {"Berlin", ";TZID=\"Europe/Berlin\"", false},
};

const char kHomeZone[] = "BEGIN:VTIMEZONE\r\nTZID:Home\r\nBEGIN:STANDARD\r\n"
                         "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\n"
                         "TZNAME:IST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

/// Every Wednesday at 21:00 UTC for five weeks, the second cancelled, the third moved by two
/// hours; and a to-do due on the Friday of the first week.
QString entriesIn(const Form& form)
{
    return uR"(BEGIN:VEVENT
UID:weekly-%1
DTSTAMP:20241201T000000Z
DTSTART%2:20250108T210000Z
DURATION:PT1H
RRULE:FREQ=WEEKLY;UNTIL=20250205T210000Z
EXDATE%2:20250115T210000Z
SEQUENCE:0
SUMMARY:Weekly %1
END:VEVENT
BEGIN:VEVENT
UID:weekly-%1
DTSTAMP:20241201T000000Z
RECURRENCE-ID%2:20250122T210000Z
DTSTART%2:20250122T230000Z
DTEND%2:20250123T000000Z
SUMMARY:Weekly %1
END:VEVENT
BEGIN:VTODO
UID:todo-%1
DTSTAMP:20241201T000000Z
DUE%2:20250110T210000Z
SUMMARY:Due %1
END:VTODO
)"_qs.arg(QString::fromUtf8(form.name), QString::fromUtf8(form.parameters))
        .replace(u"\n"_qs, u"\r\n"_qs);
}

QByteArray calendarOfEveryForm()
{
    QString text = u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another program//EN\r\n"_qs
                   + QString::fromLatin1(kHomeZone);
    for (const Form& form : kForms)
        text += entriesIn(form);
    return (text + u"END:VCALENDAR\r\n"_qs).toUtf8();
}

/// The lines that moments.py prints for the form's entries, as the reader reads them.
QStringList momentsOf(const QStringList& lines, const char* reader, const Form& form)
{
    QStringList found;
    const QString name = QString::fromUtf8(form.name);
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'|');
        if (fields.size() == 3 && fields[0] == QLatin1String(reader)
            && fields[1].endsWith(u' ' + name))
            found << fields[1] + u'|' + fields[2];
    }
    return found;
}

QStringList expectedMoments(const Form& form, const QStringList& weekly, const QString& due)
{
    QStringList lines;
    for (const QString& moment : weekly)
        lines << u"Weekly %1|%2"_qs.arg(QString::fromUtf8(form.name), moment);
    lines << u"Due %1|%2"_qs.arg(QString::fromUtf8(form.name), due);
    lines.sort();
    return lines;
}

/// Both readers find these moments for each form; python3-icalendar only where it reads a time
/// in UTC as one, or `always`.
void expectMoments(const QString& path, const QStringList& weekly, const QString& due,
                   bool always = false)
{
    const QString script =
        QString::fromUtf8(support::readFile(QStringLiteral(WINDOWSPIM_TEST_DATA "/moments.py")));
    const QStringList lines = readWithPython(script, {path}).split(u'\n', Qt::SkipEmptyParts);
    SCOPED_TRACE(support::readFile(path).constData());
    for (const Form& form : kForms) {
        const QStringList expected = expectedMoments(form, weekly, due);
        EXPECT_EQ(momentsOf(lines, "vobject", form), expected) << form.name;
        if (always || form.icalendarReadsUtc) {
            EXPECT_EQ(momentsOf(lines, "icalendar", form), expected) << form.name;
        }
    }
}

/// The record of the form's entry with that summary and, where given, that start.
QByteArray recordOf(const QList<QByteArray>& records, const QByteArray& summary,
                    const QByteArray& start)
{
    for (const QByteArray& record : records) {
        if (record.contains("SUMMARY:" + summary + "\r\n")
            && (start.isEmpty() || record.contains("DTSTART:" + start + "\r\n")))
            return record;
    }
    ADD_FAILURE() << "no record of " << summary.constData() << " starting " << start.constData()
                  << " in\n"
                  << records.join().constData();
    return {};
}

} // namespace

TEST(CalendarInUtc, EachFormReachesThePhoneAtItsMomentsAndComesBackToThem)
{
    const PcZone zone("Australia/Sydney");
    const QString source = writeFile(scratchPath(u"source.ics"_qs), calendarOfEveryForm());
    const QString copy = writeFile(scratchPath(u"copy.ics"_qs), kNewCalendar);
    const QStringList weekly = {u"20250108T210000Z"_qs, u"20250122T230000Z"_qs,
                                u"20250129T210000Z"_qs, u"20250205T210000Z"_qs};
    expectMoments(source, weekly, u"20250110T210000Z"_qs);
    {
        CalendarEngine from(source);
        CalendarEngine to(copy);
        const QList<QByteArray> events = from.read(kAppointments);
        const QList<QByteArray> todos = from.read(kToDos);
        for (const Form& form : kForms) {
            SCOPED_TRACE(form.name);
            // The phone gets the times of the PC's clock, 11 hours ahead in January, and no zone
            // of the record's own, which none of its times are in.
            const QByteArray weeklyName = "Weekly " + QByteArray(form.name);
            const QByteArray master = recordOf(events, weeklyName, "20250109T080000");
            EXPECT_TRUE(master.contains("DTEND:20250109T090000\r\n")) << master.constData();
            EXPECT_TRUE(master.contains("EXDATE:20250116T080000")) << master.constData();
            EXPECT_FALSE(master.contains("TZ:")) << master.constData();
            const QByteArray moved = recordOf(events, weeklyName, "20250123T100000");
            EXPECT_TRUE(moved.contains("DTEND:20250123T110000\r\n")) << moved.constData();
            const QByteArray todo = recordOf(todos, "Due " + QByteArray(form.name), {});
            EXPECT_TRUE(todo.contains("DUE:20250111T080000\r\n")) << todo.constData();

            for (const QByteArray& record : {master, moved, todo})
                to.add(record == todo ? kToDos : kAppointments, record);
            // The phone's user cancels the fourth week.
            QByteArray cancelled = master;
            cancelled.replace("EXDATE:20250116T080000", "EXDATE:20250116T080000;20250130T080000");
            EXPECT_EQ(from.write(kAppointments, kSynchAppReplace, cancelled), 0);
        }
        EXPECT_EQ(to.close(), 0);
        EXPECT_EQ(from.close(), 0);
    }
    expectMoments(copy, weekly, u"20250110T210000Z"_qs, true);
    expectMoments(source, {weekly[0], weekly[1], weekly[3]}, u"20250110T210000Z"_qs);
}
