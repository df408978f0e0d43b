// Dates and zones: UTC texts read in the local time of three zones around their changes, checked
// with Python's zoneinfo; repeat rules' last dates checked with dateutil's rrule; offsets,
// DAYLIGHT values, alarms and the zone table's matching.

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/datetime/zoneclock.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/stream.h"

#include "support/clockchanges.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"

#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using namespace syncmodel;

namespace {

// Format of a value that could not be parsed is an empty string, so tests can check bad input by
// comparing with QString().
QString parsedLocal(const QString& text)
{
    CDateTime value;
    ParseIsoDateTime(&text, value);
    return value.Format();
}

// A text without Z is taken as the PC's local time and converted, so the answer depends on the
// PcZone in force: in Berlin 19600115T120000 gives 19600115T110000. A text ending in Z already is
// UTC and keeps its digits. Either way the answer carries no Z.
QString parsedUtc(const QString& text)
{
    CDateTime value;
    ParseIsoDateTimeAsUtc(&text, value);
    return value.Format();
}

// Takes the digits as they stand, with no zone applied. The value does not remember whether it was
// UTC or local time, so each caller has to pass it to a function that expects the right one.
CDateTime dateOf(const QString& text)
{
    CDateTime date;
    ParseIsoDateTimeAsIs(&text, date);
    return date;
}

CDateTime dateOf(const char16_t* text)
{
    return dateOf(QString::fromUtf16(text));
}

// The script walks each year in half-hour steps and notes the first UTC step with a new offset. It
// then prints 17 lines for each change, from four hours before to four hours after: the UTC time,
// the local time, and that local time turned back into UTC. With fold=0 a repeated time goes back
// to its first pass: in Berlin 20091025T013000Z is 02:30, which goes back to 00:30 UTC. A zone
// without changes is sampled around 1 March and 1 September instead.
constexpr auto kZoneScript = R"(
import sys, datetime, zoneinfo
zone = zoneinfo.ZoneInfo(sys.argv[1])
utc = datetime.timezone.utc
for year in map(int, sys.argv[2:]):
    t = datetime.datetime(year, 1, 1, tzinfo=utc)
    moments = []
    last = t.astimezone(zone).utcoffset()
    while t.year == year:
        offset = t.astimezone(zone).utcoffset()
        if offset != last:
            moments.append(t)
        last = offset
        t += datetime.timedelta(minutes=30)
    if not moments:
        moments = [datetime.datetime(year, 3, 1, tzinfo=utc), datetime.datetime(year, 9, 1, tzinfo=utc)]
    for change in moments:
        for step in range(-8, 9):
            u = change + datetime.timedelta(minutes=30 * step)
            local = u.astimezone(zone).replace(tzinfo=None)
            back = local.replace(fold=0, tzinfo=zone).astimezone(utc)
            print(u.strftime('%Y%m%dT%H%M%SZ'), local.strftime('%Y%m%dT%H%M%S'),
                  back.strftime('%Y%m%dT%H%M%S'))
)";

/// Each UTC time around the zone's changes of the years, read on the PC's clock and back, by
/// the texts' readers, the zone table's conversions of the current zone and the bias at it, as
/// Python's zoneinfo gives them.
void expectTimesAroundTheChangesAsZoneinfo(const char* zoneName, const QStringList& years)
{
    SCOPED_TRACE(zoneName);
    // The zone becomes sys.argv[1] and the years follow it, the order in which the script reads
    // them.
    const auto python = support::runPython(QString::fromLatin1(kZoneScript),
                                           QStringList{QString::fromLatin1(zoneName)} + years);
    // A fatal check, since without the script's answers the lines below would have nothing to
    // compare with.
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    const QList<QByteArray> lines = python.output.trimmed().split('\n');
    // One sampled moment prints 17 lines (steps -8 to 8), so fewer would mean that the script
    // found nothing to sample.
    ASSERT_GE(lines.size(), 17);
    // A named object, so that it lives through the loop below; an unnamed one would be destroyed
    // at the end of its own statement. It comes before the load so that the table is read with
    // this zone in force.
    const support::PcZone zone(zoneName);
    CTimeZoneInfoHelper table;
    ASSERT_EQ(table.Load(), CTimeZoneInfoHelper::kAllZonesRead);
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        ASSERT_EQ(fields.size(), 3);
        const QString utc = QString::fromLatin1(fields[0]);
        const QString local = QString::fromLatin1(fields[1]);
        const QString back = QString::fromLatin1(fields[2]);
        SCOPED_TRACE(utc.toStdString());
        // The reader must choose the offset from the UTC instant itself, so both passes of a
        // repeated hour have to come out as the same local text.
        EXPECT_EQ(parsedLocal(utc), local);
        // Compared with the third field and not with the first: in the second pass of a repeated
        // hour the local text alone can only lead back to the first pass.
        EXPECT_EQ(parsedUtc(local), back);
        CDateTime converted;
        // The null zone stands for the current zone of the PC. The other direction below passes
        // null as well.
        ASSERT_EQ(table.UtcToLocal(dateOf(utc), converted, nullptr), S_OK);
        EXPECT_EQ(converted.Format(), local);
        ASSERT_EQ(table.LocalToUtc(dateOf(local), converted, nullptr), S_OK);
        EXPECT_EQ(converted.Format(), back);
        // A bias is UTC minus local time in minutes, hence negative east of Greenwich: for 02:30
        // in Berlin on 25 October 2009 it is 00:30 minus 02:30, that is -7200 seconds or -120
        // minutes.
        EXPECT_EQ(GetBiasAt(dateOf(local)), dateOf(back).SecondsSince(dateOf(local)) / 60);
    }
}

// The parameter is a zoneinfo name, which is handed both to Python and to PcZone.
class Zones : public testing::TestWithParam<const char*>
{
};

TEST_P(Zones, UtcTimesAroundTheChangesAgreeWithZoneinfo)
{
    expectTimesAroundTheChangesAsZoneinfo(GetParam(), {u"2009"_qs, u"2011"_qs});
}

TEST(Dates, UtcTimesAroundTheChangesOfPastYearsAgreeWithZoneinfo)
{
    // New York's summer time of 2006 ran from 2 April to 29 October, today's rules run it from 12
    // March to 5 November; Sydney's of 2007 ended on 25 March and began on 28 October, where
    // today's rules end it on 1 April and begin it on 7 October.
    expectTimesAroundTheChangesAsZoneinfo("America/New_York", {u"2006"_qs});
    expectTimesAroundTheChangesAsZoneinfo("Australia/Sydney", {u"2007"_qs});
}

// Berlin and Sydney have their summers in opposite halves of the year, so in Sydney summer time
// spans the turn of the year. Kolkata has no changes and takes the script's fallback to two fixed
// dates.
INSTANTIATE_TEST_SUITE_P(Dates, Zones,
                         testing::Values("Europe/Berlin", "Australia/Sydney", "Asia/Kolkata"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so the slash has to go: Europe/Berlin becomes
                             // Europe_Berlin.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

/// An instant around the end of summer time, and the text that the engines hand each other for
/// it: the PC's clock passes 02:00 to 03:00 twice in Sydney on 4 April 2027, and 01:00 to 02:00 in
/// New York on 7 November 2027.
struct ExchangedInstant
{
    const char* zone;
    const char16_t* utc;
    // Local time without Z as long as that text leads back to the same instant, otherwise the UTC
    // text with its Z.
    const char16_t* exchanged;
    // Belongs to the local time and not to the instant, so it is true for both passes of the
    // repeated hour.
    bool shownTwice;
};

// The rows stand on the borders of the repeated hour. Sydney goes from +11 to +10 at 16:00 UTC:
// 15:00 UTC shows 02:00 for the first time and is exchanged as local time, 16:00 UTC shows 02:00
// again and is exchanged in UTC, and 17:00 UTC shows 03:00, which is unique again. One second
// before the change, 15:59:59 UTC still belongs to the first pass.
constexpr ExchangedInstant kInstantsAroundTheEndOfSummerTime[] = {
    {"Australia/Sydney", u"20270403T143000Z", u"20270404T013000", false},
    {"Australia/Sydney", u"20270403T150000Z", u"20270404T020000", true},
    {"Australia/Sydney", u"20270403T155959Z", u"20270404T025959", true},
    {"Australia/Sydney", u"20270403T160000Z", u"20270403T160000Z", true},
    {"Australia/Sydney", u"20270403T163000Z", u"20270403T163000Z", true},
    {"Australia/Sydney", u"20270403T170000Z", u"20270404T030000", false},
    {"America/New_York", u"20271107T053000Z", u"20271107T013000", true},
    {"America/New_York", u"20271107T063000Z", u"20271107T063000Z", true},
    {"America/New_York", u"20271107T070000Z", u"20271107T020000", false},
    {"Asia/Kolkata", u"20271107T063000Z", u"20271107T120000", false},
};

TEST(Dates, TheSecondPassOfTheHourThatTheClockRepeatsIsExchangedInUtc)
{
    for (const ExchangedInstant& instant : kInstantsAroundTheEndOfSummerTime) {
        const support::PcZone zone(instant.zone);
        const QString utcText = QString::fromUtf16(instant.utc);
        SCOPED_TRACE(std::string(instant.zone) + " " + utcText.toStdString());
        CDateTime utc;
        // Read as it is, because FormatExchangeDateTime takes a UTC value and does the conversion
        // itself.
        ParseIsoDateTimeAsIs(&utcText, utc);
        const QString exchanged = FormatExchangeDateTime(utc, false);
        EXPECT_EQ(exchanged, QString::fromUtf16(instant.exchanged));
        // The round trip is the reason for the two forms. If 06:30 UTC in New York on 7 November
        // 2027 were written as local 01:30, it would be read as the first pass and come back as
        // 05:30 UTC.
        EXPECT_EQ(parsedUtc(exchanged), utc.Format());
        CDateTime local;
        ParseIsoDateTime(&utcText, local);
        // This one needs the local time, so the text is parsed a second time with conversion to
        // the PC's clock.
        EXPECT_EQ(IsShownTwice(CurrentZoneRules(), local), instant.shownTwice);
    }
}

TEST(Dates, WhetherTheClockShowsATimeTwiceFollowsTheRulesOfItsYear)
{
    for (const support::PastPass& pass : support::kPassesOfPastYears) {
        const support::PcZone zone(pass.zone);
        SCOPED_TRACE(std::string(pass.zone) + " " + QString::fromUtf16(pass.local).toStdString());
        // The table leaves firstPass empty for a local time that the clock shows once; for such a
        // row FirstPassOnSystemClock has to answer with an invalid date.
        const bool twice = *pass.firstPass != u'\0';
        const CDateTime first = FirstPassOnSystemClock(dateOf(pass.local));
        EXPECT_EQ(first.IsValid(), twice);
        if (twice) {
            EXPECT_EQ(first, dateOf(pass.firstPass));
            // The argument is UTC, since the local time is the same in both passes and could not
            // tell them apart.
            EXPECT_FALSE(IsSecondPassOnSystemClock(first));
        }
        const CDateTime last = dateOf(pass.lastPass);
        // For a time shown once, the last pass is the only one and must not count as a second
        // pass.
        EXPECT_EQ(IsSecondPassOnSystemClock(last), twice);
        // Either pass keeps its moment in the text that the engines hand each other.
        const QString exchanged = FormatExchangeDateTime(last, false);
        EXPECT_EQ(parsedUtc(exchanged), last.Format());
    }
}

/// A local time that the clock skips as its summer time begins, or shows twice as it ends, by the
/// rules of its year, is the moment that the offset before the skip, or the first pass, gives; a
/// time that only today's rules would skip or repeat is shown once.
TEST(Dates, ALocalTimeInTheHourThatTheClockSkipsOrRepeatsIsReadByTheRulesOfItsYear)
{
    // The same clock time is paired across years with different rules. In New York 01:30 on 29
    // October 2006 is repeated and takes the first pass at -4, giving 05:30 UTC, while 01:30 on 5
    // November 2006 is plain standard time at -5, giving 06:30 UTC. The skipped 02:30 of 14 March
    // 2027 takes the -5 in force before the skip and gives 07:30 UTC.
    const struct
    {
        const char* zone;
        const char16_t* local;
        const char16_t* utc;
    } cases[] = {
        {"America/New_York", u"20270314T023000", u"20270314T073000"},
        {"America/New_York", u"20060402T023000", u"20060402T073000"},
        {"America/New_York", u"20060312T023000", u"20060312T073000"},
        {"America/New_York", u"20061029T013000", u"20061029T053000"},
        {"America/New_York", u"20061105T013000", u"20061105T063000"},
        {"Australia/Sydney", u"20271003T023000", u"20271002T163000"},
        {"Australia/Sydney", u"20071028T023000", u"20071027T163000"},
        {"Australia/Sydney", u"20071007T023000", u"20071006T163000"},
        {"Asia/Kolkata", u"20270314T023000", u"20270313T210000"},
    };
    for (const auto& c : cases) {
        const support::PcZone zone(c.zone);
        const QString local = QString::fromUtf16(c.local);
        SCOPED_TRACE(std::string(c.zone) + " " + local.toStdString());
        EXPECT_EQ(parsedUtc(local), QString::fromUtf16(c.utc));
        // The bias must come from the same choice of offset as the conversion: 07:30 minus 02:30
        // makes 300 for New York's skipped time.
        EXPECT_EQ(GetBiasAt(dateOf(local)),
                  dateOf(QString::fromUtf16(c.utc)).SecondsSince(dateOf(local)) / 60);
    }
}

// One repeat rule, written once for CvRepeat and once as arguments for dateutil, so that both can
// be asked for the same series.
struct RuleCase
{
    const char* rule;
    const char* start;
    /// dateutil's arguments, or none when the rule has no usable end.
    const char* rrule;
};

// The rows cover the places where counting is easy to get wrong. "W2 MO TU #4" from Tuesday 10
// March 2026 counts its two-week steps in weeks from Monday: 10, 23 and 24 March, then 6 April.
// "MD1 31 #3" passes over short months: 31 January, March and May. "YD1 #3" from 29 February 2008
// falls only in leap years and ends in 2016. "W1 MO #3" starts on a Wednesday, which does not
// count, so it ends on 26 January.
constexpr RuleCase kRules[] = {
    {"D2 #3", "20090110T093000", "freq=DAILY, interval=2, count=3"},
    {"W1 MO WE FR #10", "20090105T080000", "freq=WEEKLY, byweekday=(MO, WE, FR), count=10"},
    {"W2 TU TH #7", "20090106T080000", "freq=WEEKLY, interval=2, byweekday=(TU, TH), count=7"},
    {"W2 MO TU #4", "20260310T080000", "freq=WEEKLY, interval=2, byweekday=(MO, TU), count=4"},
    {"W1 #5", "20090107T080000", "freq=WEEKLY, count=5"},
    {"W1 MO #3", "20090107T080000", "freq=WEEKLY, byweekday=MO, count=3"},
    {"MP1 1+ MO #6", "20090105T080000", "freq=MONTHLY, byweekday=MO(+1), count=6"},
    {"MP2 1- FR #4", "20090130T080000", "freq=MONTHLY, interval=2, byweekday=FR(-1), count=4"},
    {"MP1 5+ SU #3", "20090104T080000", "freq=MONTHLY, byweekday=SU(+5), count=3"},
    {"MD1 1 15 #5", "20090101T080000", "freq=MONTHLY, bymonthday=(1, 15), count=5"},
    {"MD1 LD #4", "20090131T080000", "freq=MONTHLY, bymonthday=-1, count=4"},
    {"MD1 31 #3", "20090131T080000", "freq=MONTHLY, bymonthday=31, count=3"},
    {"MD3 #4", "20090110T080000", "freq=MONTHLY, interval=3, count=4"},
    {"YM1 6 #5", "20090615T080000", "freq=YEARLY, bymonth=6, count=5"},
    {"YM2 3 9 #5", "20090310T080000", "freq=YEARLY, interval=2, bymonth=(3, 9), count=5"},
    {"YD1 #5", "20090305T080000", "freq=YEARLY, count=5"},
    {"YD1 #3", "20080229T080000", "freq=YEARLY, count=3"},
    {"YD2 #10", "20090305T080000", "freq=YEARLY, interval=2, count=10"},
    {"D1 #2000000000", "20090101T080000", nullptr},
    {"YM1 1 #2000000000", "20090101T080000", nullptr},
    {"MD1 1 #2000000000", "20090101T080000", nullptr},
};

/// What dateutil's rrule answers for each rule of the table that it can follow, one line a rule:
/// `printLine` prints it from `rule`, the rule's rrule from its start.
void rruleAnswers(const char* printLine, QList<QByteArray>& answers)
{
    // All rules go into one script, so Python starts once and not once for each rule.
    QString script = u"from dateutil.rrule import *\nimport datetime\n"_qs;
    for (const RuleCase& rule : kRules) {
        // No line is printed for these rows, so a caller must take an answer only for rows that
        // have an rrule, or every later comparison would be off by one.
        if (!rule.rrule)
            continue;
        // Each rule sets s and rule anew before printLine runs, so printLine must use these names
        // and end with a newline.
        script += QStringLiteral("s = datetime.datetime.strptime('%1', '%Y%m%dT%H%M%S')\n"
                                 "rule = rrule(%2, dtstart=s)\n")
                      .arg(QLatin1String(rule.start), QLatin1String(rule.rrule))
                  + QLatin1String(printLine);
    }
    const auto python = support::runPython(script);
    // A fatal check leaves only this helper, and it needs a void function, which is why the
    // answers go out through a reference. Callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    answers = python.output.trimmed().split('\n');
}

TEST(Dates, LastOccurrencesAgreeWithRrule)
{
    // In UTC the start's digits mean the same to CvRepeat as to the script, whose datetimes carry
    // no zone.
    const support::PcZone zone("UTC");
    QList<QByteArray> expected;
    ASSERT_NO_FATAL_FAILURE(
        rruleAnswers("print(list(rule)[-1].strftime('%Y%m%dT000000'))\n", expected));
    for (const RuleCase& rule : kRules) {
        CvRepeat repeat;
        repeat.Parse(QString::fromLatin1(rule.rule));
        // The end date is the day of the last occurrence at midnight, not its time of day; the
        // script prints T000000 to match.
        const QString end = repeat.GetEndDate(QString::fromLatin1(rule.start));
        if (!rule.rrule) {
            // A count of 2000000000 leads to no usable last date, so the rule is reported as open.
            EXPECT_EQ(end, QString::fromLatin1(kOpenEndDate)) << rule.rule;
            continue;
        }
        // takeFirst needs a list that is not empty, so running out of answers has to stop the test
        // here.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(end, QString::fromLatin1(expected.takeFirst())) << rule.rule;
    }
}

TEST(Dates, OccurrencesAgreeWithRrule)
{
    const support::PcZone zone("UTC");
    QList<QByteArray> expected;
    ASSERT_NO_FATAL_FAILURE(
        rruleAnswers("print(','.join(d.strftime('%Y%m%dT%H%M%S') for d in rule))\n", expected));
    for (const RuleCase& rule : kRules) {
        if (!rule.rrule)
            continue;
        CvRepeat repeat;
        repeat.Parse(QString::fromLatin1(rule.rule));
        const QString start = QString::fromLatin1(rule.start);
        ASSERT_FALSE(expected.isEmpty());
        // The window starts at the series' own start, which must be included, and reaches beyond
        // the last date of each compared rule, so the count alone ends the series.
        EXPECT_EQ(repeat.Occurrences(start, start, u"21000101T000000"_qs).join(u','),
                  QString::fromLatin1(expected.takeFirst()))
            << rule.rule;
    }
}

TEST(Dates, OccurrencesKeepToTheWindowTheEndAndTheExceptions)
{
    const support::PcZone zone("UTC");
    struct Case
    {
        const char* rule;
        // Parted by semicolons; an entry is either one occurrence with its time or a date that
        // stands for the whole day.
        const char* exceptions;
        const char* windowStart;
        const char* windowEnd;
        const char* occurrences;
    };
    // Each series starts on Monday 4 January 2027 at 09:00. In the first row the count of five
    // covers 4 to 8 January; dropping the 6th and the 8th leaves three, and no 9th is added to
    // make up for them. In the second row the six run from the 4th to the 9th, and the window
    // keeps the 6th and 7th, because the occurrence on the 8th falls exactly on the window's end.
    constexpr Case kCases[] = {
        // Excluded days still count towards the count.
        {"D1 #5", "20270106T090000;20270108", "20270101T000000", "20280101T000000",
         "20270104T090000,20270105T090000,20270107T090000"},
        // Before the window they count too; the window's end is left out.
        {"D1 #6", "", "20270106T000000", "20270108T090000", "20270106T090000,20270107T090000"},
        // An end date of a whole day takes that day's occurrence; one with a time, up to it.
        {"W1 MO 20270118T000000", "", "20270101T000000", "20280101T000000",
         "20270104T090000,20270111T090000,20270118T090000"},
        {"W1 MO 20270118T080000", "", "20270101T000000", "20280101T000000",
         "20270104T090000,20270111T090000"},
        // A series without end ends with the window.
        {"D1 #0", "", "20270110T000000", "20270112T000000", "20270110T090000,20270111T090000"},
    };
    for (const Case& test : kCases) {
        CvRepeat repeat;
        repeat.Parse(QString::fromLatin1(test.rule));
        repeat.SetExceptionDates(QString::fromLatin1(test.exceptions));
        EXPECT_EQ(repeat
                      .Occurrences(u"20270104T090000"_qs, QString::fromLatin1(test.windowStart),
                                   QString::fromLatin1(test.windowEnd))
                      .join(u','),
                  QString::fromLatin1(test.occurrences))
            << test.rule;
    }
}

/// A start or reference in UTC of a past year whose zone's rules differ from today's counts on
/// the day that that year's clock showed: 04:30 UTC on 1 November 2006 was 23:30 on Tuesday
/// 31 October in New York, 13:30 UTC on 27 March 2007 23:30 on Tuesday 27 March in Sydney, where
/// today's rules would give the next day at 00:30.
TEST(Dates, RulesCountAUtcTimeOfAPastYearOnTheDayOfThatYearsClock)
{
    // Each utc value is the same instant as its local value; byTodaysRules is the clock time that
    // an offset of the wrong year would give, one hour later and so on the next day.
    const struct
    {
        const char* zone;
        const char16_t* utc;
        const char16_t* local;
        const char16_t* byTodaysRules;
        const char16_t* occurrences;
    } cases[] = {
        {"America/New_York", u"20061101T043000Z", u"20061031T233000", u"20061101T003000",
         u"20061031T233000,20061107T233000,20061114T233000"},
        {"Australia/Sydney", u"20070327T133000Z", u"20070327T233000", u"20070328T003000",
         u"20070327T233000,20070403T233000,20070410T233000"},
    };
    // Formats a last-day rule after a shift by one day. The outcome depends on the day on which
    // the reference falls, so it shows which day a UTC reference was counted on.
    const auto shiftedForward = [](const QString& reference) {
        CvRepeat monthly;
        monthly.Parse(u"MD1 LD #3"_qs);
        monthly.ShiftForwardOneDay(reference, false);
        QString text;
        monthly.Format(text, nullptr, false);
        return text.toStdString();
    };
    for (const auto& row : cases) {
        const support::PcZone zone(row.zone);
        const QString utc = QString::fromUtf16(row.utc);
        SCOPED_TRACE(std::string(row.zone) + " " + utc.toStdString());
        CvRepeat weekly;
        weekly.Parse(u"W1 TU #3"_qs);
        // Counted on a Tuesday, the start itself is the first occurrence: 31 October, then 7 and
        // 14 November at 23:30. Taken as Wednesday 00:30, the series would begin a week later and
        // at another time of day.
        EXPECT_EQ(weekly.Occurrences(utc, utc, u"20080101T000000"_qs).join(u',').toStdString(),
                  QString::fromUtf16(row.occurrences).toStdString());
        EXPECT_EQ(shiftedForward(utc), shiftedForward(QString::fromUtf16(row.local)));
        // Shows that the probe can tell the two days apart; otherwise the equality above would
        // also hold for a shift that ignores its reference.
        EXPECT_NE(shiftedForward(utc), shiftedForward(QString::fromUtf16(row.byTodaysRules)));
    }
}

TEST(Dates, RulesFormatBackToTheirText)
{
    // These texts are already in the form that Format writes, with a count or an end date spelled
    // out, so they must come back unchanged.
    for (const char* text : {"W1 MO WE FR #10", "MP1 1+ SU 1- SA #0", "YD1 #5", "YM1 6 12 #3",
                             "D2 20091231T000000Z"}) {
        CvRepeat repeat;
        repeat.Parse(QString::fromLatin1(text));
        QString formatted;
        repeat.Format(formatted, nullptr, false);
        EXPECT_EQ(formatted, QString::fromLatin1(text));
    }
    CvRepeat byDay;
    byDay.Parse(u"MD1 1 15- LD 20021231T000000Z"_qs);
    QString formatted;
    byDay.Format(formatted, nullptr, false);
    // Marks are written in a normal form: a bare 1 becomes 1+, LD becomes 1-, and the marks from
    // the month's end follow in the order 1-, 15- although the text named 15- first.
    EXPECT_EQ(formatted, u"MD1 1+ 1- 15- 20021231T000000Z"_qs);
    CvRepeat unknown;
    unknown.Parse(u"X1 #3"_qs);
    // The variable still holds the rule from above, so an empty result also proves that Format
    // clears what was there.
    unknown.Format(formatted, nullptr, false);
    EXPECT_TRUE(formatted.isEmpty());
}

TEST(Dates, ShiftedStartsMoveTheMarks)
{
    // The rule gives neither count nor end, which Format writes as #0. Shifting back and then
    // forward has to restore the original day.
    CvRepeat weekly;
    weekly.Parse(u"W1 SU"_qs);
    weekly.ShiftBackOneDay(u"20090104T000000"_qs, false);
    QString text;
    weekly.Format(text, nullptr, false);
    EXPECT_EQ(text, u"W1 SA #0"_qs);
    weekly.ShiftForwardOneDay(u"20090103T000000"_qs, false);
    weekly.Format(text, nullptr, false);
    EXPECT_EQ(text, u"W1 SU #0"_qs);

    const support::PcZone zone("Europe/Berlin");
    CvRepeat ending;
    ending.Parse(u"D1 20091231T230000Z"_qs);
    ending.ShiftForwardOneDay(u"20090101T000000"_qs, true);
    // 23:00 UTC on 31 December is midnight of 1 January in Berlin; one day later makes 2 January,
    // stored as local time without Z. Adding a day to the UTC digits would give 1 January.
    EXPECT_EQ(ending.endDate, u"20100102T000000"_qs);
}

// One shift of a rule by a day: the rule before it, the date it is reckoned from, the direction,
// and the rule expected after it.
struct DayShift
{
    const char16_t* rule;
    const char16_t* reference;
    bool earlier;
    const char16_t* expected;
};

class ShiftedMarks : public testing::TestWithParam<DayShift>
{
};

TEST_P(ShiftedMarks, FollowTheStart)
{
    const DayShift& shift = GetParam();
    CvRepeat repeat;
    repeat.Parse(QString::fromUtf16(shift.rule));
    const QString reference = QString::fromUtf16(shift.reference);
    if (shift.earlier)
        repeat.ShiftBackOneDay(reference, false);
    else
        repeat.ShiftForwardOneDay(reference, false);
    QString text;
    repeat.Format(text, nullptr, false);
    EXPECT_EQ(text, QString::fromUtf16(shift.expected));
}

// Marks that cross a month's border depend on the reference. Back from the 1st with 31 January as
// reference, day 1 becomes 31 and day 15 becomes 14; a single mark takes the reference's own day,
// as 31 becomes 10 for 10 February. Months move only when the reference lies at the border: 30
// June going back turns 1 and 6 into 12 and 5, written in rising order, while 15 June leaves them
// alone. Going forward, December wraps round to January.
INSTANTIATE_TEST_SUITE_P(
    MonthDaysAndMonths, ShiftedMarks,
    testing::Values(DayShift{u"MD1 1 15 #5", u"20090131T000000", true, u"MD1 14+ 31+ #5"},
                    DayShift{u"MD1 1 15 #5", u"20090301T000000", false, u"MD1 2+ 16+ #5"},
                    DayShift{u"MD1 31 #2", u"20090210T000000", true, u"MD1 10+ #2"},
                    DayShift{u"MD1 28 #2", u"20090301T000000", false, u"MD1 1+ #2"},
                    DayShift{u"YM1 1 6 #3", u"20090630T000000", true, u"YM1 5 12 #3"},
                    DayShift{u"YM1 1 6 #3", u"20090601T000000", false, u"YM1 2 7 #3"},
                    DayShift{u"YM1 1 6 #3", u"20090615T000000", true, u"YM1 1 6 #3"},
                    DayShift{u"YM1 1 12 #3", u"20090101T000000", false, u"YM1 1 2 #3"}));

TEST(Dates, AlarmsKeepTheirFields)
{
    const QString text = u"20090110T090000Z;;;beep.wav"_qs;
    const CvAAlarm alarm(&text);
    EXPECT_EQ(alarm.runTime, u"20090110T090000Z"_qs);
    EXPECT_TRUE(alarm.snoozeTime.isEmpty());
    // An empty count is kept as -1 and not as 0, so that Format can leave the field empty again.
    EXPECT_EQ(alarm.repeatCount, -1);
    QString out;
    alarm.Format(out);
    EXPECT_EQ(out, text);
}

TEST(Dates, UtcOffsetsOfEveryBias)
{
    // The sign is turned round, and minutes appear only when they are not zero. INT_MIN is the
    // edge case: its magnitude 2147483648 does not fit an int, so it cannot simply be negated;
    // divided by 60 it gives 35791394 hours... of minutes and a rest of 8.
    const std::pair<int, const char*> cases[] = {
        {INT_MIN, "+35791394:08"},
        {INT_MIN + 1, "+35791394:07"},
        {-330, "+05:30"},
        {-60, "+01"},
        {-1, "+00:01"},
        {0, "+00"},
        {1, "-00:01"},
        {300, "-05"},
        {INT_MAX, "-35791394:07"},
    };
    for (const auto& [bias, text] : cases)
        EXPECT_EQ(FormatUtcOffset(bias), QString::fromLatin1(text)) << bias;
}

TEST(Dates, TextsOffsetsAndDays)
{
    const support::PcZone zone("Europe/Berlin");
    EXPECT_EQ(parsedLocal(u"20090701"_qs), u"20090701T000000"_qs);
    // A text too short for a date gives this fixed date, unlike the malformed texts below, which
    // give no date.
    EXPECT_EQ(parsedLocal(u"2009"_qs), u"19991231T000000"_qs);
    EXPECT_EQ(parsedLocal(u"20091332T250000"_qs), QString());
    EXPECT_EQ(parsedLocal(u"2009x701T120000"_qs), QString());
    EXPECT_EQ(parsedUtc(u"19600115T120000"_qs), u"19600115T110000"_qs);

    for (const auto& [bias, text] :
         {std::pair{-330, "+05:30"}, {-60, "+01"}, {0, "+00"}, {300, "-05"}}) {
        EXPECT_EQ(FormatUtcOffset(bias), QString::fromLatin1(text));
        // ParseUtcOffset answers in minutes east of UTC, the opposite sign of a bias: +05:30 is
        // 330 while the bias is -330.
        EXPECT_EQ(ParseUtcOffset(QString::fromLatin1(text)), -bias);
    }
    // The colon may be missing, and a single digit counts as hours, so -8 is -480 minutes.
    EXPECT_EQ(ParseUtcOffset(u"+0530"_qs), 330);
    EXPECT_EQ(ParseUtcOffset(u"-8"_qs), -480);
    EXPECT_EQ(ParseUtcOffset(u"Z"_qs), 0);

    QString text;
    // The last argument decides whether this date is written at all: with false the call returns 0
    // and leaves the text empty, with true it returns 1. The value is taken as UTC, so Berlin's
    // offset does not change it.
    EXPECT_EQ(FormatUtcDateTime(CDateTime(4501, 1, 1), text, false), 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(FormatUtcDateTime(CDateTime(4501, 1, 1), text, true), 1);
    EXPECT_EQ(text, u"45010101T000000Z"_qs);

    CDateTime last;
    // The fields follow the Windows SYSTEMTIME layout for a yearly change: month 10, weekday 0 for
    // Sunday, 5 for the last one in the month, hour 3. October 2009 has only four Sundays, so the
    // fifth falls back to the 25th.
    TransitionDate({0, 10, 0, 5, 3, 0, 0, 0}, 2009, last);
    EXPECT_EQ(last.Format(), u"20091025T030000"_qs);
    // 1900 is divisible by 100 but not by 400 and so is no leap year; 2000 is one.
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(GetBiasAt(CDateTime(2009, 7, 1, 12)), -120);
    EXPECT_EQ(GetBiasAt(CDateTime(2009, 1, 1, 12)), -60);

    const CDateTime start(2009, 3, 29, 2);
    const CDateTime end(2009, 10, 25, 3);
    // July lies between March and October and selects the first text. With the two dates
    // exchanged, as below, the period runs over the turn of the year, and July falls outside it.
    EXPECT_EQ(SelectByDaylight(u"in"_qs, true, start, end, u"out"_qs, u"20090701T000000"_qs),
              u"in"_qs);
    EXPECT_EQ(SelectByDaylight(u"in"_qs, true, end, start, u"out"_qs, u"20090701T000000"_qs),
              u"out"_qs);
}

TEST(Dates, ExtendedDatesAreWrittenInTheBasicForm)
{
    // Missing seconds are filled with 00. Texts that are already basic, empty, or lack the
    // two-digit month and day come back as they were.
    const std::pair<const char*, const char*> cases[] = {
        {"1980-01-02", "19800102"},
        {"1980-01-02T10:30:00Z", "19800102T103000Z"},
        {"1980-01-02T10:30", "19800102T103000"},
        {"19800102", "19800102"},
        {"19800102T103000", "19800102T103000"},
        {"1980-1-2", "1980-1-2"},
        {"", ""},
    };
    for (const auto& [given, basic] : cases)
        EXPECT_EQ(BasicIsoDateText(QString::fromLatin1(given)), QString::fromLatin1(basic))
            << given;
}

TEST(Dates, PhoneZonesMatchTheTable)
{
    const support::PcZone zone("Europe/Berlin");
    CTimeZoneInfoHelper helper;
    ASSERT_EQ(helper.Load(), CTimeZoneInfoHelper::kAllZonesRead);
    ASSERT_NE(helper.GetCurrentZone(), nullptr);
    // The fields are the flag, the offset in summer, the start and end of summer time in UTC, and
    // two zone names, which may be empty.
    const QString daylight = u"TRUE;+02;20090329T010000Z;20091025T010000Z;;"_qs;
    const CTimeZoneInfo* found = helper.FindZone(u"+01"_qs, daylight);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->tzi.bias, -60);
    EXPECT_EQ(found->tzi.daylightBias, -60);
    // Asking again must give the same entry of the table, not merely an equal one.
    EXPECT_EQ(helper.FindZone(u"+01"_qs, daylight), found);

    // The offset alone does not settle the match: with FALSE a zone without summer time has to be
    // found, although New York shares the standard offset -05.
    const CTimeZoneInfo* eastern = helper.FindZone(u"-05"_qs, u"FALSE"_qs);
    ASSERT_NE(eastern, nullptr);
    EXPECT_EQ(eastern->tzi.bias, 300);
    EXPECT_FALSE(eastern->HasDaylightRules());

    CDateTime local;
    ASSERT_EQ(helper.UtcToLocal(CDateTime(2009, 7, 1, 12), local, found), S_OK);
    EXPECT_EQ(local.Format(), u"20090701T140000"_qs);
    ASSERT_EQ(helper.UtcToLocal(CDateTime(2009, 1, 1, 12), local, found), S_OK);
    EXPECT_EQ(local.Format(), u"20090101T130000"_qs);
    // The hour after the autumn change is standard time.
    ASSERT_EQ(helper.UtcToLocal(CDateTime(2009, 10, 25, 1, 30), local, found), S_OK);
    EXPECT_EQ(local.Format(), u"20091025T023000"_qs);

    // Three years from the value's own 2009 on. The dates are worked out anew for each year as the
    // last Sundays of March and October, so the days differ: 29, 28 and 27 March.
    QStringList rules;
    ASSERT_EQ(helper.BuildDaylightRules(u"+01"_qs, daylight, 3, rules, false), S_OK);
    EXPECT_EQ(rules, (QStringList{u"TRUE;+02;20090329T010000Z;20091025T010000Z;;"_qs,
                                  u"TRUE;+02;20100328T010000Z;20101031T010000Z;;"_qs,
                                  u"TRUE;+02;20110327T010000Z;20111030T010000Z;;"_qs}));
}

TEST(Dates, ADaylightValueIsMovedToAnotherYearByItsZone)
{
    const support::PcZone zone("Europe/Berlin");
    CTimeZoneInfoHelper helper;
    ASSERT_EQ(helper.Load(), CTimeZoneInfoHelper::kAllZonesRead);
    const QString daylight = u"TRUE;+02;20060326T010000Z;20061029T010000Z;CET;CEST"_qs;
    QString moved = u"untouched"_qs;
    ASSERT_EQ(helper.MakeDaylightValue(u"+01"_qs, daylight, 2011, moved), S_OK);
    // The day moves from 26 to 27 March as the zone's rule asks for 2011, while the offset and
    // both names are carried over from the given value.
    EXPECT_EQ(moved, u"TRUE;+02;20110327T010000Z;20111030T010000Z;CET;CEST"_qs);

    // Filled again so that the check at the end can show that neither the failure nor S_FALSE
    // wrote to it.
    moved = u"untouched"_qs;
    EXPECT_EQ(helper.MakeDaylightValue(u"+13:45"_qs, daylight, 2011, moved), E_FAIL);
    // S_FALSE is a success code in COM, so a caller that tests only for failure would go on with a
    // text that was not set.
    EXPECT_EQ(helper.MakeDaylightValue(u"-05"_qs, u"FALSE"_qs, 2011, moved), S_FALSE);
    EXPECT_EQ(moved, u"untouched"_qs);
}

TEST(Dates, CalendarDaylightValuesArePerYear)
{
    auto memory = platform::createMemoryStream(
        "BEGIN:VCALENDAR\r\nTZ:+11\r\nDAYLIGHT:TRUE;+11;20081005T020000;20090405T030000;;\r\n"
        "DAYLIGHT:TRUE;+11;20091004T020000;20100404T030000;;\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    // The stream works on a raw pointer, so memory is declared first and thus destroyed after it.
    CvStream stream(memory.get());
    CvData data;
    EXPECT_EQ(ReadCalendarTimeZone(data, stream, true, true), S_OK);
    ASSERT_EQ(data.GetCount(), 2);
    // The value joins the two changes that fall in 2009: the start of 4 October from the second
    // line and the end of 5 April from the first. The end therefore comes before the start, as in
    // a southern year.
    EXPECT_EQ(data.GetAt(1)->GetValue(), u"TRUE;+11;20091004T020000;20090405T030000;;"_qs);

    auto plain = platform::createMemoryStream("BEGIN:VCALENDAR\r\nTZ:-05\r\nEND:VCALENDAR\r\n");
    CvStream other(plain.get());
    CvData zoneOnly;
    EXPECT_EQ(ReadCalendarTimeZone(zoneOnly, other, true, true), S_OK);
    ASSERT_EQ(zoneOnly.GetCount(), 2);
    // Without a DAYLIGHT line the second property is still added, with the value FALSE, so callers
    // find two properties in both cases.
    EXPECT_EQ(zoneOnly.GetAt(1)->GetValue(), u"FALSE"_qs);
}

} // namespace
