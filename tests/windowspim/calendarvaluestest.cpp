// Rules, dates, durations, alarms and exception dates between the calendar's form and the phone's.

#include "calendarfixture.h"

#include "support/clockchanges.h"
#include "support/pczone.h"

#include "syncmodel/vobject/objectcodes.h"

#include <span>
#include <vector>

using namespace syncmodel;
using windowspimtest::CalendarTest;

namespace {

/// A Tuesday, the 20th, in the PC's zone.
const QString kStart = u"DTSTART;TZID=\"Europe/Berlin\":20240220T090000"_qs;

struct RuleCase
{
    const char16_t* from;
    const char16_t* to;
};

QString valueOr(const std::unique_ptr<CvProperty>& property, const QString& none = u"none"_qs)
{
    return property ? property->GetValue() : none;
}

using RuleConversion = std::unique_ptr<CvProperty> (CICalHelper::*)(const CvProperty* rule,
                                                                    const CvProperty* start);

/// Repeat rules turned from one form into the other, from the Tuesday start.
class CalendarRules : public CalendarTest
{
protected:
    /// Each rule of `cases`, turned by `convert`, gives its expected text.
    void expectRules(std::span<const RuleCase> cases, RuleConversion convert)
    {
        const auto start = property(kStart);
        for (const RuleCase& rule : cases) {
            const auto from = property(u"RRULE:"_qs + QString::fromUtf16(rule.from));
            EXPECT_EQ(valueOr(((*m_calendar).*convert)(from.get(), start.get())),
                      QString::fromUtf16(rule.to))
                << QString::fromUtf16(rule.from).toStdString();
        }
    }
};

} // namespace

// The rules that come back as they left are the rows of EveryRowTranslatesBackToItself; these
// two tables hold the ones that the other side writes in a form of its own.

TEST_F(CalendarRules, GoToThePhone)
{
    const RuleCase cases[] = {
        {u"FREQ=WEEKLY;INTERVAL=2", u"W2 TU #0"},
        {u"FREQ=WEEKLY;BYDAY=1MO", u"W1 #0"},
        {u"FREQ=MONTHLY;BYMONTHDAY=15", u"MD1 15+ #0"},
        {u"FREQ=MONTHLY", u"MD1 20+ #0"},
        // A position among several days picks one of them, which the phone cannot say: the
        // rule is not written rather than one that falls on other days.
        {u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", u"none"},
        {u"FREQ=MONTHLY;BYMONTHDAY=1,15;BYSETPOS=1", u"none"},
        {u"FREQ=WEEKLY;BYDAY=MO;BYSETPOS=1", u"none"},
        {u"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=7", u"none"},
        // On one weekday the position is that weekday's week.
        {u"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1", u"MP1 1- MO #0"},
        {u"FREQ=MONTHLY;BYDAY=tu;BYSETPOS=2", u"MP1 2+ TU #0"},
        {u"FREQ=YEARLY;BYMONTH=2;BYDAY=SU;BYSETPOS=1", u"MP12 1+ SU #0"},
        {u"FREQ=MONTHLY;BYDAY=6MO", u"MP1 1+ MO #0"},
        // Every Monday of the month is the Monday of each of its weeks.
        {u"FREQ=MONTHLY;BYDAY=MO", u"MP1 1+ MO 2+ MO 3+ MO 4+ MO 5+ MO #0"},
        // A yearly rule on weekdays or days of the month that its start is not on would repeat
        // on the start's day there.
        {u"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", u"none"},
        {u"FREQ=YEARLY;BYDAY=MO", u"none"},
        {u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=1,15", u"none"},
        {u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=20", u"YM1 2 #0"},
        {u"FREQ=YEARLY", u"YM1 2 #0"},
        {u"FREQ=weekly;byday=mo", u"W1 MO #0"},
        {u"FREQ=DAILY;UNTIL=20240301", u"D1 20240301T000000"},
        {u"FREQ=DAILY;UNTIL=2024030108", u"D1 #0"},
        {u"FREQ=DAILY;COUNT=3;UNTIL=20240301", u"D1 #3"},
        {u"FREQ=HOURLY;INTERVAL=2", u"none"},
        // Every day of some weekdays is a weekly rule on them; days of the month or months, or
        // weekdays every other day, the phone cannot say.
        {u"FREQ=DAILY;BYDAY=MO,WE;COUNT=4", u"W1 MO WE #4"},
        {u"FREQ=DAILY;INTERVAL=2;BYDAY=MO", u"none"},
        {u"FREQ=DAILY;BYMONTH=3", u"none"},
        {u"FREQ=DAILY;BYMONTHDAY=1,15", u"none"},
    };
    expectRules(cases, &CICalHelper::RRuleToVCal);
}

TEST_F(CalendarRules, ATimeOfDayThatIsTheStartsOwnIsReadOnTheStartsClock)
{
    // 09:00 in UTC is 10:00 in Berlin: the rule's hour is that of its start's clock.
    const struct
    {
        const char16_t* start;
        const char16_t* rule;
        const char16_t* phone;
    } cases[] = {
        {u"DTSTART:20240220T090000Z", u"FREQ=DAILY;BYHOUR=9", u"D1 #0"},
        {u"DTSTART:20240220T090000Z", u"FREQ=DAILY;BYHOUR=10", u"none"},
        {u"DTSTART;TZID=Europe/Berlin:20240220T090000", u"FREQ=DAILY;BYHOUR=9;BYMINUTE=0",
         u"D1 #0"},
        {u"DTSTART:20240220T090000", u"FREQ=DAILY;BYHOUR=9", u"D1 #0"},
    };
    for (const auto& [start, rule, phone] : cases) {
        const auto written =
            m_calendar->RRuleToVCal(property(u"RRULE:"_qs + QString::fromUtf16(rule)).get(),
                                    property(QString::fromUtf16(start)).get());
        EXPECT_EQ(valueOr(written), QString::fromUtf16(phone))
            << QString::fromUtf16(start).toStdString() << " "
            << QString::fromUtf16(rule).toStdString();
    }
}

TEST_F(CalendarRules, ComeFromThePhone)
{
    const RuleCase cases[] = {
        {u"D1 #0", u"FREQ=DAILY"},
        {u"YD1 60 #0", u"none"},
        {u"D1 #3 20240301T000000", u"FREQ=DAILY;UNTIL=20240301T080000Z"},
    };
    expectRules(cases, &CICalHelper::RRuleToICal);
}

TEST_F(CalendarRules, ThePhonesEndOnADayAloneKeepsTheLastOccurrenceOfASeriesInUtc)
{
    // The phone gives its end as the PC's date; a series in UTC at 11:00 takes place on it.
    const auto start = property(u"DTSTART:20270424T110000Z"_qs);
    const auto rule = property(u"RRULE:W1 SA 20270626T000000"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToICal(rule.get(), start.get())),
              u"FREQ=WEEKLY;UNTIL=20270626T110000Z;BYDAY=SA"_qs);
}

TEST_F(CalendarRules, EveryRowTranslatesBackToItself)
{
    // Each row both ways, so that a rule that the phone changes nothing of comes back as it
    // left, whichever side it came from.
    const RuleCase rows[] = {
        {u"FREQ=DAILY;COUNT=10", u"D1 #10"},
        {u"FREQ=DAILY;INTERVAL=2", u"D2 #0"},
        {u"FREQ=DAILY;UNTIL=20240301T080000Z", u"D1 20240301T090000"},
        {u"FREQ=WEEKLY;BYDAY=MO,WE,FR", u"W1 MO WE FR #0"},
        {u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=MO", u"W2 MO WE #0"},
        {u"FREQ=MONTHLY;BYMONTHDAY=1,15", u"MD1 1+ 15+ #0"},
        {u"FREQ=MONTHLY;BYMONTHDAY=-1", u"MD1 1- #0"},
        {u"FREQ=MONTHLY;BYDAY=1TU", u"MP1 1+ TU #0"},
        {u"FREQ=MONTHLY;BYDAY=2TU", u"MP1 2+ TU #0"},
        {u"FREQ=MONTHLY;BYDAY=3TU", u"MP1 3+ TU #0"},
        {u"FREQ=MONTHLY;BYDAY=4TU", u"MP1 4+ TU #0"},
        {u"FREQ=MONTHLY;BYDAY=5MO", u"MP1 5+ MO #0"},
        {u"FREQ=MONTHLY;BYDAY=-1FR", u"MP1 1- FR #0"},
        {u"FREQ=MONTHLY;BYDAY=-2FR", u"MP1 2- FR #0"},
        {u"FREQ=MONTHLY;BYDAY=-3FR", u"MP1 3- FR #0"},
        {u"FREQ=MONTHLY;BYDAY=-4FR", u"MP1 4- FR #0"},
        {u"FREQ=MONTHLY;BYDAY=-5FR", u"MP1 5- FR #0"},
        {u"FREQ=MONTHLY;INTERVAL=3;BYDAY=5SU,5SA", u"MP3 5+ SU SA #0"},
        // A yearly rule by weekday keeps the start's month: without it the rule means the
        // first Sunday of the year.
        {u"FREQ=YEARLY;BYDAY=1SU;BYMONTH=2", u"MP12 1+ SU #0"},
        {u"FREQ=YEARLY;INTERVAL=2;BYDAY=1SU;BYMONTH=2", u"MP24 1+ SU #0"},
        {u"FREQ=YEARLY;BYMONTH=3", u"YM1 3 #0"},
    };
    expectRules(rows, &CICalHelper::RRuleToVCal);
    std::vector<RuleCase> back;
    for (const RuleCase& row : rows)
        back.push_back({row.to, row.from});
    expectRules(back, &CICalHelper::RRuleToICal);
}

TEST_F(CalendarTest, TheEndOfARuleIsInThePcsTimeAsItsStartIs)
{
    // 09:00 in New York is 15:00 on the PC: the phone's series ends on its last occurrence, and
    // an end on a day alone comes back at the start's time of that day.
    const auto start = property(u"DTSTART;TZID=\"America/New_York\":20240301T090000"_qs);
    const auto phoneStart = m_calendar->DateToVCal(start.get(), false);
    ASSERT_TRUE(phoneStart);
    EXPECT_EQ(phoneStart->GetValue(), u"20240301T150000"_qs);
    const auto rule = property(u"RRULE:FREQ=DAILY;UNTIL=20240305T140000Z"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToVCal(rule.get(), start.get())), u"D1 20240305T150000"_qs);
    for (const QString& end : {u"D1 20240305T150000"_qs, u"D1 20240305T000000"_qs}) {
        const auto phoneRule = property(u"RRULE:"_qs + end);
        EXPECT_EQ(valueOr(m_calendar->RRuleToICal(phoneRule.get(), start.get())),
                  u"FREQ=DAILY;UNTIL=20240305T140000Z"_qs)
            << end.toStdString();
    }
}

TEST_F(CalendarTest, ARuleEndsOnThePhonesLastOccurrenceWhereOneClockChangedSinceItsStart)
{
    // 09:30 UTC is 20:30 in Sydney until its summer time ends on 4 April 2027, and 09:00 in New
    // York is 15:00 in Berlin until New York's begins on 14 March: the phone repeats each series
    // at that time of day on the PC's clock, where its last occurrence lies an hour from the
    // UNTIL's moment; that end comes back as the UNTIL.
    const struct
    {
        const char* pcZone;
        const char16_t* start;
        const char16_t* rule;
        const char16_t* phoneRule;
    } cases[] = {
        {"Australia/Sydney", u"DTSTART:20270327T093000Z",
         u"RRULE:FREQ=DAILY;UNTIL=20270414T093000Z", u"D1 20270414T203000"},
        {"Europe/Berlin", u"DTSTART;TZID=\"America/New_York\":20270301T090000",
         u"RRULE:FREQ=DAILY;UNTIL=20270320T130000Z", u"D1 20270320T150000"},
        // A zone on the other side of the PC's day; a weekly series; the PC's own zone.
        {"Australia/Sydney", u"DTSTART;TZID=\"America/New_York\":20270301T090000",
         u"RRULE:FREQ=DAILY;UNTIL=20270410T130000Z", u"D1 20270411T010000"},
        {"America/New_York", u"DTSTART:20270302T140000Z",
         u"RRULE:FREQ=WEEKLY;UNTIL=20270330T140000Z;BYDAY=TU", u"W1 TU 20270330T090000"},
        {"Australia/Sydney", u"DTSTART;TZID=\"Australia/Sydney\":20270327T203000",
         u"RRULE:FREQ=DAILY;UNTIL=20270414T103000Z", u"D1 20270414T203000"},
        {"Australia/Sydney", u"DTSTART:20270327T093000Z", u"RRULE:FREQ=DAILY;COUNT=5", u"D1 #5"},
    };
    for (const auto& series : cases) {
        const support::PcZone pcZone(series.pcZone);
        SCOPED_TRACE(QString::fromUtf16(series.start).toStdString());
        CICalHelper calendar;
        const auto start = property(QString::fromUtf16(series.start));
        const auto rule = property(QString::fromUtf16(series.rule));
        EXPECT_EQ(valueOr(calendar.RRuleToVCal(rule.get(), start.get())),
                  QString::fromUtf16(series.phoneRule));
        const auto phoneRule = property(u"RRULE:"_qs + QString::fromUtf16(series.phoneRule));
        EXPECT_EQ(u"RRULE:"_qs + valueOr(calendar.RRuleToICal(phoneRule.get(), start.get())),
                  QString::fromUtf16(series.rule));
    }
}

TEST_F(CalendarTest, ARulesDaysMoveWithAStartThatFallsOnAnotherDayInThePcsTime)
{
    // Monday 20:00 in New York is Tuesday 02:00 on the PC, the phone's time: the phone repeats
    // on its own days, so the days move with the start, and come back.
    const auto start = property(u"DTSTART;TZID=\"America/New_York\":20240219T200000"_qs);
    const RuleCase rows[] = {
        {u"FREQ=WEEKLY;BYDAY=MO,WE", u"W1 TU TH #0"},
        {u"FREQ=MONTHLY;BYMONTHDAY=19", u"MD1 20+ #0"},
        {u"FREQ=MONTHLY;BYDAY=3MO", u"MP1 3+ TU #0"},
        {u"FREQ=YEARLY;BYMONTH=2", u"YM1 2 #0"},
    };
    for (const RuleCase& row : rows) {
        const auto rule = property(u"RRULE:"_qs + QString::fromUtf16(row.from));
        EXPECT_EQ(valueOr(m_calendar->RRuleToVCal(rule.get(), start.get())),
                  QString::fromUtf16(row.to));
        const auto phoneRule = property(u"RRULE:"_qs + QString::fromUtf16(row.to));
        EXPECT_EQ(valueOr(m_calendar->RRuleToICal(phoneRule.get(), start.get())),
                  QString::fromUtf16(row.from));
    }
    const auto weekly = property(u"RRULE:FREQ=WEEKLY"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToVCal(weekly.get(), start.get())), u"W1 TU #0"_qs);
    // The last day of January in New York is the first of February on the PC: the month moves.
    const auto monthEnd = property(u"DTSTART;TZID=\"America/New_York\":20240131T200000"_qs);
    const auto january = property(u"RRULE:FREQ=YEARLY;BYMONTH=1"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToVCal(january.get(), monthEnd.get())), u"YM1 2 #0"_qs);
    const auto february = property(u"RRULE:YM1 2 #0"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToICal(february.get(), monthEnd.get())),
              u"FREQ=YEARLY;BYMONTH=1"_qs);
    // A day is the same day in every zone.
    const auto day = property(u"DTSTART;VALUE=DATE:20240219"_qs);
    const auto dayRule = property(u"RRULE:FREQ=WEEKLY;BYDAY=MO"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToVCal(dayRule.get(), day.get())), u"W1 MO #0"_qs);
    // A floating start, and one of a zone that nothing defines, is on the PC's clock already:
    // late on a Monday, its days stay Mondays.
    for (const char16_t* late :
         {u"DTSTART:20240219T233000", u"DTSTART;TZID=Nowhere/Else:20240219T233000"}) {
        const auto lateStart = property(QString::fromUtf16(late));
        EXPECT_EQ(valueOr(m_calendar->RRuleToVCal(dayRule.get(), lateStart.get())), u"W1 MO #0"_qs)
            << QString::fromUtf16(late).toStdString();
        const auto phoneRule = property(u"RRULE:W1 MO #0"_qs);
        EXPECT_EQ(valueOr(m_calendar->RRuleToICal(phoneRule.get(), lateStart.get())),
                  u"FREQ=WEEKLY;BYDAY=MO"_qs)
            << QString::fromUtf16(late).toStdString();
    }
}

TEST_F(CalendarTest, AnEndWithoutZoneTakesTheFormOfItsStart)
{
    const auto rule = property(u"RRULE:D1 20240301T000000"_qs);
    const auto allDay = property(u"DTSTART;VALUE=DATE:20240220"_qs);
    const auto floating = property(u"DTSTART:20240220T090000"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToICal(rule.get(), allDay.get())),
              u"FREQ=DAILY;UNTIL=20240301"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToICal(rule.get(), floating.get())),
              u"FREQ=DAILY;UNTIL=20240301T000000"_qs);
    const auto leapDay = property(u"DTSTART;VALUE=DATE:20240229"_qs);
    EXPECT_EQ(valueOr(m_calendar->RRuleToICal(property(u"RRULE:YM1 2 #0"_qs).get(), leapDay.get())),
              u"FREQ=YEARLY"_qs);
}

TEST_F(CalendarTest, DurationsGiveEnds)
{
    const struct
    {
        const char16_t* start;
        const char16_t* duration;
        const char16_t* end;
    } cases[] = {
        {u"DTSTART;TZID=X:20080301T090000", u"PT1H30M",
         u"DTEND;VALUE=DATE-TIME;TZID=\"X\":20080301T103000"},
        {u"DTSTART;VALUE=DATE:20080301", u"P1D", u"DTEND;VALUE=DATE:20080302"},
        {u"DTSTART;VALUE=DATE:20080301", u"PT12H", u"DTEND;VALUE=DATE-TIME:20080301T120000"},
        {u"DTSTART:20080301T090000", u"-PT15M", u"DTEND;VALUE=DATE-TIME:20080301T084500"},
        {u"DTSTART:20080301T090000", u"P1W", u"DTEND;VALUE=DATE-TIME:20080308T090000"},
        {u"DTSTART:20080301T090000", u"1H", u"none"},
        // Hours pass in real time on the night that the clock changes; days keep the clock's
        // time. Each start is read in its own zone, the PC's being Berlin's.
        {u"DTSTART;TZID=Europe/Berlin:20270328T013000", u"PT2H",
         u"DTEND;VALUE=DATE-TIME;TZID=\"Europe/Berlin\":20270328T043000"},
        {u"DTSTART;TZID=Europe/Berlin:20271031T013000", u"PT2H",
         u"DTEND;VALUE=DATE-TIME;TZID=\"Europe/Berlin\":20271031T023000"},
        {u"DTSTART;TZID=Europe/Berlin:20270327T090000", u"PT24H",
         u"DTEND;VALUE=DATE-TIME;TZID=\"Europe/Berlin\":20270328T100000"},
        {u"DTSTART;TZID=Europe/Berlin:20270327T090000", u"P1D",
         u"DTEND;VALUE=DATE-TIME;TZID=\"Europe/Berlin\":20270328T090000"},
        {u"DTSTART;TZID=America/New_York:20270314T013000", u"PT2H",
         u"DTEND;VALUE=DATE-TIME;TZID=\"America/New_York\":20270314T043000"},
        {u"DTSTART:20270328T013000", u"PT2H", u"DTEND;VALUE=DATE-TIME:20270328T043000"},
        // A TZID that the file defines nowhere and no zone of the PC bears: the start is a time
        // of the PC's clock, and so is its end.
        {u"DTSTART;TZID=Nowhere/Undefined:20270328T013000", u"PT2H",
         u"DTEND;VALUE=DATE-TIME;TZID=\"Nowhere/Undefined\":20270328T043000"},
        {u"DTSTART:20270328T003000Z", u"PT2H", u"DTEND;VALUE=DATE-TIME:20270328T023000Z"},
    };
    for (const auto& test : cases) {
        const auto end = m_calendar->DurationToEnd(
            property(u"DURATION:"_qs + QString::fromUtf16(test.duration)).get(),
            property(QString::fromUtf16(test.start)).get(), u"DTEND"_qs);
        QString text = end ? end->GetName() + u';' + end->GetParameters() + u':' + end->GetValue()
                           : u"none"_qs;
        EXPECT_EQ(text.replace(u";:"_qs, u":"_qs).toStdString(),
                  QString::fromUtf16(test.end).toStdString());
    }
}

TEST_F(CalendarTest, DatesConvertBetweenTheForms)
{
    const auto utc = m_calendar->DateToVCal(property(u"DTSTART:20080301T080000Z"_qs).get(), false);
    EXPECT_EQ(valueOr(utc), u"20080301T090000"_qs);
    const auto dayBefore =
        m_calendar->DateToVCal(property(u"DTEND;VALUE=DATE:20080302"_qs).get(), true);
    EXPECT_EQ(valueOr(dayBefore), u"20080301T000000"_qs);
    const auto newYork = m_calendar->DateToVCal(
        property(u"DTSTART;TZID=America/New_York:20080301T090000"_qs).get(), false);
    EXPECT_EQ(valueOr(newYork), u"20080301T150000"_qs);

    const auto allDay = m_calendar->DateToICal(property(u"DTEND:20080301T000000"_qs).get(), nullptr,
                                               nullptr, true, true);
    ASSERT_TRUE(allDay);
    EXPECT_EQ(allDay->GetParameters(), u"VALUE=DATE"_qs);
    EXPECT_EQ(allDay->GetValue(), u"20080302"_qs);
    const auto stored = property(u"DTSTART;TZID=\"America/New_York\":20080301T090000"_qs);
    const auto kept = m_calendar->DateToICal(property(u"DTSTART:20080301T150000"_qs).get(),
                                             stored.get(), nullptr, false, false);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetParameters(), u"VALUE=DATE-TIME;TZID=\"America/New_York\""_qs);
    EXPECT_EQ(kept->GetValue(), u"20080301T090000"_qs);
    EXPECT_EQ(CICalHelper::GetValueType(property(u"X;VALUE=DATE-TIME:1"_qs).get()),
              u"DATE-TIME"_qs);
    EXPECT_EQ(CICalHelper::GetValueType(property(u"X;VALUE=DATE:1"_qs).get()), u"DATE"_qs);
}

TEST_F(CalendarTest, ATimeInUtcNamesItsMomentWithATzidOfUtcToo)
{
    // Berlin 09:00 and New York 03:00 are 08:00 UTC; a zone of UTC must not be taken for
    // another one listed with "UTC" in its name.
    const struct
    {
        const char* zone;
        const char16_t* local;
    } zones[] = {{"Europe/Berlin", u"20270108T090000"}, {"America/New_York", u"20270108T030000"}};
    const char16_t* values[] = {u"DTSTART;TZID=UTC:20270108T080000Z",
                                u"DTSTART;TZID=UTC:20270108T080000",
                                u"DTSTART;TZID=\"UTC\";VALUE=DATE-TIME:20270108T080000Z"};
    for (const auto& pc : zones) {
        const support::PcZone pcZone(pc.zone);
        for (const char16_t* value : values) {
            CICalHelper calendar;
            const auto start = property(QString::fromUtf16(value));
            EXPECT_EQ(valueOr(calendar.DateToVCal(start.get(), false)),
                      QString::fromUtf16(pc.local))
                << pc.zone << ' ' << QString::fromUtf16(value).toStdString();
            CDateTime utc;
            ASSERT_EQ(calendar.GetUtcValue(start.get(), utc), S_OK);
            EXPECT_EQ(FormatLocal(utc), u"20270108T080000"_qs)
                << pc.zone << ' ' << QString::fromUtf16(value).toStdString();
        }
    }
}

TEST_F(CalendarTest, ATimeInTheHourThatAClockRepeatsKeepsItsMomentBothWays)
{
    // Sydney's clock passes 02:00 to 03:00 twice on 4 April 2027, New York's 01:00 to 02:00 on
    // 7 November 2027: the second pass goes in UTC, which a time of the clock alone cannot say.
    const struct
    {
        const char* pcZone;
        const char16_t* stored;
        const char16_t* calendar;
        const char16_t* exchanged;
        const char16_t* written;
    } cases[] = {
        {"Australia/Sydney", nullptr, u"DTSTART:20270403T160000Z", u"20270403T160000Z",
         u"DTSTART;VALUE=DATE-TIME:20270403T160000Z"},
        {"Australia/Sydney", nullptr, u"DTSTART:20270403T150000Z", u"20270404T020000",
         u"DTSTART;VALUE=DATE-TIME;TZID=\"Australia/Sydney\":20270404T020000"},
        {"Australia/Sydney", u"DTSTART;TZID=\"America/New_York\":20271107T010000",
         u"DTSTART;TZID=\"America/New_York\":20271107T013000", u"20271107T163000",
         u"DTSTART;VALUE=DATE-TIME;TZID=\"America/New_York\":20271107T013000"},
        {"Australia/Sydney", u"DTSTART;TZID=\"America/New_York\":20271107T010000",
         u"DTSTART:20271107T063000Z", u"20271107T173000",
         u"DTSTART;VALUE=DATE-TIME:20271107T063000Z"},
        {"America/New_York", nullptr, u"DTSTART:20271107T063000Z", u"20271107T063000Z",
         u"DTSTART;VALUE=DATE-TIME:20271107T063000Z"},
    };
    for (const auto& time : cases) {
        const support::PcZone pcZone(time.pcZone);
        SCOPED_TRACE(std::string(time.pcZone) + " "
                     + QString::fromUtf16(time.calendar).toStdString());
        CICalHelper calendar;
        const auto stored = time.stored ? property(QString::fromUtf16(time.stored)) : nullptr;
        const auto exchanged =
            calendar.DateToVCal(property(QString::fromUtf16(time.calendar)).get(), false);
        ASSERT_TRUE(exchanged);
        EXPECT_EQ(exchanged->GetValue(), QString::fromUtf16(time.exchanged));
        const auto written =
            calendar.DateToICal(exchanged.get(), stored.get(), nullptr, false, false);
        ASSERT_TRUE(written);
        EXPECT_EQ(
            u"%1;%2:%3"_qs.arg(written->GetName(), written->GetParameters(), written->GetValue()),
            QString::fromUtf16(time.written));
    }
}

TEST_F(CalendarTest, AFloatingTimeChangedOnThePhoneStaysFloating)
{
    // The phone's time is the PC's local time, as a floating one is.
    const auto stored = property(u"DTSTART:20270109T080000"_qs);
    const auto back = m_calendar->DateToICal(property(u"DTSTART:20270109T100000"_qs).get(),
                                             stored.get(), nullptr, false, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetParameters(), u"VALUE=DATE-TIME"_qs);
    EXPECT_EQ(back->GetValue(), u"20270109T100000"_qs);
    const auto fromUtc = m_calendar->DateToICal(property(u"DTSTART:20270109T070000Z"_qs).get(),
                                                stored.get(), nullptr, false, false);
    ASSERT_TRUE(fromUtc);
    EXPECT_EQ(fromUtc->GetValue(), u"20270109T080000"_qs);
}

TEST_F(CalendarTest, AlarmsKeepTheirLeadWhereThePhoneCanExpressIt)
{
    const auto start = property(u"DTSTART:20080301T120000"_qs);
    const struct
    {
        int minutesBefore;
        const char16_t* trigger;
    } cases[] = {
        {15, u"-PT15M"},
        {90, u"20080301T093000Z"},
        {120, u"-PT120M"},
        {1440, u"-P1D"},
        {2160, u"20080228T230000Z"},
        {20160, u"-P2W"},
        {14400, u"20080220T110000Z"},
        {0, u"20080301T110000Z"},
    };
    for (const auto& test : cases) {
        const QString runTime =
            CDateTime(2008, 3, 1, 12, 0, 0).AddMinutes(-test.minutesBefore).Format();
        const auto trigger = m_calendar->AAlarmToTrigger(
            property(u"AALARM:"_qs + runTime + u";;;"_qs).get(), start.get(), nullptr);
        EXPECT_EQ(valueOr(trigger), QString::fromUtf16(test.trigger)) << test.minutesBefore;
    }
    // An alarm set from the end counts from the end, 13:00, or from the start of an entry that
    // has none.
    const auto end = property(u"DTEND:20080301T130000"_qs);
    const struct
    {
        const char16_t* trigger;
        bool withEnd;
        const char16_t* alarm;
    } back[] = {
        {u"TRIGGER;RELATED=END:-PT5M", true, u"20080301T125500"},
        {u"TRIGGER;RELATED=END:-PT5M", false, u"20080301T115500"},
        {u"TRIGGER;RELATED=START:-PT5M", true, u"20080301T115500"},
        {u"TRIGGER:-P1DT2H", true, u"20080229T100000"},
        {u"TRIGGER:-PT1440M", true, u"20080229T120000"},
        {u"TRIGGER:PT0M", false, u"20080301T120000"},
        {u"TRIGGER;VALUE=DATE-TIME:20080301T100000Z", true, u"20080301T110000"},
    };
    for (const auto& test : back) {
        const auto alarm =
            m_calendar->TriggerToAAlarm(property(QString::fromUtf16(test.trigger)).get(),
                                        start.get(), test.withEnd ? end.get() : nullptr);
        EXPECT_EQ(valueOr(alarm), QString::fromUtf16(test.alarm))
            << QString::fromUtf16(test.trigger).toStdString();
    }
    EXPECT_FALSE(m_calendar->TriggerToAAlarm(property(u"TRIGGER:-PT5M"_qs).get(), nullptr));
}

/// A lead across a change of summer time, in the PC's zone: the alarm's local time and the TRIGGER
/// that holds it, counted back from the start.
struct LeadAcrossAChange
{
    const char* zone;
    const char16_t* start;
    const char16_t* alarm;
    const char16_t* trigger;
};

/// A start in the PC's zone of a case, to turn an alarm into a TRIGGER and a TRIGGER back into
/// the alarm's time there.
class LeadInItsZone
{
public:
    LeadInItsZone(const char* zone, std::unique_ptr<CvProperty> start)
        : m_zone(zone)
        , m_start(std::move(start))
    {}

    std::unique_ptr<CvProperty> triggerOf(const CvProperty* alarm)
    {
        return m_calendar.AAlarmToTrigger(alarm, m_start.get(), nullptr);
    }

    QString alarmOf(const CvProperty* trigger)
    {
        return valueOr(m_calendar.TriggerToAAlarm(trigger, m_start.get()));
    }

private:
    const support::PcZone m_zone;
    CICalHelper m_calendar;
    const std::unique_ptr<CvProperty> m_start;
};

/// An alarm before a change of the clock keeps its moment in the TRIGGER as a calendar reads it:
/// a lead of whole days on the clock as days, which keep the time of the clock, and any other in
/// minutes of real time, which count the hour that the clock skips or repeats.
TEST_F(CalendarTest, AnAlarmAcrossAChangeOfTheClockKeepsItsMomentBothWays)
{
    const LeadAcrossAChange cases[] = {
        {"Europe/Berlin", u"20270328T040000", u"20270327T040000", u"-P1D"},
        {"Europe/Berlin", u"20270328T040000", u"20270321T040000", u"-P1W"},
        {"Europe/Berlin", u"20270328T040000", u"20270327T030000", u"-PT1440M"},
        {"Europe/Berlin", u"20270328T040000", u"20270328T010000", u"-PT120M"},
        {"Europe/Berlin", u"20271031T040000", u"20271030T040000", u"-P1D"},
        {"Europe/Berlin", u"20271031T040000", u"20271031T010000", u"-PT240M"},
        {"Australia/Sydney", u"20270404T040000", u"20270403T040000", u"-P1D"},
        {"Australia/Sydney", u"20270404T040000", u"20270404T010000", u"-PT240M"},
        {"Australia/Sydney", u"20271003T040000", u"20271002T040000", u"-P1D"},
        {"Australia/Sydney", u"20271003T040000", u"20271003T010000", u"-PT120M"},
    };
    for (const LeadAcrossAChange& lead : cases) {
        const QString alarm = QString::fromUtf16(lead.alarm);
        SCOPED_TRACE(std::string(lead.zone) + " " + alarm.toStdString());
        LeadInItsZone inItsZone(lead.zone,
                                property(u"DTSTART:"_qs + QString::fromUtf16(lead.start)));
        const auto trigger = inItsZone.triggerOf(property(u"AALARM:"_qs + alarm + u";;;"_qs).get());
        EXPECT_EQ(valueOr(trigger), QString::fromUtf16(lead.trigger));
        EXPECT_EQ(inItsZone.alarmOf(trigger.get()), alarm);
    }
}

/// A TRIGGER that another calendar wrote rings where that calendar rings it: days on the clock,
/// hours and minutes in real time, an hour apart on the day that the clock changes.
TEST_F(CalendarTest, AStoredLeadAcrossAChangeOfTheClockCountsDaysOnTheClockAndHoursInRealTime)
{
    const LeadAcrossAChange cases[] = {
        {"Europe/Berlin", u"20270328T040000", u"20270327T040000", u"-P1D"},
        {"Europe/Berlin", u"20270328T040000", u"20270327T030000", u"-PT24H"},
        {"Europe/Berlin", u"20270328T040000", u"20270327T030000", u"-PT1440M"},
        {"Europe/Berlin", u"20270328T040000", u"20270327T020000", u"-P1DT2H"},
        {"Europe/Berlin", u"20270328T040000", u"20270328T013000", u"-PT90M"},
        {"Europe/Berlin", u"20271031T040000", u"20271030T040000", u"-P1D"},
        {"Europe/Berlin", u"20271031T040000", u"20271030T050000", u"-PT24H"},
        {"Europe/Berlin", u"20271031T040000", u"20271031T013000", u"-PT210M"},
        {"Australia/Sydney", u"20270404T040000", u"20270403T040000", u"-P1D"},
        {"Australia/Sydney", u"20270404T040000", u"20270403T050000", u"-PT24H"},
        {"Australia/Sydney", u"20270404T040000", u"20270404T013000", u"-PT210M"},
        {"Australia/Sydney", u"20271003T040000", u"20271002T040000", u"-P1D"},
        {"Australia/Sydney", u"20271003T040000", u"20271002T030000", u"-PT24H"},
        {"Australia/Sydney", u"20271003T040000", u"20271003T013000", u"-PT90M"},
    };
    for (const LeadAcrossAChange& lead : cases) {
        const QString trigger = QString::fromUtf16(lead.trigger);
        SCOPED_TRACE(std::string(lead.zone) + " " + QString::fromUtf16(lead.start).toStdString()
                     + " " + trigger.toStdString());
        LeadInItsZone inItsZone(lead.zone,
                                property(u"DTSTART:"_qs + QString::fromUtf16(lead.start)));
        EXPECT_EQ(inItsZone.alarmOf(property(u"TRIGGER:"_qs + trigger).get()),
                  QString::fromUtf16(lead.alarm));
    }
}

/// The alarms of the mornings that the clock changes ring at their own moment in UTC.
TEST_F(CalendarTest, AnAlarmOnTheMorningOfAChangeRingsAtItsMoment)
{
    for (const support::AlarmAcrossAChange& change : support::kAlarmsAcrossAChange) {
        const support::PcZone zone(change.zone);
        CICalHelper calendar;
        SCOPED_TRACE(std::string(change.zone) + " "
                     + QString::fromUtf16(change.start).toStdString());
        const auto start = property(u"DTSTART:"_qs + QString::fromUtf16(change.start));
        const auto trigger = calendar.AAlarmToTrigger(
            property(u"AALARM:"_qs + QString::fromUtf16(change.alarm)).get(), start.get(), nullptr);
        EXPECT_EQ(valueOr(trigger), QString::fromUtf16(change.ringsAt));
        EXPECT_EQ(valueOr(calendar.TriggerToAAlarm(trigger.get(), start.get())),
                  QString::fromUtf16(change.alarm));
    }
}

TEST_F(CalendarTest, AnAlarmTimeThatDoesNotReadKeepsTheStoredReminder)
{
    CEntry phone(0, kVEvent);
    phone.GetData()->AddProperty(property(u"AALARM:not a time"_qs));
    CEntry stored(0, kVAlarm);
    stored.GetData()->AddProperty(property(u"ACTION:DISPLAY"_qs));
    stored.GetData()->AddProperty(property(u"TRIGGER:-PT10M"_qs));
    const auto kept = m_calendar->MergeAlarm(phone, &stored, nullptr, nullptr);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->GetData()->GetCount(), 2);
    EXPECT_EQ(kept->GetData()->Find(u"TRIGGER"_qs)->GetValue(), u"-PT10M"_qs);
    EXPECT_FALSE(m_calendar->MergeAlarm(phone, nullptr, nullptr, nullptr));
}

/// The lines of a VALARM but its TRIGGER and its id, "ACTION:DISPLAY|DESCRIPTION:Leave".
QString alarmLines(const CEntry* alarm)
{
    QStringList lines;
    for (const auto& line : alarm->GetData()->Properties()) {
        if (line->GetName() != u"TRIGGER" && line->GetName() != u"X-WR-ALARMUID")
            lines << line->GetName() + u':' + line->GetValue();
    }
    return lines.join(u'|');
}

TEST_F(CalendarTest, AnAlarmThatShowsATextOrSoundsStaysSoBothWays)
{
    const auto start = property(u"DTSTART:20080301T120000"_qs);
    const struct
    {
        const char16_t* action;
        const char16_t* phone;
    } toPhone[] = {
        {u"ACTION:DISPLAY", u"AALARM:20080301T115000|DALARM:20080301T115000"},
        {u"ACTION:AUDIO", u"AALARM:20080301T115000"},
        {u"ACTION:EMAIL", u"AALARM:20080301T115000"},
    };
    for (const auto& test : toPhone) {
        CEntry component(0, kVEvent);
        auto alarm = std::make_unique<CEntry>(0, kVAlarm);
        alarm->GetData()->AddProperty(property(QString::fromUtf16(test.action)));
        alarm->GetData()->AddProperty(property(u"TRIGGER:-PT10M"_qs));
        component.SubEntries().Add(std::move(alarm));
        CvData data;
        m_calendar->AddAlarmToVCal(data, &component, start.get(), nullptr);
        QStringList lines;
        for (const auto& line : data.Properties())
            lines << line->GetName() + u':' + line->GetValue();
        EXPECT_EQ(lines.join(u'|'), QString::fromUtf16(test.phone))
            << QString::fromUtf16(test.action).toStdString();
    }

    // The phone's alarm, a sound one or one that shows a text, over what the calendar stored.
    const struct
    {
        const char16_t* stored;
        bool display;
        const char16_t* written;
    } fromPhone[] = {
        {nullptr, true, u"ACTION:DISPLAY|DESCRIPTION:Reminder"},
        {nullptr, false, u"ACTION:AUDIO"},
        {u"ACTION:DISPLAY|DESCRIPTION:Leave", true, u"ACTION:DISPLAY|DESCRIPTION:Leave"},
        // A phone that cannot tell the kinds apart gives an alarm that sounds.
        {u"ACTION:DISPLAY|DESCRIPTION:Leave", false, u"ACTION:DISPLAY|DESCRIPTION:Leave"},
        {u"ACTION:AUDIO|ATTACH:bell.wav", true,
         u"ACTION:DISPLAY|DESCRIPTION:Reminder|ATTACH:bell.wav"},
        {u"ACTION:AUDIO|ATTACH:bell.wav", false, u"ACTION:AUDIO|ATTACH:bell.wav"},
        {u"ACTION:EMAIL|DESCRIPTION:Mail|SUMMARY:Due", false,
         u"ACTION:EMAIL|DESCRIPTION:Mail|SUMMARY:Due"},
    };
    for (const auto& test : fromPhone) {
        CEntry phone(0, kVEvent);
        phone.GetData()->AddProperty(property(u"AALARM:20080301T115000;;;"_qs));
        if (test.display)
            phone.GetData()->AddProperty(property(u"DALARM:20080301T115000;;;"_qs));
        CEntry stored(0, kVAlarm);
        for (const QString& line :
             QString::fromUtf16(test.stored ? test.stored : u"").split(u'|', Qt::SkipEmptyParts))
            stored.GetData()->AddProperty(property(line));
        stored.GetData()->AddProperty(property(u"TRIGGER:-PT5M"_qs));
        const auto merged =
            m_calendar->MergeAlarm(phone, test.stored ? &stored : nullptr, start.get(), nullptr);
        ASSERT_TRUE(merged);
        EXPECT_EQ(alarmLines(merged.get()), QString::fromUtf16(test.written))
            << (test.stored ? QString::fromUtf16(test.stored).toStdString() : "none");
        EXPECT_EQ(merged->GetData()->Find(u"TRIGGER"_qs)->GetValue(), u"-PT10M"_qs);
    }
}

TEST_F(CalendarTest, ExceptionDatesKeepTheFormOfTheirList)
{
    const struct
    {
        const char16_t* exdate;
        const char16_t* key;
        const char16_t* after;
        HRESULT result;
    } cases[] = {
        {u"EXDATE:20080305T080000Z,20080319T080000Z", u"20080312T080000Z",
         u"20080305T080000Z,20080312T080000Z,20080319T080000Z", S_OK},
        {u"EXDATE;TZID=Europe/Berlin:20080305T090000", u"20080312T080000Z",
         u"20080305T090000,20080312T090000", S_OK},
        {u"EXDATE;VALUE=DATE:20080305", u"20080312T000000Z", u"20080305,20080312", S_OK},
        {u"EXDATE;TZID=Europe/Berlin:20080305T090000", u"20080305T080000Z", u"20080305T090000",
         S_FALSE},
    };
    for (const auto& test : cases) {
        CEntry master(0, kVEvent);
        master.GetData()->AddProperty(property(QString::fromUtf16(test.exdate)));
        EXPECT_EQ(m_calendar->UpdateExDate(&master, QString::fromUtf16(test.key)), test.result);
        EXPECT_EQ(master.GetData()->Find(u"EXDATE"_qs)->GetValue(), QString::fromUtf16(test.after));
    }
    CEntry bare(0, kVEvent);
    EXPECT_EQ(m_calendar->UpdateExDate(&bare, u"20080305T080000Z"_qs), S_OK);
    EXPECT_EQ(bare.GetData()->Find(u"SEQUENCE"_qs)->GetValue(), u"0"_qs);
    EXPECT_EQ(m_calendar->UpdateExDate(nullptr, u"x"_qs), E_FAIL);

    const auto start = property(u"DTSTART;TZID=Europe/Berlin:20080305T090000"_qs);
    EXPECT_EQ(valueOr(m_calendar->ExDateToICal(property(u"EXDATE:20080305T000000"_qs).get(),
                                               start.get())),
              u"20080305T080000Z"_qs);
    EXPECT_EQ(valueOr(m_calendar->ExDateToVCal(
                  property(u"EXDATE;TZID=Europe/Berlin:20080305T090000,20080312T090000"_qs).get(),
                  start.get())),
              u"20080305T090000;20080312T090000"_qs);
    const auto allDay = m_calendar->ExDateToICal(property(u"EXDATE:20080305T000000"_qs).get(),
                                                 property(u"DTSTART;VALUE=DATE:20080301"_qs).get());
    ASSERT_TRUE(allDay);
    EXPECT_EQ(allDay->GetParameters(), u"VALUE=DATE"_qs);
    EXPECT_EQ(allDay->GetValue(), u"20080305"_qs);
}

TEST_F(CalendarTest, AnExceptionReachesThePhoneInThePcsTimeAsItsStartDoes)
{
    // 14:00 in New York on 8 July is 18:00Z: the phone excludes the occurrence that it shows at
    // the start's time of that day, whichever form the calendar wrote the exception in.
    const struct
    {
        const char* pcZone;
        const char16_t* start;
        const char16_t* exception;
    } zones[] = {
        {"America/Sao_Paulo", u"20260701T150000", u"20260708T150000"},
        {"Europe/Berlin", u"20260701T200000", u"20260708T200000"},
    };
    const auto start = property(u"DTSTART;TZID=\"America/New_York\":20260701T140000"_qs);
    for (const auto& zone : zones) {
        const support::PcZone pcZone(zone.pcZone);
        CICalHelper calendar;
        const auto phoneStart = calendar.DateToVCal(start.get(), false);
        ASSERT_TRUE(phoneStart) << zone.pcZone;
        EXPECT_EQ(phoneStart->GetValue(), QString::fromUtf16(zone.start)) << zone.pcZone;
        for (const QString& exdate :
             {u"EXDATE:20260708T180000Z"_qs, u"EXDATE;TZID=America/New_York:20260708T140000"_qs}) {
            EXPECT_EQ(valueOr(calendar.ExDateToVCal(property(exdate).get(), start.get())),
                      QString::fromUtf16(zone.exception))
                << zone.pcZone << " " << exdate.toStdString();
        }
    }
}

TEST_F(CalendarTest, AnAllDayOccurrenceIsCancelledOnItsOwnDateWestOfUtcToo)
{
    // The key of an occurrence by date is that date at midnight, as the calendar writes it.
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        const support::PcZone pcZone(zone);
        CICalHelper calendar;
        CEntry master(0, kVEvent);
        master.GetData()->AddProperty(property(u"EXDATE;VALUE=DATE:20080305"_qs));
        EXPECT_EQ(calendar.UpdateExDate(&master, u"20080312T000000Z"_qs), S_OK) << zone;
        EXPECT_EQ(master.GetData()->Find(u"EXDATE"_qs)->GetValue(), u"20080305,20080312"_qs)
            << zone;
    }
}

TEST_F(CalendarTest, ATimeOfAPastYearInThePcsZoneIsOnThatYearsClockBothWays)
{
    // The calendar's rules of the PC's zone are today's: New York's summer time of 2006 ended on
    // 29 October, where they end it on 5 November, and Sydney's of 2007 on 25 March, where they
    // end it on 1 April. The PC's clock showed 10:00 and 09:00 then, which the rules would give
    // other moments: the time goes in UTC, and a series in the zone at its time on that clock.
    const struct
    {
        const char* pcZone;
        const char16_t* calendar;
        const char16_t* exchanged;
        const char16_t* zoned;
        bool repeats;
        const char16_t* written;
    } cases[] = {
        {"America/New_York", u"DTSTART:20061101T150000Z", u"20061101T100000",
         u"DTSTART;TZID=America/New_York:20061101T100000", false,
         u"DTSTART;VALUE=DATE-TIME:20061101T150000Z"},
        {"America/New_York", u"DTSTART:20061101T150000Z", u"20061101T100000",
         u"DTSTART;TZID=America/New_York:20061101T100000", true,
         u"DTSTART;VALUE=DATE-TIME;TZID=\"America/New_York\":20061101T100000"},
        {"Australia/Sydney", u"DTSTART:20070327T230000Z", u"20070328T090000",
         u"DTSTART;TZID=Australia/Sydney:20070328T090000", false,
         u"DTSTART;VALUE=DATE-TIME:20070327T230000Z"},
    };
    for (const auto& time : cases) {
        const support::PcZone pcZone(time.pcZone);
        SCOPED_TRACE(std::string(time.pcZone) + (time.repeats ? " series" : ""));
        CICalHelper calendar;
        for (const char16_t* read : {time.calendar, time.zoned}) {
            const auto exchanged =
                calendar.DateToVCal(property(QString::fromUtf16(read)).get(), false);
            ASSERT_TRUE(exchanged);
            EXPECT_EQ(exchanged->GetValue(), QString::fromUtf16(time.exchanged));
        }
        const auto written =
            calendar.DateToICal(property(u"DTSTART:"_qs + QString::fromUtf16(time.exchanged)).get(),
                                nullptr, nullptr, false, false, time.repeats);
        ASSERT_TRUE(written);
        const QString text =
            u"%1;%2:%3"_qs.arg(written->GetName(), written->GetParameters(), written->GetValue());
        EXPECT_EQ(text, QString::fromUtf16(time.written));
        const auto readBack = calendar.DateToVCal(property(text).get(), false);
        ASSERT_TRUE(readBack);
        EXPECT_EQ(readBack->GetValue(), QString::fromUtf16(time.exchanged));
    }
}

TEST_F(CalendarTest, ASeriesOfAPastYearInThePcsZoneHasItsOccurrencesOnThatYearsClock)
{
    // The calendar's rules of the PC's zone are today's. New York's summer time of 2006 ended on
    // 29 October, where they end it on 5 November; São Paulo kept summer time in January 2018,
    // which they do not. A weekly series at 10:00 on the PC's clock has its occurrences at 10:00
    // of that clock: its end, the phone's exceptions and an instance name them.
    const struct
    {
        const char* pcZone;
        const char16_t* tzid;
        const char16_t* start;
        const char16_t* rule;
        const char16_t* phoneRule;
        const char16_t* phoneException;
        const char16_t* occurrence;
    } series[] = {
        {"America/New_York", u"America/New_York", u"20061025T100000",
         u"FREQ=WEEKLY;UNTIL=20061101T150000Z", u"W1 WE 20061101T100000", u"20061101T100000",
         u"20061101T150000Z"},
        {"America/Sao_Paulo", u"America/Sao_Paulo", u"20180103T100000",
         u"FREQ=WEEKLY;UNTIL=20180117T120000Z", u"W1 WE 20180117T100000", u"20180110T100000",
         u"20180110T120000Z"},
    };
    for (const auto& one : series) {
        const support::PcZone pcZone(one.pcZone);
        SCOPED_TRACE(one.pcZone);
        CICalHelper calendar;
        const QString tzid = QString::fromUtf16(one.tzid);
        const QString phoneException = QString::fromUtf16(one.phoneException);
        const std::string occurrence = QString::fromUtf16(one.occurrence).toStdString();
        const auto start = property(u"DTSTART;TZID=\"%1\":%2"_qs.arg(tzid, one.start));
        ASSERT_TRUE(calendar.IsPcZone(calendar.GetPropertyTimeZone(start.get())));

        const auto rule = property(u"RRULE:"_qs + QString::fromUtf16(one.rule));
        const auto phoneRule = property(u"RRULE:"_qs + QString::fromUtf16(one.phoneRule));
        EXPECT_EQ(valueOr(calendar.RRuleToVCal(rule.get(), start.get())), phoneRule->GetValue());
        EXPECT_EQ(valueOr(calendar.RRuleToICal(phoneRule.get(), start.get())),
                  rule->GetValue() + u";BYDAY=WE"_qs);

        const auto phoneExdate = property(u"EXDATE:"_qs + phoneException);
        EXPECT_EQ(valueOr(calendar.ExDateToICal(phoneExdate.get(), start.get())).toStdString(),
                  occurrence);
        const auto zoned = u";TZID=%1:%2"_qs.arg(tzid, phoneException);
        EXPECT_EQ(valueOr(calendar.ExDateToVCal(property(u"EXDATE"_qs + zoned).get(), start.get())),
                  phoneException);
        EXPECT_EQ(calendar.OccurrenceKey(property(u"RECURRENCE-ID"_qs + zoned).get()).toStdString(),
                  occurrence);

        // The phone's user deletes the instance: the series leaves its occurrence out, once.
        CEntry master(0, kVEvent);
        master.GetData()->AddProperty(property(u"EXDATE;TZID=%1:%2"_qs.arg(tzid, one.start)));
        const QString key = QString::fromStdString(occurrence);
        EXPECT_EQ(calendar.UpdateExDate(&master, key), S_OK);
        EXPECT_EQ(calendar.UpdateExDate(&master, key), S_FALSE);
        EXPECT_EQ(master.GetData()->Find(u"EXDATE"_qs)->GetValue().toStdString(),
                  (QString::fromUtf16(one.start) + u',' + phoneException).toStdString());
    }
}
