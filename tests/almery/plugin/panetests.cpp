/*
 * Checks how the calendar's navigation pane keeps its date, its month and year labels and the kind
 * of view in step. The pane watches a stack of pages and tells the view from the current page's
 * object name; its own changes go out as signals, which the tests count with spies.
 */
#include "almery/model/calendarmodel.h"
#include "almery/navigation/calendarsubnavigationpane.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

class Pane : public testing::Test
{
protected:
    Pane()
    {
        // The order fixes the indexes that the tests use, such as 2 for the week. The stack takes
        // ownership of the pages.
        for (const char* name :
             {"list_view_page", "month_view_page", "week_view_page", "day_view_page"}) {
            auto* page = new QWidget;
            page->setObjectName(name);
            views.addWidget(page);
        }
        pane.setCalendarModel(&model);
    }

    QString shownMonth() const { return pane.findChild<QLabel*>("monthLabel")->text(); }
    QString shownYear() const { return pane.findChild<QLabel*>("yearLabel")->text(); }

    // Declared ahead of the pane, which holds pointers to both, so that they are built before it
    // and destroyed after it.
    QStackedWidget views;
    CCalendarModel model;
    CCalendarSubnavigationPane pane{&views};
};

TEST_F(Pane, AnnouncesEveryDateItIsGiven)
{
    QSignalSpy dates(&pane, &CCalendarSubnavigationPane::Sig_dateChanged);
    QSignalSpy weeks(&pane, &CCalendarSubnavigationPane::Sig_weekChanged);
    pane.setDate(QDate(2026, 1, 31));
    pane.setDate(QDate(2026, 1, 31));
    EXPECT_EQ(dates.size(), 2);
    EXPECT_EQ(weeks.size(), 2);
    EXPECT_EQ(shownMonth(), "January");
    EXPECT_EQ(shownYear(), "2026");

    pane.doNextMonth();
    // Stepping cuts January 31 to the last day of February. The 31 is not remembered, so stepping
    // back gives the 28th.
    EXPECT_EQ(pane.date(), QDate(2026, 2, 28));
    pane.doPrevMonth();
    EXPECT_EQ(pane.date(), QDate(2026, 1, 28));
}

// Unlike stepping by month, choosing a month or year in a selector goes to the 1st when the day
// does not exist there.
TEST_F(Pane, FallsBackToTheFirstForADayThatTheMonthLacks)
{
    pane.setDate(QDate(2026, 3, 31));
    pane.doSelected(CSelectorLabel::MonthSelector, 2);
    EXPECT_EQ(pane.date(), QDate(2026, 2, 1));
    pane.setDate(QDate(2008, 2, 29));
    pane.doSelected(CSelectorLabel::YearSelector, 2009);
    EXPECT_EQ(pane.date(), QDate(2009, 2, 1));
}

TEST_F(Pane, NamesTheViewOfTheCurrentPage)
{
    QSignalSpy kinds(&pane, &CCalendarSubnavigationPane::Sig_viewChanged);
    views.setCurrentIndex(2);
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_EQ(kinds.first().first().value<GraphicViews>(), WeekView);
    // Case does not matter, "week" wins over "day" where a name holds both, and an unknown name
    // counts as the list.
    const std::pair<const char*, GraphicViews> names[] = {
        {"LIST_VIEW_PAGE", ListView}, {"week_and_day", WeekView}, {"other", ListView}};
    for (const auto& [name, kind] : names) {
        views.currentWidget()->setObjectName(name);
        EXPECT_EQ(pane.viewOfCurrentPage(), kind) << name;
    }

    QSignalSpy requests(&pane, &CCalendarSubnavigationPane::Sig_viewRequested);
    pane.doCellDoubleClicked(QDateTime(QDate(2026, 5, 4), QTime()));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().at(1).value<GraphicViews>(), DayView);
}

// The date and the labels follow, but Sig_dateChanged stays quiet, in contrast to setDate(), which
// announces even an unchanged date.
TEST_F(Pane, FollowsTheMiniMonthSilently)
{
    QSignalSpy dates(&pane, &CCalendarSubnavigationPane::Sig_dateChanged);
    pane.doAutoPopulated(QDateTime(QDate(2027, 8, 3), QTime(9, 0)));
    EXPECT_EQ(pane.date(), QDate(2027, 8, 3));
    EXPECT_EQ(shownMonth(), "August");
    EXPECT_TRUE(dates.isEmpty());
}

TEST(TodayText, LosesItsAccelerators)
{
    EXPECT_EQ(CCalendarSubnavigationPane::todayText("&Today"), "Today");
    EXPECT_EQ(CCalendarSubnavigationPane::todayText("Heute(&H)"), "Heute");
    // Parentheses in the wrong order and without an ampersand are no accelerator, so the text
    // stays whole.
    EXPECT_EQ(CCalendarSubnavigationPane::todayText("a)b(c"), "a)b(c");
}

} // namespace
