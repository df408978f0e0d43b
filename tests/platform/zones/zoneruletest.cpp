/*
 * Checks the way from a POSIX time zone rule to the stored record: parseZoneRule reads the text,
 * timeZoneOf turns the result into a bias, two yearly changes and two names, and zoneFileRule
 * takes the text out of a compiled zone file. The zone file tests read the system's own files
 * under /usr/share/zoneinfo, so these must be installed.
 */
#include "platform/zones/zonerule.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct RuleCase
{
    const char* rule;
    TziRecord tzi;
    const char* standardName;
    const char* daylightName;
};

// A rule that does not parse gives nullopt, so that a case tells a refused rule from one turned
// into a wrong record.
std::optional<TimeZone> zoneOf(const char* text)
{
    const auto rule = parseZoneRule(text);
    return rule ? std::optional(timeZoneOf(u"Some/Zone"_qs, *rule)) : std::nullopt;
}

QByteArray zoneFile(const char* name)
{
    QFile file(u"/usr/share/zoneinfo/"_qs + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A change on the same date of every year, stored with this year's weekday of it.
SystemTime onDay(int year, int month, int day, int hour)
{
    // Qt counts Monday as 1 to Sunday as 7; the remainder by 7 makes Sunday 0, as in the record,
    // and leaves the other days alone.
    const auto weekday = QDate(year, month, day).dayOfWeek() % 7;
    return {std::uint16_t(year), std::uint16_t(month), std::uint16_t(weekday), std::uint16_t(day),
            std::int16_t(hour)};
}

} // namespace

TEST(ZoneRule, BecomesTheStoredRecordWithTheTimeOfAWeeksChangeKeptBeyondItsDay)
{
    const int year = QDate::currentDate().year();
    // The bias is UTC minus local time in minutes, so "CET-1" gives -60. The change to standard
    // time stands before the change to daylight time, each as year, month, weekday, week and hour;
    // year 0 marks a rule by weeks, whose week 5 is the last. A change without a time is at 2. An
    // hour may lie outside the day, but minutes are never negative: "/-1:30" becomes hour -2 and
    // minute 30.
    const RuleCase cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3",
         {-60, 0, -60, {0, 10, 0, 5, 3}, {0, 3, 0, 5, 2}},
         "CET",
         "CEST"},
        {"<+0530>-5:30", {-330, 0, 0, {}, {}}, "+0530", "+0530"},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
         {-630, 0, -30, {0, 4, 0, 1, 2}, {0, 10, 0, 1, 2}},
         "+1030",
         "+11"},
        // The Friday after the fourth Thursday is in some years no fourth Friday, and the
        // Saturday before the last Sunday no last Saturday: the week's day and time stay.
        {"IST-2IDT,M3.4.4/26,M10.5.0",
         {-120, 0, -60, {0, 10, 0, 5, 2}, {0, 3, 4, 4, 26}},
         "IST",
         "IDT"},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
         {120, 0, -60, {0, 10, 0, 5, 0}, {0, 3, 0, 5, -1}},
         "-02",
         "-01"},
        {"EET-2EEST,M3.4.4/50,M10.4.4/50",
         {-120, 0, -60, {0, 10, 4, 4, 50}, {0, 3, 4, 4, 50}},
         "EET",
         "EEST"},
        {"<-03>3<-02>,M3.2.0/-1:30,M11.1.0/167:59:59",
         {180, 0, -60, {0, 11, 0, 1, 167, 59, 59}, {0, 3, 0, 2, -2, 30}},
         "-03",
         "-02"},
        // Daylight time behind standard time is turned round, each change in the time it ends.
        {"IST-1GMT0,M10.5.0,M3.5.0/1",
         {0, 0, -60, {0, 10, 0, 5, 2}, {0, 3, 0, 5, 1}},
         "GMT",
         "IST"},
        // Daylight time all year is a standard time of its own.
        {"EST5EDT,0/0,J365/25", {240, 0, 0, {}, {}}, "EDT", "EDT"},
        {"<-03>3<-02>,J60/-2,59/26",
         {180, 0, -60, onDay(year, 3, 2, 2), onDay(year, 2, 28, 22)},
         "-03",
         "-02"},
    };
    for (const RuleCase& each : cases) {
        const auto zone = zoneOf(each.rule);
        ASSERT_TRUE(zone) << each.rule;
        EXPECT_EQ(zone->tzi, each.tzi) << each.rule;
        EXPECT_EQ(zone->standardName, QLatin1String(each.standardName)) << each.rule;
        EXPECT_EQ(zone->daylightName, QLatin1String(each.daylightName)) << each.rule;
    }
}

TEST(ZoneRule, RefusesWhatIsNoRule)
{
    // Several of these stand just past a limit: weekday 7, week 6, month 13, day J0, day 366 and
    // hour 168, while 167:59:59 is accepted above.
    for (const char* text :
         {"", "CE-1", "CET", "CET-1CEST", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
          "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,M3.5.0,M10.5.0/168",
          "CET-25", "<+05-5", "CET-1:60", "CET-1CEST,J0,J365", "CET-1CEST,366,J365", "CET-1 ",
          "CET-1CEST,M3.5.0,M10.5.0,"})
        EXPECT_FALSE(parseZoneRule(text)) << text;
}

TEST(ZoneFile, GivesItsRuleAndACutFileNone)
{
    const QByteArray berlin = zoneFile("Europe/Berlin");
    ASSERT_FALSE(berlin.isEmpty());
    EXPECT_EQ(zoneFileRule(berlin), "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(zoneFileRule(zoneFile("Asia/Kolkata")), "IST-5:30");

    // The loop stops at two bytes short of the whole, so a file that lacks just its last byte is
    // not tried.
    for (qsizetype size = 0; size < berlin.size() - 1; ++size)
        ASSERT_FALSE(zoneFileRule(berlin.first(size))) << size;
    QByteArray version1 = berlin;
    // The byte after "TZif" is the version; a file of version 1 carries no rule at its end.
    version1[4] = '\0';
    EXPECT_FALSE(zoneFileRule(version1));
    EXPECT_FALSE(zoneFileRule("TZif2 is not enough"));
}
