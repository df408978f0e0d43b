/*
 * Compares the zone table with Python's zoneinfo, an independent reader of the same kind of data.
 * Python runs as a child process and prints either the zone names or one offset for each hour of
 * the year; offsetAt works out the same offsets from the stored record alone, through changeIn.
 * The last test sets the environment's zone and asks which entry of the table is current. Python 3
 * with its zoneinfo module and zone data must be present.
 */
#include "platform/zones/zonetable.h"

#include "support/pczone.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace platform;

namespace {

/// Python's own reading of tzdata: for each zone, its offset from UTC in minutes at every hour of
/// the year, from January 1 00:00 UTC on.
constexpr auto kHourlyOffsets = R"(
import datetime, sys, zoneinfo
year = int(sys.argv[1])
start = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
hours = int((start.replace(year=year + 1) - start).total_seconds() // 3600)
for name in sys.argv[2:]:
    zone = zoneinfo.ZoneInfo(name)
    offsets = (int((start + datetime.timedelta(hours=hour)).astimezone(zone).utcoffset()
                   .total_seconds() // 60) for hour in range(hours))
    print(name, *offsets)
)";

/// Python counts the link to the system's zone file among them.
constexpr auto kAvailableZones = R"(
import zoneinfo
print(*sorted(zoneinfo.available_timezones() - {"localtime"}))
)";

// A run that does not finish within a minute or exits with an error gives an empty array; the
// callers' checks on the number of zones or on their names then fail.
QByteArray runPython(const char* script, const QStringList& arguments = {})
{
    QProcess python;
    python.start(u"python3"_qs, QStringList{u"-c"_qs, QString::fromUtf8(script)} + arguments);
    if (!python.waitForFinished(60'000) || python.exitCode() != 0)
        return {};
    return python.readAllStandardOutput();
}

// Each line of the output is a zone's name followed by its offsets, so an offset's index is the
// number of hours since the year began in UTC.
std::map<QString, std::vector<int>> hourlyOffsets(int year, const QStringList& zones)
{
    std::map<QString, std::vector<int>> offsets;
    const QByteArray output = runPython(kHourlyOffsets, QStringList{QString::number(year)} + zones);
    for (const QByteArray& line : output.split('\n')) {
        QList<QByteArray> words = line.split(' ');
        // The output ends in a newline, which leaves an empty last piece after the split.
        if (words.size() < 2)
            continue;
        std::vector<int>& ofZone = offsets[QString::fromUtf8(words.takeFirst())];
        for (const QByteArray& word : words)
            ofZone.push_back(word.toInt());
    }
    return offsets;
}

/// The moment of a change in a year, in the local time that the change ends.
QDateTime changeIn(const SystemTime& rule, int year)
{
    // A rule with a year names a fixed date; without one, the search starts from the first of the
    // month.
    QDate day(year, rule.month, rule.year != 0 ? rule.day : 1);
    if (rule.year == 0) {
        // Moves on to the month's first wanted weekday. For a Sunday in March 2025, whose first is
        // a Saturday, that is (0 - 6 + 7) % 7 = 1 day, to March 2; the loop then goes week by week
        // to March 30 for week 5, and stops there because April would follow.
        day = day.addDays((rule.dayOfWeek - day.dayOfWeek() % 7 + 7) % 7);
        for (int week = 1; week < rule.day && day.addDays(7).month() == rule.month; ++week)
            day = day.addDays(7);
    }
    // UTC serves only as a calendar without jumps. The seconds are added to midnight, so an hour
    // such as 26 or -1 lands on a neighbouring day.
    return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(rule.secondsIntoDay());
}

/// The zone's offset from UTC in minutes at a moment, by the record's rules alone.
int offsetAt(const TziRecord& tzi, const QDateTime& utc)
{
    // The biases are UTC minus local time, so the sign turns: Berlin's -60 and -60 give 60 in
    // standard and 120 in daylight time.
    const int standard = -(tzi.bias + tzi.standardBias);
    const int daylight = -(tzi.bias + tzi.daylightBias);
    if (tzi.daylightDate.month == 0)
        return standard;
    // The rules hold for the local year: in Sydney the last UTC hours of December 31 already
    // belong to the next one.
    const int year = utc.addSecs(standard * 60).date().year();
    // A change is given in the local time that it ends, so the start of daylight time is taken
    // back by the standard offset and its end by the daylight offset. Berlin's 2:00 and 3:00 both
    // come to 1:00 UTC.
    const QDateTime daylightStarts = changeIn(tzi.daylightDate, year).addSecs(-standard * 60);
    const QDateTime daylightEnds = changeIn(tzi.standardDate, year).addSecs(-daylight * 60);
    // In the south daylight time runs over the new year, so its end comes before its start within
    // one year, and it holds outside the span between them.
    const bool inDaylight = daylightStarts < daylightEnds
                                ? daylightStarts <= utc && utc < daylightEnds
                                : !(daylightEnds <= utc && utc < daylightStarts);
    return inDaylight ? daylight : standard;
}

const TimeZone* zoneNamed(const QString& name)
{
    const auto& zones = timeZones();
    const auto found = std::ranges::find(zones, name, &TimeZone::keyName);
    return found == zones.end() ? nullptr : &*found;
}

} // namespace

TEST(ZoneTable, TurnsEveryHourOfTheYearToTheLocalTimeThatPythonGives)
{
    const QStringList names{u"Europe/Berlin"_qs, u"Australia/Sydney"_qs, u"Asia/Kolkata"_qs,
                            u"America/New_York"_qs};
    const int year = QDate::currentDate().year();
    const auto expected = hourlyOffsets(year, names);
    ASSERT_EQ(expected.size(), std::size_t(names.size()));

    const QDateTime start(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    for (const QString& name : names) {
        const TimeZone* zone = zoneNamed(name);
        ASSERT_TRUE(zone) << name.toStdString();
        const std::vector<int>& offsets = expected.at(name);
        // 365 days of 24 hours; a leap year has 24 more.
        ASSERT_GE(offsets.size(), 8760u);
        for (std::size_t hour = 0; hour < offsets.size(); ++hour) {
            const QDateTime utc = start.addSecs(qint64(hour) * 3600);
            ASSERT_EQ(offsetAt(zone->tzi, utc), offsets[hour])
                << name.toStdString() << " at " << utc.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(ZoneTable, HoldsEveryZoneOfTzdataInOrderOfBias)
{
    const auto& zones = timeZones();
    std::set<std::string> names;
    for (const TimeZone& zone : zones)
        names.insert(zone.keyName.toStdString());
    std::set<std::string> expected;
    for (const QByteArray& name : runPython(kAvailableZones).trimmed().split(' '))
        expected.insert(name.toStdString());
    std::vector<std::string> different;
    // Both sets are sorted, as the algorithm requires, and a name that only one side has ends up
    // in the list, so a failure prints the zones concerned.
    std::ranges::set_symmetric_difference(names, expected, std::back_inserter(different));
    EXPECT_EQ(different, std::vector<std::string>());
    EXPECT_GT(names.size(), 400u);

    EXPECT_TRUE(
        std::ranges::is_sorted(zones, {}, [](const TimeZone& zone) { return zone.tzi.bias; }));
    // The zones furthest ahead of UTC, at UTC+14, have the lowest bias and so come first.
    EXPECT_EQ(zones.front().tzi.bias, -14 * 60);

    const TimeZone* berlin = zoneNamed(u"Europe/Berlin"_qs);
    ASSERT_TRUE(berlin);
    EXPECT_EQ(berlin->display, u"(UTC+01:00) Europe/Berlin"_qs);
    EXPECT_EQ(berlin->standardName, u"CET"_qs);
    EXPECT_EQ(berlin->daylightName, u"CEST"_qs);
    const TziRecord berlinRecord{-60, 0, -60, SystemTime{0, 10, 0, 5, 3},
                                 SystemTime{0, 3, 0, 5, 2}};
    EXPECT_EQ(berlin->tzi, berlinRecord);

    const TimeZone* kolkata = zoneNamed(u"Asia/Kolkata"_qs);
    ASSERT_TRUE(kolkata);
    EXPECT_EQ(kolkata->display, u"(UTC+05:30) Asia/Kolkata"_qs);
    EXPECT_EQ(kolkata->daylightName, kolkata->standardName);
    EXPECT_FALSE(kolkata->hasDaylightTime());
    EXPECT_EQ(zoneNamed(u"America/New_York"_qs)->display, u"(UTC-05:00) America/New_York"_qs);
    EXPECT_EQ(zoneNamed(u"UTC"_qs)->display, u"(UTC) UTC"_qs);
}

TEST(ZoneTable, TheCurrentZoneFollowsTheEnvironment)
{
    // A leading colon or a full path into the zoneinfo folder leads to the same entry as the bare
    // name. An empty setting means UTC, and an unknown name gives no zone at all.
    const struct
    {
        const char* setting;
        const char* zone;
    } cases[] = {
        {":Asia/Kolkata", "Asia/Kolkata"},
        {"America/New_York", "America/New_York"},
        {"/usr/share/zoneinfo/Australia/Sydney", "Australia/Sydney"},
        {"", "UTC"},
        {"Nowhere/Else", nullptr},
    };
    for (const auto& each : cases) {
        const support::PcZone zone(each.setting);
        const TimeZone* current = currentTimeZone();
        if (each.zone) {
            ASSERT_TRUE(current) << each.setting;
            EXPECT_EQ(current->keyName, QString::fromLatin1(each.zone));
        } else {
            EXPECT_FALSE(current) << each.setting;
        }
    }
    qunsetenv("TZ");
    const QString link = QFileInfo(u"/etc/localtime"_qs).symLinkTarget();
    const qsizetype folder = link.indexOf(u"/zoneinfo/"_qs);
    // Where /etc/localtime is no link into a zoneinfo folder, there is no name to compare with and
    // this part is passed over. The 10 is the length of "/zoneinfo/".
    if (folder >= 0) {
        ASSERT_TRUE(currentTimeZone());
        EXPECT_EQ(currentTimeZone()->keyName, link.mid(folder + 10)) << "the system's zone";
    }
}
