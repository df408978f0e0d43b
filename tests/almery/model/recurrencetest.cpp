/*
 * Checks recurrence rules against fixed lists of dates. A rule is one 32-bit word, which word()
 * packs and series() puts on a one-hour meeting. occurrences() walks from the start with
 * nextOccurrence, and the dates it gathers are compared with the expected ones. One test takes the
 * same stepping as its reference for occurrenceOnOrBefore.
 */
#include "almery/model/recurrence.h"
#include "almery/model/calendaritem.h"

#include <gtest/gtest.h>

namespace {

using namespace almery;

QDateTime at(int y, int m, int d, int h = 9, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The type takes bits 0 to 7, the step 8 to 15, the weekdays 16 to 23 and the week 24 to 31.
// Monday is weekday bit 0, so 1 << 4 is Friday; week 5 picks the last one in the month. Arguments
// must fit in a byte, as nothing is masked here.
std::uint32_t word(int type, int step = 1, int weekdays = 0, int week = 0)
{
    return std::uint32_t(type) | std::uint32_t(step) << 8 | std::uint32_t(weekdays) << 16
           | std::uint32_t(week) << 24;
}

CCalendarItem series(const QDateTime& start, std::uint32_t rule, int interval = 1)
{
    CCalendarItem entry;
    entry.setType(CCalendarItem::Meeting);
    entry.setStartDateTime(start);
    entry.setEndDateTime(start.addSecs(3600));
    entry.setRecurrence(rule);
    entry.setInterval(interval);
    return entry;
}

// The start goes in unchecked as the first date. nextOccurrence moves t forward in place and gives
// false once the series is over, so fewer than count dates can come back.
QList<QDate> occurrences(const CCalendarItem& entry, int count)
{
    QList<QDate> dates{entry.startDateTime().date()};
    QDateTime t = entry.startDateTime();
    while (dates.size() < count && nextOccurrence(entry, t))
        dates.append(t.date());
    return dates;
}

TEST(Recurrence, StepsByTheRulesOfEachType)
{
    struct Case
    {
        const char* name;
        CCalendarItem entry;
        QList<QDate> expected;
    };
    // A short month does not shift the later ones: 31 January gives 28 February, then 31 March
    // again. Every two weeks skips a whole week, so 3 and 5 May lead to 17 and 19 May. A weekly
    // step of 0 uses the interval, and 3 weeks from 3 May is 24 May.
    const Case cases[] = {
        {"31 January monthly",
         series(at(2009, 1, 31), word(kRecurrenceMonthly)),
         {QDate(2009, 1, 31), QDate(2009, 2, 28), QDate(2009, 3, 31), QDate(2009, 4, 30),
          QDate(2009, 5, 31)}},
        {"29 February yearly",
         series(at(2008, 2, 29), word(kRecurrenceYearly)),
         {QDate(2008, 2, 29), QDate(2009, 2, 28), QDate(2010, 2, 28), QDate(2011, 2, 28),
          QDate(2012, 2, 29)}},
        {"last Friday",
         series(at(2009, 1, 30), word(kRecurrenceMonthly, 1, 1 << 4, 5)),
         {QDate(2009, 1, 30), QDate(2009, 2, 27), QDate(2009, 3, 27)}},
        {"Monday and Wednesday every two weeks",
         series(at(2010, 5, 3), word(kRecurrenceWeekly, 2, 1 | 4)),
         {QDate(2010, 5, 3), QDate(2010, 5, 5), QDate(2010, 5, 17), QDate(2010, 5, 19)}},
        {"daily, interval 0 and step 0",
         series(at(2010, 5, 3), word(kRecurrenceDaily, 0), 0),
         {QDate(2010, 5, 3), QDate(2010, 5, 4), QDate(2010, 5, 5)}},
        {"weekly, step 0 takes the interval",
         series(at(2010, 5, 3), word(kRecurrenceWeekly, 0), 3),
         {QDate(2010, 5, 3), QDate(2010, 5, 24)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(occurrences(c.entry, int(c.expected.size())), c.expected) << c.name;
}

TEST(Recurrence, SkipsExceptionsAndStopsAtTheEnd)
{
    CCalendarItem entry = series(at(2010, 5, 1), word(kRecurrenceDaily), 2);
    // The exception is at 14:00 and the occurrence at 9:00, so they match by date alone. In the
    // same way, an end at midnight on 9 May still admits 9:00 that day.
    entry.addExceptionDate(at(2010, 5, 3, 14));
    entry.setRecurrenceEndDate(at(2010, 5, 9, 0));
    EXPECT_EQ(occurrences(entry, 10), (QList<QDate>{QDate(2010, 5, 1), QDate(2010, 5, 5),
                                                    QDate(2010, 5, 7), QDate(2010, 5, 9)}));
    QDateTime last = at(2010, 5, 9);
    EXPECT_FALSE(nextOccurrence(entry, last));
    EXPECT_EQ(lastOccurrence(entry), at(2010, 5, 9));
}

TEST(Recurrence, AByWeekdayRuleWithTwoWeekdaysTakesBoth)
{
    const CCalendarItem entry = series(at(2009, 1, 26), word(kRecurrenceMonthly, 1, 1 | 16, 5));
    EXPECT_EQ(occurrences(entry, 4), (QList<QDate>{QDate(2009, 1, 26), QDate(2009, 1, 30),
                                                   QDate(2009, 2, 23), QDate(2009, 2, 27)}));
}

TEST(Recurrence, ComputedOccurrencesMatchTheSteppedOnes)
{
    // Two starts lie off their own rule and must still count as occurrences: 7 January 2000 is a
    // Friday but not the last one, and 4 January is a Tuesday under Monday, Wednesday and Sunday.
    const CCalendarItem entries[] = {
        series(at(2000, 1, 31), word(kRecurrenceMonthly, 2)),
        series(at(2000, 2, 29), word(kRecurrenceYearly, 1)),
        series(at(2000, 1, 7), word(kRecurrenceMonthly, 1, 1 << 4, 5)),
        series(at(2000, 3, 14), word(kRecurrenceYearly, 1, 1 << 1, 2)),
        series(at(2000, 1, 4), word(kRecurrenceWeekly, 3, 1 | 4 | 64)),
        series(at(2000, 1, 1), word(kRecurrenceDaily), 5),
    };
    for (const CCalendarItem& entry : entries) {
        QDateTime stepped = entry.startDateTime();
        for (QDate day = stepped.date(); day < QDate(2004, 1, 1); day = day.addDays(1)) {
            // nextOccurrence changes its argument, so the look ahead runs on a copy and stepped
            // never passes day.
            QDateTime next = stepped;
            while (nextOccurrence(entry, next) && next.date() <= day)
                stepped = next;
            ASSERT_EQ(occurrenceOnOrBefore(entry, day), stepped)
                << entry.recurrence() << " on " << day.toString().toStdString();
        }
    }
}

TEST(Recurrence, Texts)
{
    EXPECT_EQ(recurrenceTypeText(9), "Unknown");
    EXPECT_EQ(recurrenceTypeText(word(kRecurrenceWeekly)), "Weekly");
    EXPECT_EQ(alarmStateText(1), "Not Set");
    EXPECT_EQ(alarmStateText(7), "Unknown");
}

TEST(Recurrence, AStepAbove255StaysInItsBits)
{
    std::uint32_t rule = word(kRecurrenceDaily, 0, 1 << 2);
    // 400 is 0x190. Shifted in whole, its top bit would land on the Monday bit; instead the step
    // stops at 255 and the Wednesday bit stays alone.
    setRecurrenceStep(rule, 400);
    EXPECT_EQ(recurrenceStep(rule), 255);
    EXPECT_EQ(rule >> 16 & 0xFF, 1u << 2);
}

} // namespace
