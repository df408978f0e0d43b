// A phone's reminders and calls, along each path from the phone through a PC calendar to a new
// phone of the same kind, one synchronised by SyncML and one without: the calendar holds each as
// an appointment that lasts no time, a reminder ringing at its start and a call with its number,
// and the new phone gets it back of its kind at its time; a run with nothing changed writes
// neither side.

#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

namespace {

/// Three reminders of the phone's user, dated after today so that they lie in the calendar
/// window: one that rings, one that rings every day for a week, one whose alarm is off; and two
/// calls, one that rings a quarter of an hour before.
QByteArray phoneEntries()
{
    const QDate today = QDate::currentDate();
    const auto day = [&](int days) {
        return today.addDays(days).toString(u"yyyyMMdd"_qs).toLatin1();
    };
    const auto reminder = [](const QByteArray& summary, const QByteArray& at, bool rings,
                             const QByteArray& rule) {
        return "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:REMINDER\r\nSUMMARY:" + summary
               + "\r\nDTSTART:" + at + "\r\nDTEND:" + at + "\r\n"
               + (rings ? "AALARM:" + at + ";;;\r\n" : QByteArray())
               + (rule.isEmpty() ? QByteArray() : "RRULE:" + rule + "\r\n") + "END:VEVENT\r\n";
    };
    const auto call = [](const QByteArray& summary, const QByteArray& number, const QByteArray& at,
                         const QByteArray& alarm) {
        return "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:CALL\r\nSUMMARY:" + summary
               + "\r\nDESCRIPTION:" + number + "\r\nDTSTART:" + at + "\r\nDTEND:" + at + "\r\n"
               + (alarm.isEmpty() ? QByteArray() : "AALARM:" + alarm + ";;;\r\n")
               + "END:VEVENT\r\n";
    };
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
           + call("Ring the garage", "+44 20 7946 0018", day(4) + "T110000Z", day(4) + "T104500Z")
           + call("Ring Grandma", "0049 30 1234567", day(6) + "T180000Z", {})
           + reminder("Call the dentist", day(3) + "T143000Z", true, {})
           + reminder("Water the plants", day(5) + "T170000Z", true, "D1 " + day(12) + "T170000Z")
           + reminder("Renew the passport", day(8) + "T090000Z", false, {}) + "END:VCALENDAR\r\n";
}

/// Each entry of the phone's export, as python3-vobject reads it: its summary, its mark, the
/// time of day of its start in UTC, when it rings and its description, once for each kind of
/// entry.
constexpr auto kPhoneEntries = R"(
import sys, vobject, datetime
def moment(text):
    return datetime.datetime.strptime(text, '%Y%m%dT%H%M%SZ').replace(tzinfo=datetime.timezone.utc)
seen = set()
for calendar in vobject.readComponents(open(sys.argv[1], 'rb').read().decode('utf-8')):
    for event in calendar.vevent_list:
        start = event.dtstart.value
        end = event.dtend.value if 'dtend' in event.contents else start
        alarms = [moment(alarm.value.split(';')[0])
                  for name in ('aalarm', 'dalarm') for alarm in event.contents.get(name, [])]
        leads = sorted(int((start - alarm).total_seconds() // 60) for alarm in alarms)
        rings = 'silent' if not leads else 'rings at its start' if leads == [0] else \
                'rings %s minutes before' % leads
        described = ', ' + event.description.value if 'description' in event.contents else ''
        seen.add('%s: %s at %s, %s, %s%s' % (event.summary.value,
                 event.contents['x-veloagendaentrytype'][0].value, start.strftime('%H:%M'),
                 'no length' if end == start else 'a length', rings, described))
print('\n'.join(sorted(seen)))
)";

/// Each event of the PC calendar's file, as python3-icalendar reads it: its summary, the time
/// of day of its start in UTC, its length, the lead of its alarm and its description, once for
/// each kind.
constexpr auto kCalendarEvents = R"(
import sys, icalendar, datetime
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
seen = set()
for event in calendar.walk('VEVENT'):
    start = event['DTSTART'].dt.astimezone(datetime.timezone.utc)
    end = event['DTEND'].dt.astimezone(datetime.timezone.utc) if 'DTEND' in event else start
    leads = []
    for alarm in event.walk('VALARM'):
        trigger = alarm['TRIGGER'].dt
        if isinstance(trigger, datetime.datetime):
            trigger = trigger.astimezone(datetime.timezone.utc) - start
        leads.append(int(trigger.total_seconds() // 60))
    rings = 'silent' if not leads else 'rings at its start' if leads == [0] else \
            'rings %s minutes before' % sorted(-lead for lead in leads)
    described = ', ' + str(event['DESCRIPTION']) if 'DESCRIPTION' in event else ''
    seen.add('%s at %s, %d minutes, %s%s' % (event['SUMMARY'], start.strftime('%H:%M'),
             (end - start).total_seconds() // 60, rings, described))
print('\n'.join(sorted(seen)))
)";

QStringList readWith(const char* script, const QString& file)
{
    const support::Finished read = support::runPython(QString::fromUtf8(script), {file});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
}

/// A phone kind, and the numbers of the two calls as it writes them: a phone synchronised without
/// SyncML keeps of a number what it dials.
struct TripPhone
{
    const char16_t* model;
    const char16_t* garage;
    const char16_t* grandma;
};
constexpr TripPhone kPhones[] = {
    {u"KV-500", u"+44 20 7946 0018", u"0049 30 1234567"},
    {u"KV-40", u"+442079460018", u"0049301234567"},
};

/// What each store's file holds after each run, with the phone that started it.
void expectTravelled(const TripPhone& phone, const QString& output)
{
    for (const char* result : {"result1.txt", "result2.txt", "result3.txt"}) {
        const QByteArray text =
            support::readFile(QDir(output).filePath(QString::fromLatin1(result)));
        EXPECT_TRUE(text.contains("\nresult: 0x00000000\n")) << result << text.constData();
    }
    EXPECT_EQ(readWith(kCalendarEvents, QDir(output).filePath(u"middle.ics"_qs)),
              (QStringList{u"Call the dentist at 14:30, 0 minutes, rings at its start"_qs,
                           u"Renew the passport at 09:00, 0 minutes, silent"_qs,
                           u"Ring Grandma at 18:00, 0 minutes, silent, 0049 30 1234567"_qs,
                           u"Ring the garage at 11:00, 0 minutes, rings [15] minutes before, "
                           u"+44 20 7946 0018"_qs,
                           u"Water the plants at 17:00, 0 minutes, rings at its start"_qs}));
    const QString grandma = QString::fromUtf16(phone.grandma);
    const QString garage = QString::fromUtf16(phone.garage);
    EXPECT_EQ(
        readWith(kPhoneEntries, QDir(output).filePath(u"last.vcs"_qs)),
        (QStringList{u"Call the dentist: REMINDER at 14:30, no length, rings at its start"_qs,
                     u"Renew the passport: REMINDER at 09:00, no length, silent"_qs,
                     u"Ring Grandma: CALL at 18:00, no length, silent, "_qs + grandma,
                     u"Ring the garage: CALL at 11:00, no length, rings [15] minutes before, "_qs
                         + garage,
                     u"Water the plants: REMINDER at 17:00, no length, rings at its start"_qs}));
}

TEST(PhoneRemindersAndCalls, ReachEachPcCalendarAsAppointmentsOfNoLengthAndComeBackOfTheirKind)
{
    const QString input =
        support::writeFile(support::scratchPath(u"reminders.vcs"_qs), phoneEntries());
    for (const TripPhone& phone : kPhones) {
        const QString model = QString::fromUtf16(phone.model);
        SCOPED_TRACE(model.toStdString());
        for (const char* store : {"wincalendar", "outlook", "notes", "organizer"}) {
            SCOPED_TRACE(store);
            const QString path = u"phone-%1-phone"_qs.arg(QString::fromLatin1(store));
            const QString output = support::scratchPath(model + u'-' + path);
            QDir(output).removeRecursively();
            const support::Finished travelled =
                support::run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                             {u"--phone="_qs + model, path, input, output});
            ASSERT_EQ(travelled.exitCode, 0)
                << travelled.output.constData() << travelled.errors.constData();
            expectTravelled(phone, output);
        }
    }
}

} // namespace
