/*
 * Checks the week page: where timed and all-day entries land, how narrow boxes spend their room,
 * how scrolling copes with new reads, and how clicks and the navigator steer it. The page collects
 * its entries asynchronously, so a test must wait until the view is no longer busy before it reads
 * cells or boxes after a change. The week shown depends on two values, a date and a row in the
 * grid of that date's month, which have to agree. Timed boxes live in the main scene, in half-hour
 * rows, and all-day boxes in a scene and grid of their own.
 */
#include "almery/views/viewfixture.h"

#include "almery/model/layout/weekmodel.h"
#include "almery/model/recurrence.h"
#include "almery/views/calendarstyle.h"
#include "almery/views/graphicview.h"
#include "almery/views/minimonthview.h"
#include "almery/views/weekview.h"
#include "support/screenshot.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using namespace almerytest;

class WeekPage : public ViewFixture<CWeekView, CWeekModel>
{
protected:
    /// Shows the week of `date`, as the navigation pane asks for it.
    void showWeek(const QList<CCalendarItem>& entries, QDate date)
    {
        show(entries, date, {900, 640});
        // The row counts in the month of the date, so it is taken from the same date and followed
        // by another goTo, which shows that week. For 9 March 2011 the row is 1, as row 0 starts
        // on 28 February.
        view->doSilentWeekChanged(view->weekRowOf(date));
        goTo(date);
    }

    /// Column, start row and row count of each timed box of the subject.
    QList<std::tuple<int, int, double>> placed(const QString& subject) const
    {
        QList<std::tuple<int, int, double>> found;
        for (const CEventItem* box : entryItems(view->mainScene(), subject)) {
            int column = -1;
            int row = -1;
            view->mainGrid()->findCell(static_cast<CCellItem*>(box->parentItem()), column, row);
            // The height counts half-hour rows, so a box of one hour has 2.0.
            found.append({column, row, box->heightFactor()});
        }
        // The scene returns items in stacking order; sorting by column and then row makes the
        // lists comparable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Column and width in days of each all-day box of the subject. The row is looked up only
    // because findCell returns it.
    QList<std::pair<int, double>> bandSpans(const QString& subject) const
    {
        QList<std::pair<int, double>> found;
        for (const CEventItem* box : entryItems(view->allDayScene(), subject)) {
            int column = -1;
            int row = -1;
            view->allDayGrid()->findCell(static_cast<CCellItem*>(box->parentItem()), column, row);
            found.append({column, box->widthFactor()});
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

using Placed = std::tuple<int, int, double>;

TEST_F(WeekPage, TimedEntriesArePlacedByTheDayViewsRule)
{
    CCalendarItem nightly = series(at(2011, 3, 1, 23), rule(almery::kRecurrenceDaily), 1, 7200);
    nightly.setRecurrenceEndDate(at(2011, 3, 31, 23));
    nightly.setSubject(u"Night"_qs);
    showWeek({nightly,
              entry(CCalendarItem::Meeting, at(2011, 3, 8, 22), at(2011, 3, 9, 1), u"Late"_qs),
              entry(CCalendarItem::Meeting, at(2011, 3, 10, 9, 29, 45), at(2011, 3, 10, 10),
                    u"Edge"_qs)},
             QDate(2011, 3, 9));
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 7, 0));

    // Each night runs from 23:00 to 01:00 and is cut at midnight. Every day of the week therefore
    // has the end of the night before in rows 0 and 1 and the start of its own in rows 46 and 47.
    // The series runs from 1 to 31 March, so Monday and Sunday are no exception.
    QList<Placed> nights;
    for (int column = 0; column < 7; ++column) {
        nights.append({column, 0, 2.0});
        nights.append({column, 46, 2.0});
    }
    EXPECT_EQ(placed(u"Night"_qs), nights);
    // 22:00 is row 44, and four rows reach midnight; the last hour goes to the top of Wednesday.
    EXPECT_EQ(placed(u"Late"_qs), (QList<Placed>{{1, 44, 4.0}, {2, 0, 2.0}}));
    // A start at 09:29:45 still belongs to the row of 09:00, which is 18, and the end at 10:00
    // closes row 19.
    EXPECT_EQ(placed(u"Edge"_qs), (QList<Placed>{{3, 18, 2.0}}));
    support::screenshot(*view, u"almery-week-view"_qs);
}

TEST_F(WeekPage, SideBySideEntriesGiveUpTheirIconsBeforeTheirSubjects)
{
    const QStringList squeezed{u"Budget review"_qs, u"Design talk"_qs, u"Planning"_qs};
    // The first three meetings all run between 10:00 and 10:30, so they must share Wednesday's
    // column. Even if the hours took no room, 900 / 7 / 3 leaves each less than 43 pixels. The
    // fourth has Thursday to itself.
    showWeek({meetingWithIcons(at(2011, 3, 9, 9), 5400, squeezed[0]),
              meetingWithIcons(at(2011, 3, 9, 9, 30), 5400, squeezed[1]),
              meetingWithIcons(at(2011, 3, 9, 10), 5400, squeezed[2]),
              meetingWithIcons(at(2011, 3, 10, 9), 3600, u"Alone"_qs)},
             QDate(2011, 3, 9));
    const QFont font = view->mainPane()->viewport()->font();
    for (const QString& subject : squeezed) {
        const QList<CEventItem*> found = entryItems(view->mainScene(), subject);
        ASSERT_EQ(found.size(), 1) << subject.toStdString();
        EXPECT_LT(found[0]->rect().width(), 50) << subject.toStdString();
        // Bold is the wider measure: the subject must keep room for three bold characters and an
        // ellipsis, whatever happens to the icons.
        EXPECT_GE(found[0]->subjectRect(font).width(), readableStartWidth(subject, font))
            << subject.toStdString();
    }

    // A box with room shows its three icons before the subject.
    int iconsWidth = 0;
    // The icons are measured under the style in use, each with a gap of 2 after it, and the 4
    // below is the margin before the first.
    for (const QPixmap& icon :
         {almery::categoryPixmap(1), almery::repeatPixmap(), almery::alarmPixmap()})
        iconsWidth += icon.width() + 2;
    const QList<CEventItem*> alone = entryItems(view->mainScene(), u"Alone"_qs);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_GE(alone[0]->subjectRect(font).left(), 4 + iconsWidth);
    support::screenshot(*view, u"almery-week-view-side-by-side"_qs);
}

TEST_F(WeekPage, ANarrowBoxDrawsOnlyTheTextLinesThatFitWhole)
{
    // Takes the entry by value and returns the changed copy, so it can wrap the entries in the
    // list below.
    const auto described = [](CCalendarItem item) {
        item.setLocation(u"Room 4"_qs);
        item.setDescription(u"Bring the printed budget and the notes of the last meeting"_qs);
        return item;
    };
    const QStringList squeezed{u"Budget review"_qs, u"Design talk"_qs, u"Planning"_qs};
    showWeek({described(meetingWithIcons(at(2011, 3, 9, 9), 5400, squeezed[0])),
              described(meetingWithIcons(at(2011, 3, 9, 9, 30), 5400, squeezed[1])),
              described(meetingWithIcons(at(2011, 3, 9, 10), 5400, squeezed[2])),
              described(entry(CCalendarItem::Meeting, at(2011, 3, 10, 9), at(2011, 3, 10, 13),
                              u"Alone"_qs))},
             QDate(2011, 3, 9));
    const QFont font = view->mainPane()->viewport()->font();
    for (const QString& subject : squeezed) {
        const QList<CEventItem*> found = entryItems(view->mainScene(), subject);
        ASSERT_EQ(found.size(), 1) << subject.toStdString();
        // The line rectangles are relative to the box, so the box is moved to the origin before
        // they are compared.
        const QRectF box(QPointF(0, 0), found[0]->rect().size());
        const QList<CEventItem::BodyLine> lines = found[0]->bodyLines(font);
        ASSERT_FALSE(lines.isEmpty()) << subject.toStdString();
        for (const CEventItem::BodyLine& line : lines)
            EXPECT_TRUE(box.contains(line.rect)) << line.text.toStdString();
        // The description is too long for these boxes, so the last line that fits has to show that
        // text was cut.
        EXPECT_TRUE(lines.last().text.endsWith(QChar(0x2026))) << subject.toStdString();
    }

    // A box with room for all of its text shows it whole, without an ellipsis.
    const QList<CEventItem*> alone = entryItems(view->mainScene(), u"Alone"_qs);
    ASSERT_EQ(alone.size(), 1);
    QString shown;
    // The lines are joined with nothing between them, so the spaces at the breaks must still be in
    // the lines. The subject is not part of them, which is why the text begins with the space
    // before the location.
    for (const CEventItem::BodyLine& line : alone[0]->bodyLines(font))
        shown += line.text;
    EXPECT_EQ(shown, u" (Room 4) Bring the printed budget and the notes of the last meeting"_qs);
    support::screenshot(*view, u"almery-week-view-described"_qs);
}

TEST_F(WeekPage, AllDayEntriesAreSpannedByTheMonthViewsRule)
{
    // Trip covers Friday 11 to Monday 14 March, its end being exclusive. The five birthdays fall
    // on Monday to Friday, one a day, so Friday has two entries.
    QList<CCalendarItem> entries{
        entry(CCalendarItem::Memo, at(2011, 3, 11, 0), at(2011, 3, 15, 0), u"Trip"_qs)};
    for (int i = 0; i < 5; ++i)
        entries.append(entry(CCalendarItem::Birthday, at(2011, 3, 7 + i, 0), at(2011, 3, 8 + i, 0),
                             u"Birthday %1"_qs.arg(i)));
    showWeek(entries, QDate(2011, 3, 9));
    // Only Friday to Sunday lie in this week, hence column 4 and three days. Monday's part appears
    // after the scroll below, as one day in column 0.
    EXPECT_EQ(bandSpans(u"Trip"_qs), (QList<std::pair<int, double>>{{4, 3.0}}));
    EXPECT_EQ(view->allDayHeight(), 120);
    support::screenshot(*view, u"almery-week-view-all-day"_qs);

    QSignalSpy scrolled(view.get(), &CGenericView::Sig_viewScrolled);
    // False scrolls forward a week and true goes back.
    view->doScrollView(false);
    ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); }));
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 14, 0));
    EXPECT_EQ(bandSpans(u"Trip"_qs), (QList<std::pair<int, double>>{{0, 1.0}}));
    EXPECT_EQ(scrolled.count(), 1);
}

TEST_F(WeekPage, ScrollingWhileReadsReplaceTheEntriesThenClosingEndsCleanly)
{
    // The uid is the entry's index and the start minute is (index + generation) % 60, so a box
    // shows which read it came from: entry 50 starts at minute 50 in read 0 and at minute 2 in
    // read 12. The uids are set here because later reads go straight to the model and bypass the
    // numbering in show.
    const auto read = [](int generation) {
        QList<CCalendarItem> entries;
        for (int i = 0; i < 2000; ++i) {
            CCalendarItem item =
                series(at(2001, 1, 1 + i % 28, 6 + i % 12, (i + generation) % 60),
                       rule(i % 2 ? almery::kRecurrenceDaily : almery::kRecurrenceWeekly, 1,
                            1 << (i % 7)));
            const QByteArray uid = QByteArray::number(i);
            item.setUid(int(uid.size()), reinterpret_cast<const uchar*>(uid.data()));
            entries.append(item);
        }
        return entries;
    };
    showWeek(read(0), QDate(2011, 3, 9));
    constexpr int kLastRead = 12;
    for (int step = 1; step <= kLastRead; ++step) {
        model.takeReadEntries(read(step));
        // Every third step goes back and the others go forward, with no wait in between, so a
        // scroll can meet a collection that is still running.
        view->doScrollView(step % 3 == 0);
        support::processPendingEvents();
    }
    // However many of the scrolls a busy page took, it shows the week that it names, with the
    // entries of the last read only, each at its own minute.
    ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); }));
    // dayOfWeek is 1 for Monday, so a Wednesday goes back by two days.
    const QDate monday = view->currentDate().addDays(1 - view->currentDate().dayOfWeek());
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), QDateTime(monday, QTime(0, 0)));
    const QList<CEventItem*> shown = boxes();
    ASSERT_FALSE(shown.isEmpty());
    for (const CEventItem* box : shown) {
        const int row = box->entry().uidBytes().toInt();
        ASSERT_EQ(box->entry().startDateTime().time().minute(), (row + kLastRead) % 60) << row;
    }

    // Closed while a collection may still run: the view stops and waits for it. A use of the
    // view after it went, or a race with the collection, fails this under the asan and tsan
    // presets, where it means something; here it shows only that nothing hangs or crashes.
    view.reset();
    model.takeReadEntries(read(13));
    support::processPendingEvents();
}

TEST_F(WeekPage, ScrollingIntoTheNextMonthShowsItsFirstWeek)
{
    showWeek({}, QDate(2011, 3, 30));
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 28, 0));
    view->doScrollView(false);
    ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); }));
    // The week of 28 March already holds the first three days of April, so one step forward starts
    // on the 4th, and the current date moves to that Monday.
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 4, 4, 0));
    EXPECT_EQ(view->currentDate(), QDate(2011, 4, 4));
    view->doScrollView(true);
    ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); }));
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 28, 0));
}

} // namespace

namespace {

using namespace almerytest;

class WeekSelection : public WeekPage
{
protected:
    /// Clicks the cell at `x` within it, or at its centre.
    void clickCell(int column, int row, Qt::KeyboardModifiers modifiers, qreal x = -1)
    {
        const CCellItem* cell = view->mainGrid()->cellAt(column, row);
        // A day of 48 rows need not fit in the viewport. The cell is scrolled into view before its
        // position is mapped, since the mapping depends on the scroll position.
        view->mainPane()->ensureVisible(cell, 0, 0);
        QWidget* viewport = view->mainPane()->viewport();
        const QPointF inCell(x < 0 ? cell->rect().center().x() : x, cell->rect().center().y());
        const QPoint point = view->mainPane()->mapFromScene(cell->mapToScene(inCell));
        // The cursor is put on the same point as the click, so code that asks for the cursor
        // position agrees with the event.
        QCursor::setPos(viewport->mapToGlobal(point));
        QTest::mouseClick(viewport, Qt::LeftButton, modifiers, point);
    }
};

TEST_F(WeekSelection, ShiftClickSelectsLikeTextFromTheAnchor)
{
    showWeek({}, QDate(2011, 3, 9));
    clickCell(2, 18, Qt::NoModifier);
    ASSERT_EQ(view->selectedCells().size(), 1);
    clickCell(3, 2, Qt::ShiftModifier);
    // The rest of Wednesday from 09:00 and Thursday up to 01:00.
    EXPECT_EQ(view->selectedCells().size(), 48 - 18 + 3);
    EXPECT_TRUE(view->mainGrid()->cellAt(2, 47)->isSelected());
    EXPECT_FALSE(view->mainGrid()->cellAt(3, 3)->isSelected());
}

TEST_F(WeekSelection, MirroredTheLeftEdgeOfTheGridTakesAnAnchor)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    showWeek({}, QDate(2011, 3, 9));
    // Sunday is the leftmost day; the hours stand on the right.
    clickCell(6, 18, Qt::NoModifier, 5);
    ASSERT_EQ(view->selectedCells().size(), 1);
    clickCell(5, 2, Qt::ShiftModifier);
    // The selection runs on through the columns as they stand on the screen, from left to right:
    // the rest of Sunday, then the top of Saturday, again 30 + 3. In order of time, Saturday 01:00
    // to Sunday 09:00 would be 46 + 19 cells.
    EXPECT_EQ(view->selectedCells().size(), 48 - 18 + 3);
    EXPECT_TRUE(view->mainGrid()->cellAt(6, 47)->isSelected());
    EXPECT_TRUE(view->mainGrid()->cellAt(5, 2)->isSelected());
}

TEST_F(WeekSelection, AWeekChosenInTheNavigatorShowsOnlyWhileTheWeekViewIsShown)
{
    showWeek({}, QDate(2011, 3, 9));
    CMiniMonthView navigator(nullptr);
    // Nothing connects the navigator to the view here, yet the kind it is told decides whether the
    // view acts on a week row. Row 3 is ignored under MonthView and leads to 21 March under
    // WeekView.
    navigator.doViewChanged(MonthView);
    view->doWeekChanged(3);
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 7, 0));
    navigator.doViewChanged(WeekView);
    view->doWeekChanged(3);
    ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); }));
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 21, 0));
}

TEST_F(WeekSelection, AWeekRowCountsInTheMonthOfItsDay)
{
    showWeek({}, QDate(2011, 3, 30));
    CMiniMonthView navigator(nullptr);
    navigator.doViewChanged(WeekView);
    // A failed ASSERT leaves only the lambda, so the test goes on after a timeout.
    const auto settle = [&] { ASSERT_TRUE(support::waitUntil([&] { return !view->isBusy(); })); };

    // Scrolling away and back leaves a range that spans March and April.
    view->doScrollView(false);
    settle();
    view->doScrollView(true);
    settle();
    // The pane names a day and the row of its week in the month grid.
    view->doDateChanged(QDate(2011, 3, 30));
    view->doWeekChanged(view->weekRowOf(QDate(2011, 3, 30)));
    settle();
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 28, 0));

    // A cell of April picked in this week comes back with its row in the grid of April.
    view->doSilentDateChanged(at(2011, 4, 2, 14));
    // The week of 28 March is row 4 in the grid of March but row 0 in that of April. Row 0 read in
    // March would give 28 February, and row 4 read in April would give 25 April.
    view->doSilentWeekChanged(view->weekRowOf(QDate(2011, 4, 2)));
    view->doDataChanged();
    settle();
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 28, 0));
}

} // namespace
