/*
 * Checks that the client builds the right view for a kind number, stays usable when it cannot
 * build one, and passes dates on to the view it holds.
 */
#include "almery/widgets/almeryclient.h"
#include "almery/model/calendarmodel.h"
#include "almery/model/layout/graphicmodel.h"

#include <QGridLayout>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(AlmeryClient, BuildsTheViewOfItsKind)
{
    CCalendarModel items;
    struct Case
    {
        int kind;
        int viewType;
        int widgets;
    };
    for (const Case& c :
         {Case{1, 1, 2}, Case{2, 2, 1}, Case{3, 3, 1}, Case{4, 0, 1}, Case{5, 0, 1}}) {
        CAlmeryClient client;
        ASSERT_TRUE(client.setupView(c.kind, c.kind == 5 ? nullptr : &items)) << c.kind;
        EXPECT_EQ(client.viewType(), c.viewType) << c.kind;
        EXPECT_EQ(client.layout()->count(), c.widgets) << c.kind;
        // Only direct children count, as the view inside may have scroll bars of its own.
        EXPECT_EQ(client.findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly) != nullptr,
                  c.kind == 1);
    }
    CAlmeryClient empty;
    // An unknown kind builds nothing, and the calls after it must cope without a view.
    EXPECT_FALSE(empty.setupView(6, &items));
    EXPECT_EQ(empty.layout(), nullptr);
    EXPECT_EQ(empty.viewType(), 0);
    EXPECT_EQ(empty.weekRowOf(QDate(2011, 1, 1)), -1);
    empty.doSilentDateChanged(QDateTime(QDate(2011, 1, 1), QTime(0, 0)));
}

TEST(AlmeryClient, FindsTheWeekRowOfADate)
{
    CGraphicModel::setFirstDayOfTheWeek(Qt::Monday);
    CCalendarModel items;
    CAlmeryClient week;
    ASSERT_TRUE(week.setupView(WeekView, &items));
    EXPECT_EQ(week.weekRowOf(QDate(2010, 2, 1)), 0);
    // January 2011 begins on a Saturday, so row 0 starts on 27 December and the 31st falls in row
    // 5.
    EXPECT_EQ(week.weekRowOf(QDate(2011, 1, 31)), 5);
    week.doSilentDateChanged(QDateTime(QDate(2010, 2, 1), QTime(0, 0)));
    EXPECT_EQ(week.currentDate(), QDate(2010, 2, 1));
    auto* dates = week.selectedCellDates();
    EXPECT_TRUE(dates->isEmpty());
    // The caller owns the list, even an empty one.
    delete dates;
}

} // namespace
