// Zones whose changes fall at a time beyond their day, "the Thursday at 26:00" or "the Sunday at
// -1:00": in every year of many, the zone table, the calendar's own zone description and that
// description read back change at the instants that python's zoneinfo reads from tzdata, and a
// reader of iCalendar finds the same instants in what the calendar wrote.

#include "calendarfixture.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/zoneclock.h"
#include "syncmodel/icalendar/changedays.h"

#include "platform/zones/zonetable.h"

#include <QDateTime>

#include <algorithm>
#include <climits>
#include <map>

using namespace syncmodel;
using windowspimtest::CalendarTest;
using windowspimtest::writeCalendarFile;

namespace {

struct ZoneYears
{
    const char* name;
    int first;
    int last;
};

/// Gaza's changes follow its rule only after those that tzdata lists one by one.
const ZoneYears kZones[] = {
    {"Asia/Jerusalem", 2025, 2110}, {"Asia/Gaza", 2087, 2130},    {"America/Santiago", 2025, 2110},
    {"America/Nuuk", 2025, 2110},   {"Africa/Cairo", 2025, 2110}, {"Europe/Berlin", 2025, 2110},
};

/// One change: "2029-03-25T01:00 -120 -60", its UTC instant and the offsets in minutes east of
/// UTC before and after it.
struct Change
{
    QString text;
    CDateTime utc;
    int before = 0;
    int after = 0;
};

/// Every change of the zones in their years, as python's zoneinfo reads tzdata.
constexpr auto kZoneinfoChanges = uR"(
import datetime, sys, zoneinfo
UTC = datetime.timezone.utc
MINUTE = datetime.timedelta(minutes=1)
def offset(zone, minutes):
    moment = datetime.datetime(1970, 1, 1, tzinfo=UTC) + minutes * MINUTE
    return int(moment.astimezone(zone).utcoffset() // MINUTE)
for item in sys.argv[1:]:
    name, first, last = item.split(',')
    zone = zoneinfo.ZoneInfo(name)
    start = datetime.datetime(int(first), 1, 1, tzinfo=UTC)
    end = datetime.datetime(int(last) + 1, 1, 1, tzinfo=UTC)
    day = 24 * 60
    minutes = int((start - datetime.datetime(1970, 1, 1, tzinfo=UTC)) // MINUTE)
    last_minute = int((end - datetime.datetime(1970, 1, 1, tzinfo=UTC)) // MINUTE)
    while minutes < last_minute:
        low, high = minutes, minutes + day
        if offset(zone, low) != offset(zone, high):
            while high - low > 1:
                middle = (low + high) // 2
                low, high = (middle, high) if offset(zone, middle) == offset(zone, low) else (low, middle)
            moment = datetime.datetime(1970, 1, 1) + high * MINUTE
            print(name, moment.strftime('%Y-%m-%dT%H:%M'), offset(zone, low), offset(zone, high))
        minutes += day
)";

/// Every change of each zone of a calendar file in the years, as python3-icalendar reads the
/// zone's parts and python3-dateutil walks their rules.
constexpr auto kCalendarChanges = uR"(
import datetime, sys
from dateutil.rrule import rrulestr
from icalendar import Calendar
MINUTE = datetime.timedelta(minutes=1)
calendar = Calendar.from_ical(open(sys.argv[1], 'rb').read())
years = dict((name, (int(first), int(last))) for name, first, last in
             (item.split(',') for item in sys.argv[2:]))
for zone in calendar.walk('VTIMEZONE'):
    name = str(zone['TZID'])
    first, last = years[name]
    changes = []
    for part in zone.subcomponents:
        start = part.decoded('DTSTART')
        before, after = part.decoded('TZOFFSETFROM'), part.decoded('TZOFFSETTO')
        rule = rrulestr(part['RRULE'].to_ical().decode(), dtstart=start)
        for local in rule.between(datetime.datetime(first - 1, 12, 31),
                                  datetime.datetime(last + 1, 1, 2), inc=True):
            moment = local - before
            if first <= moment.year <= last:
                changes.append((moment, before // MINUTE, after // MINUTE))
    for moment, before, after in sorted(changes):
        print(name, moment.strftime('%Y-%m-%dT%H:%M'), before, after)
)";

QStringList zoneArguments()
{
    QStringList arguments;
    for (const ZoneYears& zone : kZones)
        arguments << u"%1,%2,%3"_qs.arg(QLatin1String(zone.name)).arg(zone.first).arg(zone.last);
    return arguments;
}

/// The changes of each zone, in order, from lines "zone instant before after".
std::map<QString, std::vector<Change>> changesOf(const QString& lines)
{
    std::map<QString, std::vector<Change>> changes;
    for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(u' ');
        if (words.size() != 4)
            continue;
        const QDateTime moment = QDateTime::fromString(words.at(1), Qt::ISODate);
        const QDate date = moment.date();
        const QTime time = moment.time();
        changes[words.at(0)].push_back(
            {words.mid(1).join(u' '),
             CDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), 0),
             words.at(2).toInt(), words.at(3).toInt()});
    }
    return changes;
}

QStringList textsOf(const std::vector<Change>& changes)
{
    QStringList texts;
    for (const Change& change : changes)
        texts << change.text;
    return texts;
}

const platform::TimeZone* tableZone(const char* name)
{
    const auto& zones = platform::timeZones();
    const auto found = std::ranges::find(zones, QLatin1String(name), &platform::TimeZone::keyName);
    return found == zones.end() ? nullptr : &*found;
}

/// The offset east of UTC, in minutes, that the calendar's zone gives at the instant.
int offsetThrough(CICalHelper& calendar, const CICalTimeZone& zone, const CDateTime& utc)
{
    CDateTime local;
    if (failed(calendar.UtcToZoneLocal(utc, local, &zone)))
        return INT_MIN;
    return int(local.SecondsSince(utc) / 60);
}

/// The first change at which the offsets, just before it and at it, are not those of tzdata.
template<typename OffsetAt>
QString firstWrongChange(const std::vector<Change>& changes, OffsetAt offsetAt)
{
    for (const Change& change : changes) {
        const int before = offsetAt(change.utc.AddMinutes(-1));
        const int after = offsetAt(change.utc);
        if (before != change.before || after != change.after)
            return change.text + u" given as %1 %2"_qs.arg(before).arg(after);
    }
    return {};
}

} // namespace

TEST_F(CalendarTest, ZonesChangingBeyondTheirDayChangeInEveryYearAsTzdataSays)
{
    const auto expected =
        changesOf(support::readWithPython(QString::fromUtf16(kZoneinfoChanges), zoneArguments()));
    ASSERT_EQ(expected.size(), std::size(kZones));

    auto calendar = calendarOf(u"BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\n"
                               u"END:VCALENDAR\n"_qs);
    for (const ZoneYears& years : kZones) {
        const QString name = QLatin1String(years.name);
        const std::vector<Change>& changes = expected.at(name);
        // Two a year, the southern zone's in the other order.
        EXPECT_EQ(changes.size(), std::size_t(2 * (years.last - years.first + 1))) << years.name;

        const platform::TimeZone* table = tableZone(years.name);
        ASSERT_TRUE(table) << years.name;
        EXPECT_EQ(firstWrongChange(
                      changes, [&](const CDateTime& utc) { return -BiasAtUtc(table->tzi, utc); })
                      .toStdString(),
                  "")
            << years.name << " in the zone table";

        const CICalTimeZone* zone = calendar->GetTimeZone(name);
        ASSERT_TRUE(zone) << years.name;
        EXPECT_EQ(
            firstWrongChange(
                changes, [&](const CDateTime& utc) { return offsetThrough(*calendar, *zone, utc); })
                .toStdString(),
            "")
            << years.name << " in the calendar's zone";
    }

    const QString path = writeCalendarFile(u"changing.ics"_qs, QString());
    ASSERT_EQ(calendar->WriteCalendar(path), S_OK);
    const QString written = QString::fromUtf8(support::readFile(path));
    // The day after the fourth Thursday, within the month; the day after October's last
    // Thursday, which may be November 1, as days of the year.
    EXPECT_TRUE(written.contains(u"RRULE:FREQ=YEARLY;BYDAY=FR;BYMONTHDAY=23,24,25,26,27,28,29;"
                                 u"BYMONTH=3\r\n"_qs))
        << written.toStdString();
    EXPECT_TRUE(written.contains(
        u"RRULE:FREQ=YEARLY;BYDAY=FR;BYYEARDAY=-67,-66,-65,-64,-63,-62,-61\r\n"_qs))
        << written.toStdString();

    const auto read = changesOf(support::readWithPython(QString::fromUtf16(kCalendarChanges),
                                                        QStringList{path} + zoneArguments()));
    for (const ZoneYears& years : kZones) {
        const QString name = QLatin1String(years.name);
        EXPECT_EQ(read.count(name) ? textsOf(read.at(name)) : QStringList(),
                  textsOf(expected.at(name)))
            << years.name << " as python3-icalendar reads the written zone";

        // Read back on a PC in that zone, the written zone is the PC's own.
        const support::PcZone pcZone(years.name);
        CICalHelper again;
        ASSERT_EQ(again.ReadCalendar(path), S_OK);
        again.LoadTimeZones();
        const CICalTimeZone* zone = again.GetTimeZone(name);
        ASSERT_TRUE(zone) << years.name;
        EXPECT_TRUE(again.IsPcZone(zone)) << years.name;
        EXPECT_EQ(
            firstWrongChange(expected.at(name),
                             [&](const CDateTime& utc) { return offsetThrough(again, *zone, utc); })
                .toStdString(),
            "")
            << years.name << " in the zone read back";
    }
}

namespace {

/// Changes whose days run into another month, or lie at either end of February, and one on a
/// date, which no zone of tzdata has today.
const platform::SystemTime kEdgeChanges[] = {
    // The Saturday before February's last Sunday: seven days from its end.
    {0, 2, 0, 5, -1},
    // The Saturday after February's fourth Thursday, which may be in March.
    {0, 2, 4, 4, 50},
    // The Saturday before March's first Sunday, which may be in February.
    {0, 3, 0, 1, -2, 30},
    // The Saturday after January's last Friday, which may be in February.
    {0, 1, 5, 5, 24},
    // The Tuesday after the first Monday of November.
    {0, 11, 1, 1, 25, 15},
    // March 2 of every year, which a rule of days of the year gives.
    {2027, 3, 2, 2, 2},
};
constexpr int kFirstEdgeYear = 2000;
constexpr int kLastEdgeYear = 2060;

/// Every occurrence of a rule from its start within the years, "2029-03-25T01:00", as
/// python3-dateutil walks it.
constexpr auto kRuleOccurrences = uR"(
import datetime, sys
from dateutil.rrule import rrulestr
first, last = int(sys.argv[1]), int(sys.argv[2])
for item in sys.argv[3:]:
    rule, start = item.split('|')
    walked = rrulestr(rule, dtstart=datetime.datetime.strptime(start, '%Y%m%dT%H%M%S'))
    times = walked.between(datetime.datetime(first, 1, 1), datetime.datetime(last + 1, 1, 1))
    print(' '.join(moment.strftime('%Y-%m-%dT%H:%M') for moment in times))
)";

QString changesOfRecord(const platform::SystemTime& change)
{
    QStringList moments;
    for (int year = kFirstEdgeYear; year <= kLastEdgeYear; ++year) {
        CDateTime moment;
        if (succeeded(TransitionDate(change, year, moment)))
            moments << QString::asprintf("%04d-%02d-%02dT%02d:%02d", moment.GetYear(),
                                         moment.GetMonth(), moment.GetDay(), moment.GetHour(),
                                         moment.GetMinute());
    }
    return moments.join(u' ');
}

} // namespace

TEST_F(CalendarTest, ChangesRunningIntoAnotherMonthAreWrittenAsTheirDaysAndReadBackWhole)
{
    QStringList rules;
    for (const platform::SystemTime& change : kEdgeChanges) {
        CDateTime start;
        ASSERT_EQ(TransitionDate(change, kFirstEdgeYear, start), S_OK);
        const QString rule = u"FREQ=YEARLY;"_qs + ChangeDayItems(change);
        rules << rule + u'|' + FormatLocal(start);

        platform::SystemTime read;
        ASSERT_EQ(RuleToTransitionDate(rule, start, read), S_OK) << rule.toStdString();
        EXPECT_EQ(changesOfRecord(read).toStdString(), changesOfRecord(change).toStdString())
            << rule.toStdString();
    }
    const QStringList walked =
        support::readWithPython(
            QString::fromUtf16(kRuleOccurrences),
            QStringList{QString::number(kFirstEdgeYear), QString::number(kLastEdgeYear)} + rules)
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(walked.size(), qsizetype(std::size(kEdgeChanges)));
    for (std::size_t index = 0; index < std::size(kEdgeChanges); ++index) {
        EXPECT_EQ(walked.at(qsizetype(index)).toStdString(),
                  changesOfRecord(kEdgeChanges[index]).toStdString())
            << rules.at(qsizetype(index)).toStdString();
    }
}
