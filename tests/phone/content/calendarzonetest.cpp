// A vCalendar 1.0's times without a zone of their own are read in the zone that its TZ and
// DAYLIGHT lines name, in every form of them; without a TZ, on the phone's own clock. Every moment
// is checked against python3's zoneinfo, given the zone that the lines describe.

#include "support/files.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct ZoneCase
{
    const char* subject;
    /// The zone that the lines describe, by its tz name; "" for the phone's own clock.
    const char* zone;
    /// The calendar's TZ and DAYLIGHT lines.
    const char* lines;
    /// The event's times, each written as it stands; an hour long.
    const char* start;
    const char* end;
    /// An alarm, a left-out occurrence and the end of a daily series, or empty.
    const char* alarm = "";
    const char* exception = "";
    const char* until = "";
    /// The lines stand in the event rather than in its calendar.
    bool inTheEvent = false;
};

// The zones' changes in 2027: Berlin 28 March and 31 October at 01:00 UTC; New York 14 March at
// 07:00 UTC and 7 November at 06:00 UTC; St. John's the same days at 05:30 and 04:30 UTC;
// Adelaide and Sydney end daylight time on 4 April and begin it on 3 October, local time.
constexpr char kBerlin[] =
    "TZ:+01\r\nDAYLIGHT:TRUE;+02;20270328T010000Z;20271031T010000Z;CET;CEST\r\n";
constexpr char kBerlinLocal[] =
    "TZ:+01:00\r\nDAYLIGHT:TRUE;+02:00;20270328T020000;20271031T030000;CET;CEST\r\n";
constexpr char kNewYork[] =
    "TZ:-05\r\nDAYLIGHT:TRUE;-04;20270314T070000Z;20271107T060000Z;EST;EDT\r\n";
constexpr char kStJohns[] =
    "TZ:-0330\r\nDAYLIGHT:TRUE;-0230;20270314T053000Z;20271107T043000Z;NST;NDT\r\n";
/// Daylight time from October to April: one line for the calendar year, its start after its end.
constexpr char kAdelaide[] =
    "TZ:+09:30\r\nDAYLIGHT:TRUE;+10:30;20271003T020000;20270404T030000;ACST;ACDT\r\n";
/// One line for each daylight period, each across the new year.
constexpr char kSydney[] = "TZ:+10\r\n"
                           "DAYLIGHT:TRUE;+11;20261003T160000Z;20270403T160000Z;+10;+11\r\n"
                           "DAYLIGHT:TRUE;+11;20271002T160000Z;20280401T160000Z;+10;+11\r\n";

const ZoneCase kCases[] = {
    {"Berlin summer", "Europe/Berlin", kBerlin, "20270715T090000", "20270715T100000",
     "20270715T085000", "20270717T090000", "20270720T090000"},
    {"Berlin winter", "Europe/Berlin", kBerlin, "20270115T090000", "20270115T100000",
     "20270115T085000", "20270116T090000", "20270118T090000"},
    {"Berlin in local time, summer", "Europe/Berlin", kBerlinLocal, "20270601T180000",
     "20270601T190000"},
    {"Berlin in local time, winter", "Europe/Berlin", kBerlinLocal, "20271201T180000",
     "20271201T190000"},
    {"Berlin across the change to summer", "Europe/Berlin", kBerlin, "20270328T013000",
     "20270328T033000"},
    {"Berlin in the hour that skips", "Europe/Berlin", kBerlin, "20270328T023000",
     "20270328T040000"},
    {"Berlin in the hour that repeats", "Europe/Berlin", kBerlin, "20271031T023000",
     "20271031T040000"},
    {"Berlin after the change to winter", "Europe/Berlin", kBerlin, "20271031T033000",
     "20271031T043000"},
    {"New York summer", "America/New_York", kNewYork, "20270704T200000", "20270704T210000",
     "20270704T194500", "20270706T200000", "20270710T200000"},
    {"New York winter", "America/New_York", kNewYork, "20271224T230000", "20271225T000000"},
    {"New York, named by the event", "America/New_York", kNewYork, "20270704T200000",
     "20270704T210000", "", "", "", true},
    {"St. John's summer", "America/St_Johns", kStJohns, "20270801T120000", "20270801T130000"},
    {"Adelaide summer", "Australia/Adelaide", kAdelaide, "20270110T093000", "20270110T103000"},
    {"Adelaide winter", "Australia/Adelaide", kAdelaide, "20270710T093000", "20270710T103000"},
    {"Adelaide next summer", "Australia/Adelaide", kAdelaide, "20271110T093000", "20271110T103000",
     "20271110T090000", "20271112T093000", "20271115T093000"},
    {"Sydney summer", "Australia/Sydney", kSydney, "20270105T090000", "20270105T100000"},
    {"Sydney winter", "Australia/Sydney", kSydney, "20270605T090000", "20270605T100000"},
    {"Sydney next summer", "Australia/Sydney", kSydney, "20271205T090000", "20271205T100000"},
    {"Kolkata", "Asia/Kolkata", "TZ:+05:30\r\nDAYLIGHT:FALSE\r\n", "20270715T090000",
     "20270715T100000"},
    {"Kolkata without DAYLIGHT", "Asia/Kolkata", "TZ:+0530\r\n", "20270115T090000",
     "20270115T100000"},
    {"Daylight time off", "Etc/GMT-1", "TZ:+01\r\nDAYLIGHT:FALSE\r\n", "20270715T090000",
     "20270715T100000"},
    {"UTC beside the zone", "Europe/Berlin", kBerlin, "20270715T090000Z", "20270715T100000Z",
     "20270715T085000Z"},
    {"No zone", "", "", "20270715T090000", "20270715T100000", "20270715T085000"},
    {"DAYLIGHT without TZ", "", "DAYLIGHT:TRUE;+02;20270328T010000Z;20271031T010000Z;;\r\n",
     "20270115T090000", "20270115T100000"},
    {"A TZ that cannot be read", "", "TZ:Europe/Berlin\r\n", "20270115T090000", "20270115T100000"},
};

/// The events' moments as python3's zoneinfo reads their times in the zones that the lines
/// describe: UTC for a time with Z, the PC's own local time, which is the phone's, for "".
constexpr char16_t kExpected[] = uR"(
import datetime, json, sys, zoneinfo

def moment(text, zone):
    value = datetime.datetime.strptime(text.rstrip('Z'), '%Y%m%dT%H%M%S')
    if text.endswith('Z'):
        value = value.replace(tzinfo=datetime.timezone.utc)
    elif zone:
        value = value.replace(tzinfo=zoneinfo.ZoneInfo(zone))
    else:
        value = value.astimezone()
    return value.astimezone(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')

rows = []
for case in json.load(open(sys.argv[1])):
    zone = case['zone']
    row = {'subject': case['subject'], 'start': moment(case['start'], zone),
           'end': moment(case['end'], zone),
           'alarm': moment(case['alarm'], zone) if case['alarm'] else None,
           'exceptions': [moment(case['exception'], zone)] if case['exception'] else []}
    if case['until']:
        row['until'] = moment(case['until'], zone)
    rows.append(row)
print(json.dumps(rows))
)";

QByteArray calendarOf(const ZoneCase& entry)
{
    QByteArray event = "BEGIN:VEVENT\r\n" + QByteArray(entry.inTheEvent ? entry.lines : "")
                       + "SUMMARY:" + entry.subject + "\r\nDTSTART:" + entry.start
                       + "\r\nDTEND:" + entry.end + "\r\n";
    if (*entry.alarm)
        event += "AALARM:" + QByteArray(entry.alarm) + ";;;\r\n";
    if (*entry.until)
        event += "RRULE:D1 " + QByteArray(entry.until) + "\r\n";
    if (*entry.exception)
        event += "EXDATE:" + QByteArray(entry.exception) + "\r\n";
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n" + QByteArray(entry.inTheEvent ? "" : entry.lines)
           + event + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

QJsonArray casesJson()
{
    QJsonArray cases;
    for (const ZoneCase& entry : kCases) {
        cases.append(QJsonObject{{u"subject"_qs, entry.subject},
                                 {u"zone"_qs, entry.zone},
                                 {u"start"_qs, entry.start},
                                 {u"end"_qs, entry.end},
                                 {u"alarm"_qs, entry.alarm},
                                 {u"exception"_qs, entry.exception},
                                 {u"until"_qs, entry.until}});
    }
    return cases;
}

/// The same fields of the phone's dump, in the order of the cases.
QJsonArray phoneRows(const QJsonArray& calendar)
{
    QJsonArray rows;
    for (const ZoneCase& entry : kCases) {
        for (const QJsonValue value : calendar) {
            if (value[u"subject"_qs].toString() != QString::fromUtf8(entry.subject))
                continue;
            QJsonObject row{{u"subject"_qs, value[u"subject"_qs]},
                            {u"start"_qs, value[u"start"_qs]},
                            {u"end"_qs, value[u"end"_qs]},
                            {u"alarm"_qs, value[u"alarm"_qs]},
                            {u"exceptions"_qs, value[u"exceptions"_qs]}};
            if (*entry.until)
                row[u"until"_qs] = value[u"recurrence"_qs][u"end"_qs];
            rows.append(row);
        }
    }
    return rows;
}

std::string compact(const QJsonValue& row)
{
    return QJsonDocument(row.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

class CalendarZone : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CalendarZone, ATimeWithoutZoneIsInTheZoneThatTheCalendarNames)
{
    const support::PcZone zone(GetParam());
    QByteArray calendars;
    for (const ZoneCase& entry : kCases)
        calendars += calendarOf(entry);
    const support::VirtualPhone device;
    device.importFiles({support::writeFile(u"zones.vcs"_qs, calendars)});

    const QString cases = support::writeFile(u"cases.json"_qs, QJsonDocument(casesJson()).toJson());
    const QJsonArray expected =
        QJsonDocument::fromJson(
            support::readWithPython(QString::fromUtf16(kExpected), {cases}).toUtf8())
            .array();
    const QJsonArray read = phoneRows(device.dump(u"calendar"_qs));
    ASSERT_EQ(read.size(), expected.size());
    for (qsizetype row = 0; row < read.size(); ++row)
        EXPECT_EQ(compact(read[row]), compact(expected[row]));
}

/// A weekly series that begins on Monday shortly after midnight in Berlin, Sunday in UTC: the
/// phone repeats it on the weekday that its own clock gives the start.
TEST_P(CalendarZone, AWeeklySeriesRepeatsOnTheWeekdayOfItsStartOnThePhonesClock)
{
    const support::PcZone zone(GetParam());
    const support::VirtualPhone device;
    device.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n" + QByteArray(kBerlin)
                                     + "BEGIN:VEVENT\r\nSUMMARY:Weekly\r\n"
                                       "DTSTART:20270712T003000\r\nDTEND:20270712T013000\r\n"
                                       "RRULE:W1 MO #3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString weekday = support::readWithPython(uR"(
import datetime, zoneinfo
start = datetime.datetime(2027, 7, 12, 0, 30, tzinfo=zoneinfo.ZoneInfo('Europe/Berlin'))
print(1 << start.astimezone().weekday())
)"_qs,
                                                    {});
    const QJsonArray calendar = device.dump(u"calendar"_qs);
    ASSERT_EQ(calendar.size(), 1);
    EXPECT_EQ(calendar[0][u"start"_qs].toString(), u"2027-07-11T22:30:00Z"_qs);
    EXPECT_EQ(calendar[0][u"recurrence"_qs][u"weekdays"_qs].toInt(), weekday.trimmed().toInt());
    EXPECT_EQ(calendar[0][u"recurrence"_qs][u"end"_qs].toString(), u"2027-07-25T22:30:00Z"_qs);
}

INSTANTIATE_TEST_SUITE_P(PhoneZones, CalendarZone,
                         ::testing::Values("UTC", "Australia/Sydney", "America/New_York"));

} // namespace
