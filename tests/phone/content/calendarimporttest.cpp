// "vphone import" of iCalendar files: each is taken whole, as the phone can hold it, with every
// moment as python3-icalendar reads it; or refused with the reason, and nothing added.

#include "phone/api/calendar.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

#include <gtest/gtest.h>

namespace {

/// Zones of the file's own, north and south of the equator, and of the system; a series with two
/// EXDATE lines, an alarm and a changed occurrence; an all-day series, a floating time, a to-do
/// and a journal.
const QByteArray kCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Kavrel tests//EN
BEGIN:VTIMEZONE
TZID:EST/EDT
BEGIN:STANDARD
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VTIMEZONE
TZID:Sydney own
BEGIN:STANDARD
DTSTART:19700405T030000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU
TZOFFSETFROM:+1100
TZOFFSETTO:+1000
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19701004T020000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=1SU
TZOFFSETFROM:+1000
TZOFFSETTO:+1100
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:review@example.org
DTSTART;TZID=EST/EDT:20260610T140000
DTEND;TZID=EST/EDT:20260610T150000
SUMMARY:Weekly review
DESCRIPTION:Line one\nLine two\, with a comma\; and a semicolon in C:\\reports\\\, a\\\;b
RRULE:FREQ=WEEKLY;COUNT=6
EXDATE;TZID=EST/EDT:20260617T140000
EXDATE:20260708T180000Z
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT15M
DESCRIPTION:Reminder
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:review@example.org
RECURRENCE-ID;TZID=EST/EDT:20260624T140000
DTSTART;TZID=EST/EDT:20260624T160000
DTEND;TZID=EST/EDT:20260624T170000
SUMMARY:Weekly review moved
END:VEVENT
BEGIN:VEVENT
UID:standup@example.org
DTSTART;TZID=EST/EDT:20260601T090000
DTEND;TZID=EST/EDT:20260601T091500
SUMMARY:Standup
RRULE:FREQ=DAILY;UNTIL=20260605T130000Z
END:VEVENT
BEGIN:VEVENT
UID:summer@example.org
DTSTART;TZID=Sydney own:20260115T100000
DTEND;TZID=Sydney own:20260115T113000
SUMMARY:Sydney summer
END:VEVENT
BEGIN:VEVENT
UID:winter@example.org
DTSTART;TZID=Australia/Sydney:20260715T100000
DTEND;TZID=Australia/Sydney:20260715T110000
SUMMARY:Sydney winter
END:VEVENT
BEGIN:VEVENT
UID:berlin@example.org
DTSTART;TZID=Europe/Berlin:20260301T090000
DTEND;TZID=Europe/Berlin:20260301T100000
SUMMARY:Berlin
LOCATION:Alexanderplatz
BEGIN:VALARM
ACTION:AUDIO
TRIGGER;VALUE=DATE-TIME:20260301T070000Z
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:named-utc@example.org
DTSTART;TZID=UTC;VALUE=DATE-TIME:20260506T210000Z
DTEND;TZID=UTC;VALUE=DATE-TIME:20260506T220000Z
RRULE:FREQ=WEEKLY;COUNT=3
EXDATE;TZID=UTC:20260513T210000Z
SUMMARY:UTC with its name
END:VEVENT
BEGIN:VEVENT
UID:floating@example.org
DTSTART:20260420T090000
DTEND:20260420T100000
SUMMARY:Floating
END:VEVENT
BEGIN:VEVENT
UID:trip@example.org
DTSTART;VALUE=DATE:20260801
DTEND;VALUE=DATE:20260803
SUMMARY:Trip
RRULE:FREQ=DAILY;INTERVAL=7;UNTIL=20260905
EXDATE;VALUE=DATE:20260815
END:VEVENT
BEGIN:VTODO
UID:bills@example.org
DUE:20260705T120000Z
SUMMARY:Pay bills
END:VTODO
BEGIN:VJOURNAL
UID:diary@example.org
DTSTART:20260701T080000Z
SUMMARY:Diary
DESCRIPTION:Today I wrote\ntwo lines
END:VJOURNAL
END:VCALENDAR
)";

/// Each event and to-do as the phone's dump shows it, from python3-icalendar's reading: moments
/// in UTC, an all-day entry's days as local dates with the day after its last as its end, as the
/// phone keeps it; the exceptions of
/// a series both its EXDATEs and the occurrences that a changed one stands for. The phone keeps
/// an all-day entry's exceptions as the moments at which those days begin, and a weekly series'
/// days as those of its own clock.
constexpr char16_t kExpected[] = uR"(
import datetime, json, sys
import icalendar
import vobject
from dateutil import rrule

def moment(value):
    if isinstance(value, datetime.datetime):
        return value.astimezone(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')
    return value.strftime('%Y-%m-%dT00:00:00')

def local_midnight(day):
    return datetime.datetime.combine(day, datetime.time()).astimezone()

def in_utc(value):
    return value.astimezone(datetime.timezone.utc)

calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
# The texts as python3-vobject reads them: python3-icalendar undoes a backslash's escape twice.
texts = {}
for component in vobject.readOne(open(sys.argv[1], encoding='utf-8').read()).getChildren():
    for name in ('description', 'location'):
        if component.name in ('VEVENT', 'VTODO') and hasattr(component, name):
            texts[(component.summary.value, name)] = getattr(component, name).value
items = [c for c in calendar.walk() if c.name in ('VEVENT', 'VTODO')]
changed = {}
for item in items:
    if 'RECURRENCE-ID' in item:
        changed.setdefault(str(item['UID']), []).append(item.decoded('RECURRENCE-ID'))
rows = []
for item in items:
    start = item.decoded('DTSTART') if 'DTSTART' in item else item.decoded('DUE')
    end = item.decoded('DTEND') if 'DTEND' in item else item.decoded('DUE', start)
    all_day = not isinstance(start, datetime.datetime)
    row = {'subject': str(item['SUMMARY']), 'start': moment(start), 'end': moment(end)}
    alarm = item.walk('VALARM')[0].get('TRIGGER') if item.walk('VALARM') else None
    row['alarm'] = None if alarm is None else moment(
        alarm.dt if isinstance(alarm.dt, datetime.datetime) else start + alarm.dt)
    if alarm is not None:
        row['alarmRings'] = item.walk('VALARM')[0].get('ACTION') != 'DISPLAY'
    exceptions = []
    for line in item.get('EXDATE', []) if isinstance(item.get('EXDATE'), list) else \
            [item['EXDATE']] if 'EXDATE' in item else []:
        exceptions += [moment(local_midnight(d.dt) if all_day else d.dt) for d in line.dts]
    if 'RRULE' in item and not all_day:
        exceptions += [moment(d) for d in changed.get(str(item['UID']), [])]
        series = list(rrule.rrulestr(item['RRULE'].to_ical().decode(),
                                     dtstart=in_utc(start)))
        row['repeatsUntil'] = series[-1].strftime('%Y-%m-%dT%H:%M:%SZ')
        if item['RRULE']['FREQ'] == ['WEEKLY']:
            row['weekdays'] = sum({1 << when.astimezone().weekday() for when in series[:7]})
    row['exceptions'] = sorted(exceptions)
    for name in ('description', 'location'):
        if name.upper() in item:
            row[name] = texts[(str(item['SUMMARY']), name)]
    rows.append(row)
print(json.dumps(sorted(rows, key=lambda row: row['subject'])))
)";

/// The same fields of the phone's dump.
QJsonArray phoneRows(const QJsonArray& calendar)
{
    QJsonArray rows;
    for (const QJsonValue value : calendar) {
        const QJsonObject entry = value.toObject();
        // The keys are those of the rows that the Python script prints, so both sides can be
        // compared as they are. A field that is added here has to be added there too.
        QJsonObject row{{u"subject"_qs, entry[u"subject"_qs]},
                        {u"start"_qs, entry[u"start"_qs]},
                        {u"end"_qs, entry[u"end"_qs]},
                        {u"alarm"_qs, entry[u"alarm"_qs]}};
        QJsonArray exceptions = entry[u"exceptions"_qs].toArray();
        // The script sorts its exceptions as well. All moments of one entry have the same format,
        // so their order as text is their order in time.
        QStringList sorted;
        for (const QJsonValue exception : exceptions)
            sorted << exception.toString();
        sorted.sort();
        row[u"exceptions"_qs] = QJsonArray::fromStringList(sorted);
        // A display alarm shows without a tone, as vCalendar's DALARM does.
        if (!entry[u"alarm"_qs].isNull())
            row[u"alarmRings"_qs] = entry[u"alarmState"_qs].toInt() == phone::kAlarmWithTone;
        // The script gives the end of a series only for timed entries, and the Z at the end of the
        // start tells those from all-day ones. The end is the last occurrence and not the count:
        // the series named "UTC with its name" has COUNT=3 from 6 May at 21:00 UTC and gives
        // 2026-05-20T21:00:00Z, although one occurrence in between is left out.
        const QJsonObject recurrence = entry[u"recurrence"_qs].toObject();
        if (recurrence[u"type"_qs].toInt() != 0 && entry[u"start"_qs].toString().endsWith(u'Z'))
            row[u"repeatsUntil"_qs] = recurrence[u"end"_qs];
        // One bit for each day, with Monday as 1, counted on the phone's own clock. Wednesday 6
        // May at 21:00 UTC gives 4 on a phone in UTC, but 8 in Sydney, where it is already
        // Thursday.
        if (recurrence[u"type"_qs].toInt() == phone::kRepeatWeekly)
            row[u"weekdays"_qs] = recurrence[u"weekdays"_qs];
        // Set only where there is a text, as in the script; a null on one side alone would make
        // the rows differ.
        for (const QString& field : {u"description"_qs, u"location"_qs}) {
            if (!entry[field].isNull())
                row[field] = entry[field];
        }
        rows.append(row);
    }
    return rows;
}

// Puts the phone's rows in the order in which the script prints its own. The sort is not stable,
// and the script looks up descriptions and locations by subject, so each entry of the test
// calendar needs a subject that no other has.
QJsonArray sortedBySubject(QJsonArray rows)
{
    QList<QJsonObject> list;
    for (const QJsonValue row : rows)
        list << row.toObject();
    std::ranges::sort(list, {},
                      [](const QJsonObject& row) { return row[u"subject"_qs].toString(); });
    QJsonArray sorted;
    for (const QJsonObject& row : list)
        sorted.append(row);
    return sorted;
}

// Comparing texts lets a failed check show the differing lines. The keys of a QJsonObject are kept
// sorted, so the order in which a row was filled does not matter.
std::string jsonText(const QJsonArray& rows)
{
    return QJsonDocument(rows).toJson().toStdString();
}

// The parameter is the name of the time zone in which the phone and the script run.
class CalendarImport : public ::testing::TestWithParam<const char*>
{
};

/// The phone's own local time, which a floating time is in, both south of the equator and at UTC,
/// and where a series' days in UTC are the day before the phone's.
TEST_P(CalendarImport, EveryMomentIsTheOneThatTheFileNames)
{
    // Declared before the phone, so that the zone is in force when the phone starts and until the
    // script has read the file. Both take a floating time as local: 09:00 on 20 April is 03:30 UTC
    // in Asia/Kolkata and 23:00 UTC of the day before in Australia/Sydney.
    const support::PcZone zone(GetParam());
    const support::VirtualPhone device;
    const QString path = support::writeFile(u"calendar.vcs"_qs, kCalendar);
    device.importFiles({path});

    // The script gets the same file as its first argument and prints its rows as one JSON array,
    // already sorted by subject.
    const QString expected = support::readWithPython(QString::fromUtf16(kExpected), {path});
    EXPECT_EQ(jsonText(sortedBySubject(phoneRows(device.dump(u"calendar"_qs)))),
              jsonText(QJsonDocument::fromJson(expected.toUtf8()).array()));

    // The journal entry has no place in the calendar and becomes a note: its summary is the first
    // line, and the description follows with its line break restored.
    const QJsonArray notes = device.dump(u"notes"_qs);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0][u"text"_qs], u"Diary\nToday I wrote\ntwo lines"_qs);
}

// The zones cover no offset at all, one behind UTC, one ahead with an odd half hour, and one ahead
// whose summer time falls into the northern winter.
INSTANTIATE_TEST_SUITE_P(PhoneZones, CalendarImport,
                         ::testing::Values("UTC", "America/Sao_Paulo", "Asia/Kolkata",
                                           "Australia/Sydney"));

/// A weekly series in New York on Thursdays at 14:00 from 4 March 2027: its summer time begins on
/// 14 March, two weeks before Paris's, and Sydney's ends on 4 April. It leaves out the occurrences
/// of 18 March and 8 April at their times in New York, and moves that of 25 March.
const QByteArray kWeeklyInNewYork = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Kavrel tests//EN
BEGIN:VEVENT
UID:weekly@example.org
SUMMARY:Weekly
DTSTART;TZID=America/New_York:20270304T140000
DTEND;TZID=America/New_York:20270304T150000
RRULE:FREQ=WEEKLY;COUNT=6
EXDATE;TZID=America/New_York:20270318T140000,20270408T140000
END:VEVENT
BEGIN:VEVENT
UID:weekly@example.org
RECURRENCE-ID;TZID=America/New_York:20270325T140000
SUMMARY:Weekly moved
DTSTART;TZID=America/New_York:20270325T170000
DTEND;TZID=America/New_York:20270325T180000
END:VEVENT
END:VCALENDAR
)";

/// The phone repeats a series at its start's time of day on its own clock, so an exception is kept
/// at the phone's occurrence of that day, which the series' own summer time puts up to two hours
/// away from the file's moment: kept as the file's, it would leave out no occurrence.
TEST(CalendarImportZonedSeries, AnExceptionLeavesOutThePhonesOccurrenceOfItsDay)
{
    // Each list has three moments: the two EXDATE values and the occurrence of 25 March, which
    // RECURRENCE-ID names. That one moved to another time, so the series must leave it out or the
    // phone would show it twice.
    const struct
    {
        const char* zone;
        QStringList exceptions;
    } cases[] = {
        // On the PC's clock 19:00 UTC all month; in New York 18:00 UTC from the 14th.
        {"UTC",
         {u"2027-03-18T19:00:00Z"_qs, u"2027-03-25T19:00:00Z"_qs, u"2027-04-08T19:00:00Z"_qs}},
        // 06:00 on Friday in Sydney: 19:00 UTC, then 20:00 UTC once its summer time ends, two
        // hours after New York's 18:00 UTC.
        {"Australia/Sydney",
         {u"2027-03-18T19:00:00Z"_qs, u"2027-03-25T19:00:00Z"_qs, u"2027-04-08T20:00:00Z"_qs}},
        // Paris's summer time begins on 28 March, so there the phone and New York agree again.
        {"Europe/Paris",
         {u"2027-03-18T19:00:00Z"_qs, u"2027-03-25T19:00:00Z"_qs, u"2027-04-08T18:00:00Z"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Set anew in each round, before that round's phone starts, since the expected moments
        // depend on the phone's clock.
        const support::PcZone zone(c.zone);
        const support::VirtualPhone device;
        device.importData(u"ics"_qs, kWeeklyInNewYork);
        QStringList exceptions;
        // The moved occurrence is an entry of its own without exceptions, so going through all
        // entries gathers just those of the series.
        for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
            for (const QJsonValue exception : entry[u"exceptions"_qs].toArray())
                exceptions << exception.toString();
        }
        exceptions.sort();
        // Joined into one text, so that a failure shows all the moments of a zone side by side.
        EXPECT_EQ(exceptions.join(u' ').toStdString(), c.exceptions.join(u' ').toStdString());
    }
}

// A day left out of a timed series names no moment of the series' zone: the occurrence of the day
// before, an hour away from its midnight, stays.
TEST(CalendarImportZonedSeries, ADayLeftOutLeavesOutNoOccurrenceOfTheDayBefore)
{
    // The series runs at 23:00 UTC from 1 to 5 March, and the day left out, 3 March, begins one
    // hour after the occurrence of 2 March. Matching an exception to the nearest occurrence, as a
    // shifted summer time needs, would here drop a day that the file keeps.
    const support::PcZone zone("UTC");
    const support::VirtualPhone device;
    device.importData(u"ics"_qs, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:late@example.org\r\nSUMMARY:Late\r\n"
                                 "DTSTART:20270301T230000Z\r\nDTEND:20270301T233000Z\r\n"
                                 "RRULE:FREQ=DAILY;COUNT=5\r\nEXDATE;VALUE=DATE:20270303\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const QJsonArray exceptions = device.dump(u"calendar"_qs)[0][u"exceptions"_qs].toArray();
    // The exception itself is still kept; it just must not be the moment of an occurrence on
    // another day.
    ASSERT_EQ(exceptions.size(), 1);
    EXPECT_NE(exceptions[0].toString(), u"2027-03-02T23:00:00Z"_qs);
}

// Each case adds one thing that the phone cannot hold: an unknown zone, a rule it has no form for,
// extra dates, a foreign component, an event without a start, an empty journal entry or an
// impossible offset. "Last weekday" shows why a rule can fail: it falls on Friday 30 January,
// Friday 27 February and Tuesday 31 March 2026, which no single weekday and week describes.
TEST(CalendarImportRefusal, ACalendarWithWhatThePhoneCannotKeepAddsNothingAndSaysWhy)
{
    const struct
    {
        // Whole components, placed between the good event and the end of the calendar. The case of
        // the odd offset brings its zone along with the event that uses it.
        const char* component;
        // A part of the message, searched for with contains, so most cases can leave out the
        // event's name in front of it.
        const char* reason;
    } cases[] = {
        {"BEGIN:VEVENT\nUID:a\nDTSTART;TZID=Mars/Olympus:20260101T100000\nSUMMARY:Mars\n"
         "END:VEVENT\n",
         "the event \"Mars\" is in the zone \"Mars/Olympus\", which neither the file nor the "
         "system defines"},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260101T100000Z\nSUMMARY:Hourly\n"
         "RRULE:FREQ=HOURLY;COUNT=3\nEND:VEVENT\n",
         "the event \"Hourly\" repeats by the rule \"FREQ=HOURLY;COUNT=3\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260101T100000Z\nSUMMARY:Twice\n"
         "RRULE:FREQ=MONTHLY;BYMONTHDAY=1,15\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYMONTHDAY=1,15\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260130T100000Z\nSUMMARY:Last weekday\n"
         "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260105T100000Z\nSUMMARY:Weekly first\n"
         "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;BYSETPOS=1\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=WEEKLY;BYDAY=MO,TH;BYSETPOS=1\""},
        // A phone keeps one week of the month, no fifth week, and no week counted from the end
        // but the last.
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260105T100000Z\nSUMMARY:Mondays\n"
         "RRULE:FREQ=MONTHLY;BYDAY=MO\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=MO\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260105T100000Z\nSUMMARY:Two weeks\n"
         "RRULE:FREQ=MONTHLY;BYDAY=1MO,3TU\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=1MO,3TU\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260105T100000Z\nSUMMARY:Every Tuesday too\n"
         "RRULE:FREQ=MONTHLY;BYDAY=1MO,TU\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=1MO,TU\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260129T100000Z\nSUMMARY:Fifth\n"
         "RRULE:FREQ=MONTHLY;BYDAY=5TH;COUNT=4\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=5TH;COUNT=4\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260129T100000Z\nSUMMARY:Fifth placed\n"
         "RRULE:FREQ=MONTHLY;BYDAY=TH;BYSETPOS=5\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=TH;BYSETPOS=5\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260119T100000Z\nSUMMARY:Second last\n"
         "RRULE:FREQ=MONTHLY;BYDAY=-2MO\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=-2MO\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260112T100000Z\nSUMMARY:Third last\n"
         "RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-3;COUNT=4\nEND:VEVENT\n",
         "repeats by the rule \"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-3;COUNT=4\""},
        {"BEGIN:VEVENT\nUID:a\nDTSTART:20260101T100000Z\nSUMMARY:Extra\nRRULE:FREQ=DAILY\n"
         "RDATE:20260301T100000Z\nEND:VEVENT\n",
         "repeats on extra dates or by an exclusion rule (RDATE)"},
        {"BEGIN:VFREEBUSY\nUID:a\nDTSTART:20260101T100000Z\nEND:VFREEBUSY\n",
         "it holds a VFREEBUSY, which a phone does not keep"},
        {"BEGIN:VEVENT\nUID:a\nSUMMARY:No start\nEND:VEVENT\n",
         "the event \"No start\" has no start that can be read"},
        {"BEGIN:VJOURNAL\nUID:a\nEND:VJOURNAL\n", "a journal entry without any text"},
        // An offset of 99 hours and 99 minutes would move the calendar's times by days.
        {"BEGIN:VTIMEZONE\nTZID:Odd\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
         "TZOFFSETFROM:+0100\nTZOFFSETTO:+9999\nEND:STANDARD\nEND:VTIMEZONE\n"
         "BEGIN:VEVENT\nUID:a\nDTSTART;TZID=Odd:20260101T100000\nSUMMARY:Odd\nEND:VEVENT\n",
         "the zone \"Odd\" has the offset +9999, which no clock has"},
    };
    // One phone serves all cases, so the empty calendar at the end proves that none of them added
    // anything.
    const support::VirtualPhone device;
    // Stands before the refused component in every file. An import that stored entries while it
    // was still reading would leave this one behind.
    const QByteArray good = "BEGIN:VEVENT\nUID:good\nDTSTART:20260101T100000Z\nSUMMARY:Good\n"
                            "END:VEVENT\n";
    for (const auto& [component, reason] : cases) {
        const QString path =
            support::writeFile(u"refused.vcs"_qs, "BEGIN:VCALENDAR\nVERSION:2.0\n" + good
                                                      + component + "END:VCALENDAR\n");
        // Run as a command of its own, because the test needs both the exit code and the text of
        // the error.
        const support::Finished result =
            support::run(u"vphone"_qs, {u"import"_qs, device.serial(), path});
        EXPECT_EQ(result.exitCode, 1) << component;
        EXPECT_TRUE(result.errors.contains(reason)) << result.errors.constData();
        EXPECT_TRUE(result.errors.contains("nothing was added")) << result.errors.constData();
    }
    // The event is complete, but the calendar's end line is not there. A file that was cut off
    // must be refused as well, since nothing tells what else it held.
    const QString cut = support::writeFile(u"cut.vcs"_qs, "BEGIN:VCALENDAR\nVERSION:2.0\n" + good);
    EXPECT_EQ(support::run(u"vphone"_qs, {u"import"_qs, device.serial(), cut}).exitCode, 1);
    EXPECT_TRUE(device.dump(u"calendar"_qs).isEmpty());
}

/// The phone's repetition of the file's one event.
QJsonObject importedRecurrence(const QByteArray& rule)
{
    // A new phone for each rule keeps the calendar to this one event. Anything but exactly one
    // entry gives an empty object, which callers have to check for, because two failed imports
    // would compare as equal. The start, 26 January 2026, is the last Monday of its month.
    const support::VirtualPhone device;
    device.importFiles({support::writeFile(u"positioned.vcs"_qs,
                                           "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:a\n"
                                           "DTSTART:20260126T110000Z\nSUMMARY:Positioned\nRRULE:"
                                               + rule + "\nEND:VEVENT\nEND:VCALENDAR\n")});
    const QJsonArray calendar = device.dump(u"calendar"_qs);
    return calendar.size() == 1 ? calendar[0][u"recurrence"_qs].toObject() : QJsonObject();
}

// With a single weekday the month has one candidate in each week, so the place in that set is the
// number of the week. The Mondays of January 2026 are 5, 12, 19 and 26: place -1 is the 26th, just
// as -1MO says. With several weekdays this no longer holds, and such rules are refused.
TEST(CalendarImportPositions, APlaceAmongTheWeekdaysOfOneDayIsThatDaysWeek)
{
    const struct
    {
        const char* withPosition;
        const char* withWeek;
    } cases[] = {
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1;COUNT=3", "FREQ=MONTHLY;BYDAY=-1MO;COUNT=3"},
        {"FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2;UNTIL=20261231T000000Z",
         "FREQ=MONTHLY;BYDAY=2TU;UNTIL=20261231T000000Z"},
        {"FREQ=YEARLY;BYMONTH=1;BYDAY=MO;BYSETPOS=-1", "FREQ=YEARLY;BYMONTH=1;BYDAY=-1MO"},
    };
    for (const auto& [withPosition, withWeek] : cases) {
        const QJsonObject kept = importedRecurrence(withPosition);
        // Without this check two rules that both failed to import would pass the comparison below.
        EXPECT_FALSE(kept.isEmpty()) << withPosition;
        EXPECT_EQ(kept, importedRecurrence(withWeek)) << withPosition;
    }
    const QJsonObject lastMonday = importedRecurrence(cases[0].withPosition);
    // The number 5 means the last week even where a month has only four: the three occurrences of
    // this rule are 26 January, 23 February and 30 March 2026.
    EXPECT_EQ(lastMonday[u"weekOfMonth"_qs], 5) << "the last week";
    EXPECT_EQ(lastMonday[u"weekdays"_qs], 1) << "Mondays";
}

TEST(CalendarImportPositions, WeekdaysOfOneWeekOfTheMonthAreKeptWithTheirCount)
{
    // The first Monday and the first Tuesday: 5, 6 January, 2, 3 February, 2, 3 March.
    const support::PcZone zone("Europe/Berlin");
    // The same series in three spellings: an iCalendar rule in a file of version 2.0, the same
    // rule in a file of version 1.0, and vCalendar's own form, where MP1 is every month by
    // position, 1+ the first week and #6 the count.
    const struct
    {
        const char* version;
        const char* rule;
    } forms[] = {{"2.0", "FREQ=MONTHLY;BYDAY=1MO,1TU;COUNT=6"},
                 {"1.0", "FREQ=MONTHLY;BYDAY=1MO,1TU;COUNT=6"},
                 {"1.0", "MP1 1+ MO TU #6"}};
    for (const auto& [version, rule] : forms) {
        // A new phone in each round, so that the calendar and the export hold only the entry of
        // this spelling.
        const support::VirtualPhone device;
        device.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:" + QByteArray(version)
                                         + "\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:"
                                           "20260105T090000Z\r\nSUMMARY:First days\r\nRRULE:"
                                         + rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        const QJsonArray calendar = device.dump(u"calendar"_qs);
        ASSERT_EQ(calendar.size(), 1) << rule;
        const QJsonObject recurrence = calendar[0][u"recurrence"_qs].toObject();
        EXPECT_EQ(recurrence[u"weekOfMonth"_qs], 1) << rule;
        // Monday is 1 and Tuesday 2, which together make 3.
        EXPECT_EQ(recurrence[u"weekdays"_qs], 3) << rule;
        // The count is of occurrences and not of months. Two in each month use up six by 3 March;
        // counting months would run the series on into June.
        EXPECT_EQ(recurrence[u"end"_qs], u"2026-03-03T09:00:00Z"_qs) << rule;
        // The export writes vCalendar's form with the last occurrence in place of the count,
        // whichever spelling came in.
        const QByteArray exported = device.run(u"export"_qs, {u"Calendar"_qs});
        EXPECT_TRUE(exported.contains("RRULE:MP1 1+ MO TU 20260303T090000Z"))
            << exported.toStdString();
    }
}

// The phone keeps one week number for all weekdays of a series, so 1MO,3TU has no form there, in
// either notation.
TEST(CalendarImportPositions, AvCalendarRuleOfSeveralWeeksOfTheMonthIsRefused)
{
    const support::VirtualPhone device;
    // The third rule looks like the first Monday and the first Tuesday but means only the earlier
    // of the two. In January 2026 that is Monday the 5th, in September 2026 Tuesday the 1st, so it
    // must not be taken for 1MO,1TU.
    for (const char* rule : {"FREQ=MONTHLY;BYDAY=1MO,3TU", "FREQ=MONTHLY;BYDAY=1MO,TU",
                             "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1", "MP1 1+ MO 3+ TU #4"}) {
        const QString path = support::writeFile(
            u"weeks.vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:"
                             "20260105T090000Z\r\nSUMMARY:Weeks\r\nRRULE:"
                                 + QByteArray(rule) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        const support::Finished result =
            support::run(u"vphone"_qs, {u"import"_qs, device.serial(), path});
        // A refusal shows in the exit code as well as in the message, so that scripts can notice
        // it.
        EXPECT_EQ(result.exitCode, 1) << rule;
        EXPECT_TRUE(result.errors.contains("cannot follow")) << result.errors.constData();
    }
    // Checked once after all the rules, as they were all tried on the same phone.
    EXPECT_TRUE(device.dump(u"calendar"_qs).isEmpty());
}

// The other files that these tests pass to importFiles are named .vcs although many hold
// iCalendar; here the name ends in .ics and the content must be recognised all the same.
TEST(CalendarImportName, AnICalendarFileNamedAsOtherProgramsNameItIsTaken)
{
    const support::VirtualPhone device;
    EXPECT_TRUE(device.importFiles({support::writeFile(
        u"exported.ics"_qs, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                            "DTSTART:20260101T100000Z\r\nDTEND:20260101T110000Z\r\n"
                            "SUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")}));
    const QJsonArray calendar = device.dump(u"calendar"_qs);
    ASSERT_EQ(calendar.size(), 1);
    EXPECT_EQ(calendar[0][u"subject"_qs], u"Meeting"_qs);
}

// An iCalendar entry may give its length instead of its end, and the phone needs a moment, so the
// length is added to the start.
TEST(CalendarImportDuration, AnEntryThatLastsForADurationEndsOrIsDueThatLongAfterItsStart)
{
    const support::VirtualPhone device;
    device.importFiles({support::writeFile(
        u"durations.vcs"_qs,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTART:20260101T100000Z\r\nDURATION:PT1H30M\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:b\r\nDTSTART:20260102T090000Z\r\nDURATION:P2D\r\n"
        "SUMMARY:Task\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")});
    const QJsonArray calendar = device.dump(u"calendar"_qs);
    ASSERT_EQ(calendar.size(), 2);
    // One and a half hours after 10:00 gives 11:30. The to-do below is due two days after 2
    // January at 09:00, and its due time is kept in the same field as an event's end.
    EXPECT_EQ(calendar[0][u"end"_qs], u"2026-01-01T11:30:00Z"_qs);
    EXPECT_EQ(calendar[1][u"end"_qs], u"2026-01-04T09:00:00Z"_qs) << "the to-do's due time";
}

TEST(CalendarImportClassic, AvCalendarFileKeepsItsToDosAndADayEntryLastsItsDay)
{
    const support::VirtualPhone device;
    // The meeting has no end at all and must still be taken. The marked day entry starts and ends
    // at the same midnight, which taken literally would last no time.
    device.importFiles({support::writeFile(
        u"classic.vcs"_qs,
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
        "DTSTART:20260101T100000Z\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nDUE:20260102T100000Z\r\nSUMMARY:Task\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:EVENT\r\nDTSTART:20260105T000000\r\n"
        "DTEND:20260105T000000\r\nSUMMARY:Day\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")});
    QStringList subjects;
    const QJsonArray calendar = device.dump(u"calendar"_qs);
    for (const QJsonValue entry : calendar)
        subjects << entry[u"subject"_qs].toString();
    // The dump lists the events before the to-do, although the file has the to-do between them.
    // The index 1 used below relies on that order.
    EXPECT_EQ(subjects, (QStringList{u"Meeting"_qs, u"Day"_qs, u"Task"_qs}));
    ASSERT_EQ(calendar.size(), 3);
    // The end is moved from 5 to 6 January, because the phone keeps the day after the last one as
    // an all-day entry's end.
    EXPECT_EQ(calendar[1][u"end"_qs], u"2026-01-06T00:00:00"_qs) << "the day after its last";
}

TEST(CalendarImportClassic, AToDoWithoutADateIsKeptDoneOrOpenAndComesBackWithoutOne)
{
    const support::VirtualPhone device;
    device.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Done\r\n"
                                 "STATUS:COMPLETED\r\nEND:VTODO\r\nBEGIN:VTODO\r\nSUMMARY:Open\r\n"
                                 "END:VTODO\r\nEND:VCALENDAR\r\n");
    const QJsonArray calendar = device.dump(u"calendar"_qs);
    ASSERT_EQ(calendar.size(), 2);
    // The completed to-do comes first in the file, and its status becomes 1.
    EXPECT_EQ(calendar[0][u"status"_qs], 1);
    EXPECT_TRUE(calendar[0][u"start"_qs].isNull());
    EXPECT_TRUE(calendar[0][u"end"_qs].isNull());
    const QByteArray exported = device.run(u"export"_qs, {u"Calendar"_qs});
    EXPECT_FALSE(exported.contains("DTSTART")) << exported.toStdString();
    EXPECT_FALSE(exported.contains("DUE")) << exported.toStdString();
    // A second, empty phone, so that the two entries counted there can only come from the export.
    const support::VirtualPhone again;
    again.importData(u"vcs"_qs, exported);
    EXPECT_EQ(again.dump(u"calendar"_qs).size(), 2);
}

// A start alone must not be copied into the due time: the end stays null, and the export writes
// DTSTART but no DUE.
TEST(CalendarImportClassic, AToDoWithAStartAndNoDueDateComesBackWithoutOne)
{
    const support::VirtualPhone device;
    device.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:a\r\n"
                                 "DTSTART:20260310T090000Z\r\nSUMMARY:Begun\r\nEND:VTODO\r\n"
                                 "END:VCALENDAR\r\n");
    const QJsonArray calendar = device.dump(u"calendar"_qs);
    ASSERT_EQ(calendar.size(), 1);
    EXPECT_EQ(calendar[0][u"start"_qs], u"2026-03-10T09:00:00Z"_qs);
    EXPECT_TRUE(calendar[0][u"end"_qs].isNull());
    const QByteArray exported = device.run(u"export"_qs, {u"Calendar"_qs});
    EXPECT_TRUE(exported.contains("DTSTART:20260310T090000Z")) << exported.toStdString();
    EXPECT_FALSE(exported.contains("DUE")) << exported.toStdString();
}

TEST(CalendarImportClassic, AnEventFromMidnightToMidnightOfNoZoneIsADayEntryWithoutThePhonesMark)
{
    // As a server sends the phone's day entries back when it keeps no mark of theirs.
    const support::VirtualPhone device;
    device.importFiles({support::writeFile(
        u"unmarked.vcs"_qs,
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Two days\r\n"
        "DTSTART:20260107T000000\r\nDTEND:20260109T000000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Night\r\nDTSTART:20260110T000000\r\n"
        "DTEND:20260110T013000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Midnight in UTC\r\nDTSTART:20260111T000000Z\r\n"
        "DTEND:20260112T000000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")});
    // Looked up by subject, so the checks do not depend on the order of the dump. The size is
    // checked first, because the map's index operator would quietly add an empty value for a
    // subject that is not there.
    std::map<QString, QJsonValue> entries;
    for (const QJsonValue entry : device.dump(u"calendar"_qs))
        entries[entry[u"subject"_qs].toString()] = entry;
    ASSERT_EQ(entries.size(), 3u);
    // Both ends are midnights without a zone, so this is a day entry for 7 and 8 January. Its end
    // is already the day after the last and stays at the 9th, unlike that of a marked entry whose
    // start and end are the same.
    EXPECT_EQ(entries[u"Two days"_qs][u"type"_qs], qint64(phone::kEntryMemo));
    EXPECT_EQ(entries[u"Two days"_qs][u"end"_qs], u"2026-01-09T00:00:00"_qs);
    // Starting at midnight is not enough: it ends at 01:30 and so remains a meeting.
    EXPECT_EQ(entries[u"Night"_qs][u"type"_qs], qint64(phone::kEntryMeeting));
    // The Z makes both ends fixed moments, which are midnight only in UTC, so they do not stand
    // for a day.
    EXPECT_EQ(entries[u"Midnight in UTC"_qs][u"type"_qs], qint64(phone::kEntryMeeting));
}

TEST(CalendarImportClassic, ADaySeriesEastOfUtcEndsAndSkipsDaysOnItsOwnClock)
{
    // East of UTC a day's midnight is the day before in UTC: written so, a reader that takes the
    // series' days as they are written would lose its last day and skip the wrong one.
    const support::PcZone zone("Australia/Sydney");
    const support::VirtualPhone device;
    // The days run from 5 to 9 January and leave out the 7th. In Sydney, eleven hours ahead in
    // January, the last midnight is 8 January at 13:00 UTC and the skipped one 6 January at 13:00
    // UTC.
    device.importData(u"vcs"_qs,
                      "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                      "X-VELOAGENDAENTRYTYPE:EVENT\r\nSUMMARY:Days\r\nDTSTART:20260105T000000\r\n"
                      "DTEND:20260106T000000\r\nRRULE:D1 20260109T000000\r\n"
                      "EXDATE:20260107T000000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QByteArray exported = device.run(u"export"_qs, {u"Calendar"_qs});
    // The line end belongs to the text searched for: it rules out a time that is followed by a Z.
    EXPECT_TRUE(exported.contains("RRULE:D1 20260109T000000\r\n")) << exported.toStdString();
    EXPECT_TRUE(exported.contains("EXDATE:20260107T000000\r\n")) << exported.toStdString();
    const support::VirtualPhone again;
    again.importData(u"vcs"_qs, exported);
    // Compared with the first phone rather than with fixed values, since the point is that the
    // export loses nothing of the series or its skipped day.
    EXPECT_EQ(again.dump(u"calendar"_qs)[0][u"recurrence"_qs],
              device.dump(u"calendar"_qs)[0][u"recurrence"_qs]);
    EXPECT_EQ(again.dump(u"calendar"_qs)[0][u"exceptions"_qs],
              device.dump(u"calendar"_qs)[0][u"exceptions"_qs]);
}

TEST(CalendarImportClassic, AnAlarmGivenAsADurationRingsThatLongBeforeTheStart)
{
    // As a server writes an alarm that it keeps as a time before the start.
    const support::VirtualPhone device;
    // The durations are given in vCalendar's alarm fields, where otherwise a moment stands. The
    // last one has a sign and a PT but no amount, so no time can be worked out from it.
    device.importFiles({support::writeFile(
        u"relative.vcs"_qs,
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Weekly\r\n"
        "DTSTART:20260105T140000Z\r\nDTEND:20260105T150000Z\r\nRRULE:W1 MO #4\r\n"
        "AALARM:-PT15M;;;Weekly\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Day before\r\nDTSTART:20260106T090000Z\r\n"
        "DALARM:-P1DT30M\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Garbled\r\nDTSTART:20260107T090000Z\r\n"
        "AALARM:-PT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")});
    std::map<QString, QJsonValue> entries;
    for (const QJsonValue entry : device.dump(u"calendar"_qs))
        entries[entry[u"subject"_qs].toString()] = entry;
    ASSERT_EQ(entries.size(), 3u);
    // Fifteen minutes before 14:00 is 13:45. For the next entry, one day and thirty minutes before
    // 6 January at 09:00 is 5 January at 08:30.
    EXPECT_EQ(entries[u"Weekly"_qs][u"alarm"_qs], u"2026-01-05T13:45:00Z"_qs);
    EXPECT_EQ(entries[u"Day before"_qs][u"alarm"_qs], u"2026-01-05T08:30:00Z"_qs);
    // DALARM only shows a reminder, so the alarm is kept as silent.
    EXPECT_EQ(entries[u"Day before"_qs][u"alarmState"_qs], qint64(phone::kAlarmSilent));
    // A duration that cannot be read costs the entry its alarm but not its place in the calendar.
    EXPECT_EQ(entries[u"Garbled"_qs][u"alarmState"_qs], qint64(phone::kAlarmNotSet));
}

} // namespace
