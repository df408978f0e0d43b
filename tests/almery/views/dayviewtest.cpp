/*
 * Drives the day view through its model and checks where the entry boxes land, how the all-day
 * band sizes itself, and what the view announces on scrolling and on the Return key. A test shows
 * a set of entries on a date, then looks the boxes up by subject and compares rows, sizes and
 * positions. Rows are half-hour slots counted from midnight, so 09:00 is row 18 and 23:00 is row
 * 46. Later steps in a test build on the state that earlier ones left, such as the scroll position
 * or the height of the band.
 */
#include "almery/views/viewfixture.h"

#include "almery/model/layout/daymodel.h"
#include "almery/model/recurrence.h"
#include "almery/views/dayview.h"
#include "almery/views/graphicview.h"
#include "almery/views/separator.h"
#include "support/screenshot.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {

using namespace almerytest;

constexpr int kCellMargin = 4;

class DayPage : public ViewFixture<CDayView, CDayModel>
{
protected:
    // The first cell stands for the whole grid, so the size can be read only once the grid has
    // been built, after show().
    int cellWidth() const { return int(view->mainGrid()->cellAt(0, 0)->rect().width()); }
    int cellHeight() const { return int(view->mainGrid()->cellAt(0, 0)->rect().height()); }
};

TEST_F(DayPage, OverlappingEntriesStandSideBySideAtHalfWidth)
{
    const QDate day(2011, 3, 9);
    show({entry(CCalendarItem::Meeting, at(2011, 3, 9, 9), at(2011, 3, 9, 11), u"Long"_qs),
          entry(CCalendarItem::Meeting, at(2011, 3, 9, 10), at(2011, 3, 9, 10, 30), u"Short"_qs),
          entry(CCalendarItem::Meeting, at(2011, 3, 9, 12), at(2011, 3, 9, 13), u"Alone"_qs)},
         day);

    const QList<CEventItem*> longOne = boxes(u"Long"_qs);
    const QList<CEventItem*> shortOne = boxes(u"Short"_qs);
    const QList<CEventItem*> alone = boxes(u"Alone"_qs);
    ASSERT_EQ(longOne.size(), 1);
    ASSERT_EQ(shortOne.size(), 1);
    ASSERT_EQ(alone.size(), 1);
    // The margin comes off after halving, so each of two neighbours gives up the full margin. The
    // comparisons allow a difference of 1 for the fractions that int() cuts off.
    const int half = int(0.5 * cellWidth()) - kCellMargin;
    EXPECT_NEAR(longOne[0]->rect().width(), half, 1);
    EXPECT_NEAR(shortOne[0]->rect().width(), half, 1);
    EXPECT_NEAR(alone[0]->rect().width(), cellWidth() - kCellMargin, 1);
    // Two hours are four half-hour rows, less one margin for the whole box and not one for each
    // row.
    EXPECT_NEAR(longOne[0]->rect().height(), 4 * cellHeight() - kCellMargin, 1);
    EXPECT_EQ(startRow(*view, longOne[0]), 18);
    EXPECT_EQ(startRow(*view, shortOne[0]), 20);
    // Side by side: the short one starts where the long one ends.
    EXPECT_GT(shortOne[0]->scenePos().x(), longOne[0]->scenePos().x() + half - 1);
    support::screenshot(*view, u"almery-day-view"_qs);
}

TEST_F(DayPage, AnOvernightSeriesShowsBothPartsOnEveryLaterDay)
{
    // Each occurrence runs 7200 seconds from 23:00, so it ends at 01:00 on the next day. The first
    // day has no earlier occurrence to continue, and so shows a single box.
    CCalendarItem nightly = series(at(2011, 3, 1, 23), rule(almery::kRecurrenceDaily), 1, 7200);
    nightly.setRecurrenceEndDate(at(2011, 3, 31, 23));
    nightly.setSubject(u"Night"_qs);
    show({nightly}, QDate(2011, 3, 1));
    ASSERT_EQ(boxes(u"Night"_qs).size(), 1);
    EXPECT_EQ(startRow(*view, boxes(u"Night"_qs)[0]), 46);

    for (QDate day(2011, 3, 2); day <= QDate(2011, 3, 9); day = day.addDays(1)) {
        goTo(day);
        QList<int> rows;
        for (const CEventItem* box : boxes(u"Night"_qs))
            rows.append(startRow(*view, box));
        // The order in which the boxes are found does not matter here, so the rows are sorted
        // before the comparison: 0 for the end of last night's occurrence, 46 for the start of
        // tonight's.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, QList<int>({0, 46})) << day.toString().toStdString();
        // Midnight cuts the two hours in half, so both parts are two slots high.
        for (const CEventItem* box : boxes(u"Night"_qs))
            EXPECT_EQ(box->heightFactor(), 2) << day.toString().toStdString();
    }
}

TEST_F(DayPage, AnEntryInTheLastSecondsOfASlotIsDrawnInIt)
{
    // The start slot is rounded down with the seconds left in: 09:29:45 belongs to the slot from
    // 09:00 (row 18) and 09:59:59 to the one from 09:30 (row 19). Rounding to the nearest minute
    // would move each box one row down.
    show(
        {entry(CCalendarItem::Meeting, at(2011, 3, 9, 9, 29, 45), at(2011, 3, 9, 10), u"Late"_qs),
         entry(CCalendarItem::Meeting, at(2011, 3, 9, 9, 59, 59), at(2011, 3, 9, 11), u"Later"_qs)},
        QDate(2011, 3, 9));
    ASSERT_EQ(boxes(u"Late"_qs).size(), 1);
    EXPECT_EQ(startRow(*view, boxes(u"Late"_qs)[0]), 18);
    ASSERT_EQ(boxes(u"Later"_qs).size(), 1);
    EXPECT_EQ(startRow(*view, boxes(u"Later"_qs)[0]), 19);
}

TEST_F(DayPage, AnOvernightEntryContinuesOnTheNextDay)
{
    const CCalendarItem long_ =
        entry(CCalendarItem::Meeting, at(2011, 3, 7, 10), at(2011, 3, 9, 12), u"Days"_qs);
    // Over a day long, the entry counts as all-day; a shorter overnight one stays in the grid.
    const CCalendarItem overnight =
        entry(CCalendarItem::Meeting, at(2011, 3, 7, 22), at(2011, 3, 8, 2), u"Night"_qs);
    show({long_, overnight}, QDate(2011, 3, 7));
    ASSERT_EQ(boxes(u"Night"_qs).size(), 1);
    EXPECT_EQ(startRow(*view, boxes(u"Night"_qs)[0]), 44);
    // Four slots reach from 22:00 to midnight, and the next day's box has the other four, up to
    // 02:00.
    EXPECT_EQ(boxes(u"Night"_qs)[0]->heightFactor(), 4);
    ASSERT_EQ(entryItems(view->allDayScene(), u"Days"_qs).size(), 1);

    goTo(QDate(2011, 3, 8));
    ASSERT_EQ(boxes(u"Night"_qs).size(), 1);
    EXPECT_EQ(startRow(*view, boxes(u"Night"_qs)[0]), 0);
    EXPECT_EQ(boxes(u"Night"_qs)[0]->heightFactor(), 4);
}

TEST_F(DayPage, SixAllDayEntriesGrowTheBandForFive)
{
    QList<CCalendarItem> memos;
    // Each memo runs from midnight to midnight, which makes it an all-day entry of exactly one
    // day.
    for (int i = 0; i < 6; ++i)
        memos.append(entry(CCalendarItem::Memo, at(2011, 3, 9, 0), at(2011, 3, 10, 0),
                           u"Memo %1"_qs.arg(i)));
    show(memos, QDate(2011, 3, 9));
    // All six entries have items in the band's scene, whatever height the band itself takes.
    EXPECT_EQ(entryItems(view->allDayScene()).size(), 6);
    EXPECT_EQ(view->allDayHeight(), 120);
    support::screenshot(*view, u"almery-day-view-all-day"_qs);
}

TEST_F(DayPage, AChangeOfTheEntriesKeepsTheScrollPosition)
{
    const auto dinner = [](int hour) {
        return entry(CCalendarItem::Meeting, at(2011, 3, 9, hour), at(2011, 3, 9, hour + 1),
                     u"Dinner"_qs);
    };
    show({dinner(19)}, QDate(2011, 3, 9));
    QScrollBar* bar = view->mainPane()->verticalScrollBar();
    const int workingDay = bar->value();
    bar->setValue(bar->maximum());
    const int evening = bar->value();
    // If the bar could not move away from its first position, the comparison at the end would hold
    // without proving anything.
    ASSERT_NE(evening, workingDay);

    // The model gets the changed entries directly, with no change of date, so the view fills
    // itself again for the same day.
    model.takeReadEntries(QList<CCalendarItem>{dinner(20)});
    // The old box stays findable until the view has been filled again, so the wait asks for the
    // new row too: 20:00 is row 40.
    ASSERT_TRUE(support::waitUntil([&] {
        const QList<CEventItem*> moved = boxes(u"Dinner"_qs);
        return !view->isBusy() && moved.size() == 1 && startRow(*view, moved[0]) == 40;
    }));
    EXPECT_EQ(bar->value(), evening);

    // Turning to another day brings the start of its working day, 07:00, into view again.
    goTo(QDate(2011, 3, 10));
    // 07:00 is row 14, which puts it at 350 with rows 25 high. The two checks below say that this
    // point lies between the top and the bottom of the viewport.
    constexpr int kSevenOClock = 350;
    EXPECT_LE(bar->value(), kSevenOClock);
    EXPECT_GT(bar->value() + view->mainPane()->viewport()->height(), kSevenOClock);
}

TEST_F(DayPage, ScrollingStepsByDaysAndAnnounces)
{
    show({}, QDate(2011, 3, 13));
    QList<QDateTime> announced;
    QObject::connect(view.get(), &CGenericView::Sig_viewScrolled,
                     [&](GraphicViews kind, QDateTime dt) {
                         EXPECT_EQ(kind, DayView);
                         announced.append(dt);
                     });
    // True steps back in time: from 13 March to 12 March.
    view->doScrollView(true);
    ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); }));
    // Comparing the whole list also proves that the step was announced once and not again when the
    // view had filled itself.
    EXPECT_EQ(announced, QList<QDateTime>{at(2011, 3, 12, 0)});
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 12, 0));
}

TEST_F(DayPage, ReturnOnSelectedCellsAsksForAnEntryOverThem)
{
    show({}, QDate(2011, 3, 9));
    // Three selected slots from row 18 cover 09:00 to 10:30. The end asked for is the end of the
    // last slot, not its start.
    for (int row : {18, 19, 20})
        view->mainGrid()->cellAt(0, row)->setSelected(true);
    QList<std::pair<QDateTime, QDateTime>> asked;
    QObject::connect(view.get(), &CGenericView::Sig_newEventForDates,
                     [&](QDateTime from, QDateTime to) {
                         asked.append({from, to});
                     });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, at(2011, 3, 9, 9));
    EXPECT_EQ(asked[0].second, at(2011, 3, 9, 10, 30));
}

} // namespace

namespace {

using namespace almerytest;

TEST_F(DayPage, TheSeparatorGrowsTheBandUpToTheViewsHeight)
{
    show({entry(CCalendarItem::Memo, at(2011, 3, 9, 0), at(2011, 3, 10, 0), u"Memo"_qs)},
         QDate(2011, 3, 9));
    const int before = view->allDayPane()->height();
    // The signal is emitted as a drag would do it, and its argument is a distance and not a
    // position: the band grows by 40 from its present height.
    emit view->separator()->Sig_separatorMoved(40);
    EXPECT_EQ(view->allDayPane()->height(), before + 40);
    EXPECT_EQ(view->separator()->y(), view->allDayPane()->y() + view->allDayPane()->height());

    emit view->separator()->Sig_separatorMoved(5000);
    // The band stops where the separator still fits below it, which leaves the main pane no height
    // at all.
    EXPECT_EQ(view->allDayPane()->height(), view->height() - view->separator()->height());
    EXPECT_EQ(view->mainPane()->height(), 0);
    emit view->separator()->Sig_separatorMoved(-10000);
    EXPECT_EQ(view->allDayHeight(), 0);
}

TEST_F(DayPage, AnEntrysToolTipIsItsRecordsText)
{
    CCalendarItem meeting =
        entry(CCalendarItem::Meeting, at(2011, 3, 9, 9), at(2011, 3, 9, 10), u"Review"_qs);
    meeting.setLocation(u"Room 4"_qs);
    show({meeting}, QDate(2011, 3, 9));
    const CEventItem* box = boxes(u"Review"_qs).value(0);
    // value(0) gives null when no box was found, so the test stops here before the pointer is
    // used.
    ASSERT_TRUE(box);
    QWidget* viewport = view->mainPane()->viewport();
    // The centre of the box goes from the item's coordinates to the scene's and then to the
    // viewport's, since the viewport is the widget that receives the help event.
    const QPoint point = view->mainPane()->mapFromScene(box->mapToScene(box->rect().center()));
    QCursor::setPos(viewport->mapToGlobal(point));
    QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &help);
    EXPECT_EQ(QToolTip::text(), box->entry().toolTipText());
    EXPECT_TRUE(QToolTip::text().contains(u"(Room 4)"_qs));
}

} // namespace

namespace {

using namespace almerytest;

TEST_F(DayPage, RightToLeftPutsTheHoursOnTheRight)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    show({entry(CCalendarItem::Meeting, at(2011, 3, 9, 9), at(2011, 3, 9, 11), u"Long"_qs),
          entry(CCalendarItem::Meeting, at(2011, 3, 9, 10), at(2011, 3, 9, 10, 30), u"Short"_qs)},
         QDate(2011, 3, 9));
    const CCellItem* hour = view->rowHeaderGrid()->cellAt(0, 18);
    const CCellItem* cell = view->mainGrid()->cellAt(0, 18);
    // Column 0 is the first column in both directions; only its place on the screen changes.
    EXPECT_GT(hour->scenePos().x(), cell->scenePos().x());
    ASSERT_EQ(boxes().size(), 2);
    // Side by side, the first slot is the rightmost, and both stay inside the cell.
    const CEventItem* first = boxes(u"Long"_qs).value(0);
    const CEventItem* second = boxes(u"Short"_qs).value(0);
    EXPECT_GT(first->scenePos().x(), second->scenePos().x() + second->rect().width());
    EXPECT_LE(first->scenePos().x() + first->rect().width(),
              cell->scenePos().x() + cell->rect().width());
    EXPECT_GE(second->scenePos().x(), cell->scenePos().x());
    support::screenshot(*view, u"almery-day-view-right-to-left"_qs);
}

} // namespace
