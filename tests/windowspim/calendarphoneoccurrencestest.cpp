// The dates that a calendar series has on the phone, checked against python3-dateutil's rrule:
// a rule that the phone can repeat gives it exactly the series' occurrences, and one that it
// cannot goes as the first occurrence that takes place, never as a rule on other dates.

#include "calendarfixture.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/repeat.h"

#include "support/process.h"

using namespace syncmodel;
using windowspimtest::CalendarTest;

namespace {

/// The occurrences that python3-dateutil gives each series in its window, one line a series:
/// the starts on Berlin's clock joined by ",". Each argument is "start|rule|cancelled
/// starts|window end".
constexpr const char16_t* kDateutilOccurrences = uR"(
import sys
from datetime import datetime
from zoneinfo import ZoneInfo
from dateutil.rrule import rrulestr

def moment(text):
    return datetime.strptime(text, "%Y%m%dT%H%M%S").replace(tzinfo=ZoneInfo("Europe/Berlin"))

for argument in sys.argv[1:]:
    start, rule, cancelled, end = argument.split("|")
    skipped = {moment(text) for text in cancelled.split(",") if text}
    found = rrulestr(rule, dtstart=moment(start)).between(moment(start), moment(end), inc=True)
    print(",".join(d.strftime("%Y%m%dT%H%M%S") for d in found
                   if d < moment(end) and d not in skipped))
)";

/// The years of each series that are compared.
constexpr int kYearsCompared = 3;

struct Series
{
    const char* name;
    const char16_t* start;
    const char16_t* rule;
    /// Starts that the series leaves out, joined by ",".
    const char16_t* cancelled;
    /// Whether the phone repeats the series; otherwise it has one occurrence.
    bool repeatsOnPhone;
};

// The starts are on the PC's clock (Berlin), which is the phone's.
const Series kSeries[] = {
    // Days and weeks of the year, which the phone has no rule for: a yearly rule on the start's
    // day would give 29 February where the 60th day of 2025 is 1 March, one day where the week
    // has seven.
    {"60th day of the year", u"20240229T090000", u"FREQ=YEARLY;BYYEARDAY=60", u"", false},
    {"60th day, the first cancelled", u"20240229T090000", u"FREQ=YEARLY;BYYEARDAY=60",
     u"20240229T090000", false},
    {"first and last day of the year", u"20240101T090000", u"FREQ=YEARLY;BYYEARDAY=1,-1", u"",
     false},
    {"every day of the ninth week", u"20240226T090000", u"FREQ=YEARLY;BYWEEKNO=9", u"", false},
    {"Thursday of the ninth week, the first cancelled", u"20240229T090000",
     u"FREQ=YEARLY;BYWEEKNO=9;BYDAY=TH", u"20240229T090000", false},
    {"Monday of the last week, the first cancelled", u"20241223T090000",
     u"FREQ=YEARLY;BYWEEKNO=-1;BYDAY=MO", u"20241223T090000", false},
    {"week 1 from a year's end, the first cancelled", u"20241230T090000",
     u"FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO,FR", u"20241230T090000", false},
    {"weeks of Sunday from a year's end, the first cancelled", u"20241229T090000",
     u"FREQ=YEARLY;BYWEEKNO=1,-1;BYDAY=SU;WKST=SU", u"20241229T090000", false},
    // Parts that the other rules of the phone would drop.
    {"Friday the 13th", u"20240913T090000", u"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", u"", false},
    {"first of January and July", u"20240101T090000", u"FREQ=MONTHLY;BYMONTH=1,7;BYMONTHDAY=1", u"",
     false},
    {"Tuesdays of March", u"20240305T090000", u"FREQ=WEEKLY;BYMONTH=3;BYDAY=TU", u"", false},
    {"twice a day", u"20240220T090000", u"FREQ=DAILY;BYHOUR=9,17", u"", false},
    {"fortnights from Sunday", u"20240204T090000", u"FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO;WKST=SU",
     u"", false},
    {"second Sunday of May among its days", u"20240512T090000",
     u"FREQ=YEARLY;BYMONTH=5;BYDAY=SU;BYMONTHDAY=8,9,10,11,12,13,14", u"", false},
    // A place without a month counts in the year.
    {"20th Monday of the year", u"20240513T090000", u"FREQ=YEARLY;BYDAY=20MO", u"", false},
    {"tenth Sunday of the year, the first cancelled", u"20240310T090000", u"FREQ=YEARLY;BYDAY=10SU",
     u"20240310T090000", false},
    {"second Sunday of the year, the first cancelled", u"20240114T090000", u"FREQ=YEARLY;BYDAY=2SU",
     u"20240114T090000", true},
    // Rules that the phone holds, with the same occurrences.
    {"first Monday of the year", u"20240101T090000", u"FREQ=YEARLY;BYDAY=1MO", u"", true},
    {"last Friday of the year", u"20241227T090000", u"FREQ=YEARLY;BYDAY=-1FR", u"", true},
    {"every day at the start's hour", u"20240220T090000", u"FREQ=DAILY;BYHOUR=9;COUNT=30", u"",
     true},
    {"fortnights from Monday", u"20240220T090000", u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH", u"",
     true},
    {"one Sunday in a fortnight from Sunday", u"20240204T090000",
     u"FREQ=WEEKLY;INTERVAL=2;BYDAY=SU;WKST=SU", u"", true},
    {"yearly", u"20240220T090000", u"FREQ=YEARLY", u"20250220T090000", true},
    {"yearly on the start's day", u"20240220T090000", u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=20", u"",
     true},
    {"last Friday", u"20240126T090000", u"FREQ=MONTHLY;BYDAY=-1FR;COUNT=12", u"", true},
    {"second Sunday of May", u"20240512T090000", u"FREQ=YEARLY;BYMONTH=5;BYDAY=2SU", u"", true},
    {"the 15th", u"20240215T090000", u"FREQ=MONTHLY;BYMONTHDAY=15;UNTIL=20250101T000000Z", u"",
     true},
};

QString windowEnd(const Series& series)
{
    const CDateTime start = ReadDateTime(QString::fromUtf16(series.start));
    return FormatLocal(CDateTime(start.GetYear() + kYearsCompared, start.GetMonth(), 1));
}

QStringList dateutilOccurrences()
{
    QStringList arguments;
    for (const Series& series : kSeries)
        arguments << QStringList{QString::fromUtf16(series.start), QString::fromUtf16(series.rule),
                                 QString::fromUtf16(series.cancelled), windowEnd(series)}
                         .join(u'|');
    return support::readWithPython(QString::fromUtf16(kDateutilOccurrences), arguments)
        .split(u'\n');
}

QString calendarText(const Series& series)
{
    QString text = u"BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:series\nSUMMARY:Series\n"
                   u"DTSTART;TZID=Europe/Berlin:%1\nRRULE:%2\n"_qs.arg(
                       QString::fromUtf16(series.start), QString::fromUtf16(series.rule));
    if (*series.cancelled)
        text += u"EXDATE;TZID=Europe/Berlin:%1\n"_qs.arg(QString::fromUtf16(series.cancelled));
    return text + u"END:VEVENT\nEND:VCALENDAR\n"_qs;
}

/// The starts that the phone's entry gives in the window: its rule's, or its own start.
QStringList phoneOccurrences(const CEntry& entry, const QString& end)
{
    const CvData& data = *entry.GetData();
    const QString start =
        data.Find(u"DTSTART"_qs) ? data.Find(u"DTSTART"_qs)->GetValue() : QString();
    const CvProperty* rule = data.Find(u"RRULE"_qs);
    if (!rule)
        return {start};
    CvRepeat repeat;
    repeat.Parse(rule->GetValue());
    if (const CvProperty* cancelled = data.Find(u"EXDATE"_qs))
        repeat.SetExceptionDates(cancelled->GetValue());
    return repeat.Occurrences(start, start, end);
}

} // namespace

TEST_F(CalendarTest, EverySeriesHasTheOccurrencesOfItsRuleOnThePhoneOrItsFirstAlone)
{
    const QStringList expected = dateutilOccurrences();
    ASSERT_GE(expected.size(), qsizetype(std::size(kSeries)));
    for (std::size_t row = 0; row < std::size(kSeries); ++row) {
        const Series& series = kSeries[row];
        SCOPED_TRACE(series.name);
        const QStringList occurrences = expected[qsizetype(row)].split(u',');
        ASSERT_GT(occurrences.size(), 1) << "dateutil gives a series";

        const auto calendar = calendarOf(calendarText(series));
        const auto phone =
            calendar->EventToVCal(calendar->Collection(kAppointments).GetAt(0), kAppointments);
        ASSERT_TRUE(phone);
        const QStringList onPhone = phoneOccurrences(*phone, windowEnd(series));
        EXPECT_EQ(bool(phone->GetData()->Find(u"RRULE"_qs)), series.repeatsOnPhone)
            << onPhone.join(u',').toStdString();
        if (series.repeatsOnPhone)
            EXPECT_EQ(onPhone, occurrences);
        else
            EXPECT_EQ(onPhone, occurrences.mid(0, 1));
    }
}

/// A series that the phone cannot repeat goes as its first occurrence that takes place at that
/// occurrence's moment, also where the series' clock and the PC's change to summer time on other
/// days: Sydney's goes forward on 3 October 2027, while Berlin keeps its summer time and UTC has
/// none, so that a series there at 18:00 on Sydney's clock on the 1st is at 19:00 on the 3rd.
TEST_F(CalendarTest, ASeriesGoesAsItsFirstOccurrenceThatTakesPlaceAtItsMomentAcrossThePcsChange)
{
    const support::PcZone sydney("Australia/Sydney");
    const struct
    {
        const char* clock;
        const char16_t* start;
        const char16_t* phoneStart;
    } cases[] = {
        {"Berlin's", u"DTSTART;TZID=Europe/Berlin:20271001T100000", u"20271003T190000"},
        {"UTC's", u"DTSTART:20271001T080000Z", u"20271003T190000"},
        {"the PC's", u"DTSTART:20271001T180000", u"20271003T180000"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.clock);
        const QString start = QString::fromUtf16(each.start);
        // The first occurrence cancelled, at the start's own time.
        const QString cancelled = u"EXDATE"_qs + start.mid(qsizetype(qstrlen("DTSTART")));
        const auto calendar = calendarOf(
            u"BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:series\nSUMMARY:Series\n%1\n"
            u"RRULE:FREQ=MONTHLY;BYMONTHDAY=1,3,5;COUNT=6\n%2\nEND:VEVENT\nEND:VCALENDAR\n"_qs.arg(
                start, cancelled));
        const auto phone =
            calendar->EventToVCal(calendar->Collection(kAppointments).GetAt(0), kAppointments);
        ASSERT_TRUE(phone);
        EXPECT_EQ(phone->GetData()->Find(u"RRULE"_qs), nullptr);
        ASSERT_TRUE(phone->GetData()->Find(u"DTSTART"_qs));
        EXPECT_EQ(phone->GetData()->Find(u"DTSTART"_qs)->GetValue().toStdString(),
                  QString::fromUtf16(each.phoneStart).toStdString());
    }
}
