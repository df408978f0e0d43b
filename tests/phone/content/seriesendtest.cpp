// A series that a file ends after a count of occurrences starts on the phone at its first one and
// ends at the start of its last one, counted on the phone's own clock, where its times stay when
// summer time begins or ends between them; python3-dateutil counts the same series in the
// phone's zone.

#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct CountedSeries
{
    const char* zone;
    /// The first occurrence on the zone's clock.
    const char* start;
    /// As the file writes it, iCalendar's or vCalendar 1.0's.
    const char* rule;
    /// The same rule in iCalendar's words, for the reader; empty where `rule` is one.
    const char* readerRule = "";
};

std::ostream& operator<<(std::ostream& out, const CountedSeries& series)
{
    return out << series.zone << " " << series.start << " " << series.rule;
}

/// The starts of the series' first and last occurrences, in UTC as the phone's dump writes them,
/// on a line each.
constexpr char16_t kFirstAndLast[] = uR"(
import datetime, sys
from zoneinfo import ZoneInfo
from dateutil import rrule

zone, start, rule = sys.argv[1:4]
written = datetime.datetime.strptime(start, '%Y%m%dT%H%M%S').replace(tzinfo=ZoneInfo(zone))
series = list(rrule.rrulestr(rule, dtstart=written))
for occurrence in (series[0], series[-1]):
    print(occurrence.astimezone(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ'))
)";

/// An iCalendar event in the zone, or a vCalendar 1.0 one at the same moment in UTC.
QByteArray calendarOf(const CountedSeries& series)
{
    const QByteArray rule(series.rule);
    if (rule.contains("FREQ="))
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:counted\r\nDTSTART;TZID="
               + QByteArray(series.zone) + ':' + series.start
               + "\r\nSUMMARY:Counted\r\nRRULE:" + rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QDateTime local =
        QDateTime::fromString(QString::fromLatin1(series.start), u"yyyyMMdd'T'HHmmss"_qs);
    const QByteArray utc = local.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:" + utc
           + "\r\nSUMMARY:Counted\r\nRRULE:" + rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

class CountedSeriesEnd : public ::testing::TestWithParam<CountedSeries>
{
};

TEST_P(CountedSeriesEnd, StartsAndEndsAtItsFirstAndLastOccurrencesOnThePhonesClock)
{
    const CountedSeries& series = GetParam();
    const support::PcZone zone(series.zone);
    const support::VirtualPhone device;
    device.importData(u"vcs"_qs, calendarOf(series));

    const QJsonArray calendar = device.dump(u"calendar"_qs);
    ASSERT_EQ(calendar.size(), 1);
    const QString readerRule =
        QString::fromLatin1(*series.readerRule ? series.readerRule : series.rule);
    const QStringList firstAndLast =
        support::readWithPython(
            QString::fromUtf16(kFirstAndLast),
            {QString::fromLatin1(series.zone), QString::fromLatin1(series.start), readerRule})
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(firstAndLast.size(), 2);
    EXPECT_EQ(calendar[0][u"start"_qs].toString().toStdString(), firstAndLast[0].toStdString());
    EXPECT_EQ(calendar[0][u"recurrence"_qs][u"end"_qs].toString().toStdString(),
              firstAndLast[1].toStdString());
}

// Summer time ends on 29 October 2023 in Berlin and on 2 April 2023 in Sydney, where it begins
// on 1 October 2023; in 2024 they are 27 October and 6 October.
INSTANTIATE_TEST_SUITE_P(
    AcrossAChangeOfTheClock, CountedSeriesEnd,
    ::testing::Values(
        CountedSeries{"Europe/Berlin", "20230929T100000", "FREQ=MONTHLY;COUNT=4;BYDAY=-1FR"},
        CountedSeries{"Europe/Berlin", "20230929T100000", "MP1 1- FR #4",
                      "FREQ=MONTHLY;COUNT=4;BYDAY=-1FR"},
        CountedSeries{"Europe/Berlin", "20231015T093000", "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=15"},
        CountedSeries{"Europe/Berlin", "20231020T100000", "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=5"},
        CountedSeries{"Europe/Berlin", "20231020T080000", "FREQ=WEEKLY;COUNT=4;BYDAY=FR"},
        CountedSeries{"Europe/Berlin", "20231016T080000", "FREQ=WEEKLY;COUNT=6;BYDAY=MO,TH"},
        CountedSeries{"Europe/Berlin", "20231027T070000", "FREQ=DAILY;COUNT=5"},
        CountedSeries{"Europe/Berlin", "20231028T120000", "FREQ=YEARLY;COUNT=2"},
        CountedSeries{"Australia/Sydney", "20230224T100000", "FREQ=MONTHLY;COUNT=4;BYDAY=-1FR"},
        CountedSeries{"Australia/Sydney", "20230915T093000", "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=15"},
        CountedSeries{"Australia/Sydney", "20230320T080000", "FREQ=WEEKLY;COUNT=5;BYDAY=MO"},
        CountedSeries{"Australia/Sydney", "20230930T070000", "FREQ=DAILY;INTERVAL=2;COUNT=3"},
        CountedSeries{"Australia/Sydney", "20231003T120000", "FREQ=YEARLY;COUNT=2"},
        CountedSeries{"Australia/Sydney", "20230320T120000", "FREQ=YEARLY;COUNT=2;BYMONTH=4"}));

} // namespace
