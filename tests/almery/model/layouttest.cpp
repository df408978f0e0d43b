/*
 * Tests the date arithmetic and the event lists behind the month, week and day views. The models
 * fill a CDateGrid with dates or collect entries from a CCalendarModel, and they also work without
 * one when only dates are asked for. The first day of the week and the week rule are static
 * settings of CGraphicModel that the models share, so the fixture resets them around each test.
 * CEventCollector does the collecting on its own thread and writes into maps owned by the caller,
 * which must stay alive until wait() returns.
 */
#include "almery/fixtures.h"

#include "almery/model/calendarmodel.h"
#include "almery/model/layout/daymodel.h"
#include "almery/model/layout/eventcollector.h"
#include "almery/model/layout/monthmodel.h"
#include "almery/model/layout/weekmodel.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace {

using namespace almerytest;

/// The week settings are the process's; each test starts from Monday and rule 0.
class Layout : public testing::Test
{
protected:
    void SetUp() override
    {
        CGraphicModel::setFirstDayOfTheWeek(Qt::Monday);
        CGraphicModel::setFirstWeekOfTheYear(0);
    }
    // Resets the settings after the test as well, so that tests outside this fixture do not
    // inherit a Sunday start or another rule.
    void TearDown() override { SetUp(); }
};

// Reads one week of the grid from left to right. Note that dateAt takes the column before the row.
QList<QDate> row(const CDateGrid& grid, int r)
{
    QList<QDate> dates;
    for (int c = 0; c < grid.columns(); ++c)
        dates.append(grid.dateAt(c, r));
    return dates;
}

QList<QDate> days(QDate first, int count)
{
    QList<QDate> dates;
    for (int i = 0; i < count; ++i)
        dates.append(first.addDays(i));
    return dates;
}

TEST_F(Layout, AMonthIsFramedByItsNeighbours)
{
    CMonthModel model(nullptr);
    // Six rows of seven days. 1 January 2011 is a Saturday, so the first row starts on Monday 27
    // December and the sixth, 35 days later, on 31 January.
    CDateGrid january(6, 7);
    model.fillMonthGrid(&january, QDate(2011, 1, 15));
    EXPECT_EQ(row(january, 0), days(QDate(2010, 12, 27), 7));
    EXPECT_EQ(row(january, 5), days(QDate(2011, 1, 31), 7));

    // February 2010 starts on a Monday and fills exactly four rows. No week of January is put in
    // front, and the two spare rows go to March.
    CDateGrid february(6, 7);
    model.fillMonthGrid(&february, QDate(2010, 2, 1));
    EXPECT_EQ(row(february, 0), days(QDate(2010, 2, 1), 7));
    EXPECT_EQ(row(february, 5), days(QDate(2010, 3, 8), 7));

    CGraphicModel::setFirstDayOfTheWeek(Qt::Sunday);
    CDateGrid sunday(6, 7);
    model.fillMonthGrid(&sunday, QDate(2011, 1, 15));
    EXPECT_EQ(row(sunday, 0), days(QDate(2010, 12, 26), 7));
    int column = 0;
    int r = 0;
    // With Sunday first, Saturday 1 January lands in the last column of the first row.
    EXPECT_TRUE(sunday.findDate(QDate(2011, 1, 1), &column, &r));
    EXPECT_EQ(column, 6);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(sunday.findDate(QDate(2012, 1, 1), &column, &r));
    // A date outside the grid resets the column to -1, so the position found before does not
    // linger.
    EXPECT_EQ(column, -1);
}

TEST_F(Layout, AnIntervalIsConsecutiveWeeks)
{
    CWeekModel model(nullptr);
    CDateGrid grid(6, 7);
    // 24 January to 6 March 2011 are 42 days with both ends counted, exactly the size of the grid.
    model.fillIntervalGrid(&grid, QDate(2011, 1, 24), QDate(2011, 3, 6));
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(row(grid, r), days(QDate(2011, 1, 24).addDays(7 * r), 7)) << r;

    // One day more than the grid holds, and then a range that runs backwards. Both calls have to
    // leave the cells without dates.
    CDateGrid untouched(6, 7);
    model.fillIntervalGrid(&untouched, QDate(2011, 1, 24), QDate(2011, 3, 7));
    model.fillIntervalGrid(&untouched, QDate(2011, 3, 7), QDate(2011, 1, 24));
    EXPECT_FALSE(untouched.dateAt(0, 0).isValid());
}

TEST_F(Layout, WeekNumbersFollowTheRule)
{
    struct Case
    {
        int rule;
        QDate date;
        int week;
    };
    // Rule 2 wants four days in the new year: Friday 1 January 2010 has three, so it is still week
    // 53. Rule 0 takes the week that holds 1 January, so 31 December 2010 is in week 1. Rule 1
    // wants a full week, so Sunday 1 January 2012 stays in week 52.
    const Case cases[] = {
        {2, QDate(2010, 1, 1), 53},  {2, QDate(2010, 1, 4), 1},   {2, QDate(2009, 12, 31), 53},
        {2, QDate(2012, 12, 31), 1}, {0, QDate(2010, 12, 31), 1}, {1, QDate(2012, 1, 2), 1},
        {1, QDate(2012, 1, 1), 52},  {3, QDate(2011, 1, 1), 1},   {3, QDate(2011, 1, 8), 2},
    };
    for (const Case& c : cases) {
        CGraphicModel::setFirstWeekOfTheYear(c.rule);
        EXPECT_EQ(CGraphicModel::weekNumber(c.date), c.week)
            << "rule " << c.rule << " " << c.date.toString().toStdString();
    }
    CGraphicModel::setFirstWeekOfTheYear(2);
    EXPECT_EQ(CGraphicModel::firstDayOfWeekOne(2010), QDate(2010, 1, 4));
    // Qt numbers the days 1 to 7. After a value outside that range the week has to begin on
    // Monday.
    CGraphicModel::setFirstDayOfTheWeek(9);
    EXPECT_EQ(CGraphicModel::firstDayOfTheWeek(), Qt::Monday);
}

TEST_F(Layout, HeadersBeginWithTheFirstDayOfTheWeek)
{
    CGraphicModel::setFirstDayOfTheWeek(Qt::Sunday);
    CMonthModel month(nullptr);
    CWeekModel week(nullptr);
    CDayModel day(nullptr);
    QStringList monthNames, weekNames, dayNames, letters;
    month.longDayNames(&monthNames);
    week.longDayNames(&weekNames);
    day.longDayNames(&dayNames);
    day.dayLetters(&letters);
    EXPECT_EQ(monthNames.first(), u"Sunday");
    EXPECT_EQ(weekNames, monthNames);
    // The long names of the day view start on Monday whatever the setting, while its letters
    // follow the setting like the other views.
    EXPECT_EQ(dayNames.first(), u"Monday");
    EXPECT_EQ(letters,
              (QStringList{u"S"_qs, u"M"_qs, u"T"_qs, u"W"_qs, u"T"_qs, u"F"_qs, u"S"_qs}));
    // The seven days from 24 January end on the 30th, so the date comes back unchanged. Those from
    // 27 January reach into February, and the first of that month is returned.
    EXPECT_EQ(CGraphicModel::displayDateForWeek(QDate(2011, 1, 24), {}), QDate(2011, 1, 24));
    EXPECT_EQ(CGraphicModel::displayDateForWeek(QDate(2011, 1, 27), {}), QDate(2011, 2, 1));
}

TEST_F(Layout, TheDayListIsCappedButCounted)
{
    CCalendarModel items;
    QList<CCalendarItem> entries;
    // The starts come in pairs from 8:00 to 14:00, since i / 2 rounds down, and the common end at
    // 20:00 keeps the entries within one day.
    for (int i = 0; i < 14; ++i)
        entries.append(
            entry(CCalendarItem::Meeting, at(2010, 5, 3, 8 + i / 2), at(2010, 5, 3, 20)));
    items.takeReadEntries(entries);
    CMonthModel model(&items);
    QList<CDefaultCalendarItem> list;
    // The return value is the true number of entries even when the list is cut at 10, so a view
    // can tell that some are not shown. A limit of -1 lifts the cut.
    EXPECT_EQ(model.getEventListForDay(at(2010, 5, 3, 0), &list, 10), 14);
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(model.getEventListForDay(at(2010, 5, 3, 0), &list, -1), 14);
    // The list still held 10 entries from the call before, so 14 shows that it is replaced and not
    // added to.
    EXPECT_EQ(list.size(), 14);
    EXPECT_TRUE(model.hasEventsForDay(at(2010, 5, 3, 0)));
    EXPECT_FALSE(model.hasEventsForDay(at(2010, 5, 4, 0)));

    CMonthModel empty(nullptr);
    // Without a calendar model the answer is zero, and the list from the earlier call is emptied.
    EXPECT_EQ(empty.getEventListForDay(at(2010, 5, 3, 0), &list, -1), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(empty.mimeDataForItems({CDefaultCalendarItem()}), nullptr);
}

TEST_F(Layout, TheCollectorFillsTheViewsMapsOnItsThread)
{
    CCalendarModel items;
    QList<CCalendarItem> entries;
    // More entries on 5 March than the limit of 20, so that the cut is put to use. The series adds
    // one more on that day and is alone on the others.
    for (int i = 0; i < 25; ++i)
        entries.append(entry(CCalendarItem::Meeting, at(2010, 3, 5, 8), at(2010, 3, 5, 9)));
    entries.append(series(at(2010, 3, 1, 7), rule(1), 1));
    items.takeReadEntries(entries);
    CWeekModel model(&items);

    QMap<int, QList<CDefaultCalendarItem>> byDay;
    QMap<int, bool> busy;
    bool done = false;
    CEventCollector collector(at(2010, 3, 1, 0), at(2010, 3, 31, 0), 20, &model, &byDay, nullptr,
                              nullptr, false);
    // The collector object belongs to the thread that created it, so the lambda runs here and not
    // on the thread it starts.
    QObject::connect(&collector, &CEventCollector::Sig_eventsEnumeratingDone, &collector,
                     [&] { done = true; });
    collector.start();
    ASSERT_TRUE(support::waitUntil([&] { return done; }));
    // The signal can arrive before the thread has quite ended, and a QThread must not be destroyed
    // while it runs.
    collector.wait();
    // The keys are Julian day numbers, and the last day of the range is included, which makes 31.
    EXPECT_EQ(byDay.size(), 31);
    EXPECT_EQ(byDay.value(int(QDate(2010, 3, 5).toJulianDay())).size(), 20);
    EXPECT_EQ(byDay.value(int(QDate(2010, 3, 31).toJulianDay())).size(), 1);

    bool busyDone = false;
    CEventCollector busyCollector(at(2010, 2, 22, 0), at(2010, 4, 4, 0), 1, &model, nullptr, &busy,
                                  nullptr, true);
    QObject::connect(&busyCollector, &CEventCollector::Sig_eventsEnumeratingDone, &busyCollector,
                     [&] { busyDone = true; });
    busyCollector.start();
    ASSERT_TRUE(support::waitUntil([&] { return busyDone; }));
    busyCollector.wait();
    // 22 February to 4 April are six weeks. Free days get a key as well, with the value false, or
    // there would be fewer than 42.
    EXPECT_EQ(busy.size(), 42);
    EXPECT_FALSE(busy.value(int(QDate(2010, 2, 28).toJulianDay())));
    EXPECT_TRUE(busy.value(int(QDate(2010, 3, 1).toJulianDay())));

    // A limit of 0 asks for nothing. The map starts with one key to show that the collector
    // neither fills nor clears it.
    QMap<int, QList<CDefaultCalendarItem>> kept{{1, {}}};
    CEventCollector none(at(2010, 3, 1, 0), at(2010, 3, 2, 0), 0, &model, &kept, nullptr, nullptr,
                         false);
    none.start();
    none.wait();
    EXPECT_EQ(kept.size(), 1);
}

} // namespace
