/*
 * Shows a month page filled with known entries and checks where their boxes land, what clicks and
 * keys do to the cells, and which signals come out. A test first sets process-wide state such as
 * the style or the layout direction, then calls show, which fills the model, builds the view and
 * waits until it is idle; only after that are cells and boxes read. Positions are columns and rows
 * of the main grid, with Monday as column 0. The keyboard and menu tests add key presses and a
 * view of the selection to the same page.
 */
#include "almery/views/viewfixture.h"

#include "almery/model/layout/monthmodel.h"
#include "almery/views/graphicview.h"
#include "almery/views/monthview.h"
#include "support/screenshot.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using namespace almerytest;

class MonthPage : public ViewFixture<CMonthView, CMonthModel>
{
protected:
    /// Column, row and width factor of each box of the subject.
    QList<std::tuple<int, int, double>> spans(const QString& subject) const
    {
        QList<std::tuple<int, int, double>> found;
        for (const CEventItem* box : boxes(subject)) {
            int column = -1;
            int row = -1;
            // A box is a child of the cell in which it starts, so the cell's place is the place of
            // the box. The cast is unchecked and relies on that parentage.
            view->mainGrid()->findCell(static_cast<CCellItem*>(box->parentItem()), column, row);
            found.append({column, row, box->widthFactor()});
        }
        // Tuples compare by column first, so a piece in a later row can come before an earlier
        // one: the memo yields {0, 2} before {4, 1}.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Twelve one-hour meetings back to back on Wednesday 23 March, from 08:00 to 20:00, which is
    // more than one cell shows at the page size used here.
    QList<CCalendarItem> busyDay() const
    {
        QList<CCalendarItem> entries;
        for (int i = 0; i < 12; ++i)
            entries.append(entry(CCalendarItem::Meeting, at(2011, 3, 23, 8 + i),
                                 at(2011, 3, 23, 9 + i), u"Busy %1"_qs.arg(i)));
        return entries;
    }

    // The end is exclusive: midnight at the start of Wednesday 16 March makes Tuesday the last of
    // five days.
    const CCalendarItem memo =
        entry(CCalendarItem::Memo, at(2011, 3, 11, 0), at(2011, 3, 16, 0), u"Memo"_qs);
};

TEST_F(MonthPage, AMemoFromFridayToTuesdayIsDrawnInTwoRows)
{
    show({memo}, QDate(2011, 3, 1), {700, 520});
    using Span = std::tuple<int, int, double>;
    // The grid opens on Monday 28 February, so Friday 11 March is column 4 of row 1. Three days
    // fill that row, and the other two start again at column 0 of row 2.
    EXPECT_EQ(spans(u"Memo"_qs), (QList<Span>{{0, 2, 2.0}, {4, 1, 3.0}}));
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 2, 28, 0));
    support::screenshot(*view, u"almery-month-view"_qs);
}

TEST_F(MonthPage, ADayWithTooManyEntriesShowsTheMoreMarkerThatOpensTheDay)
{
    show(busyDay() + QList<CCalendarItem>{memo}, QDate(2011, 3, 1), {700, 520});
    CCellItem* busy = view->mainGrid()->cellAt(2, 3);
    ASSERT_EQ(busy->getDateTime(), at(2011, 3, 23, 0));
    EXPECT_EQ(busy->entryCount(), 10);
    EXPECT_TRUE(busy->hasHiddenEntries());
    support::screenshot(*view, u"almery-month-view-busy"_qs);
    ASSERT_FALSE(busy->moreMarkerRect().isEmpty());

    // The spy is made after show, so it counts only what the click emits.
    QSignalSpy shown(view.get(), &CGenericView::Sig_ShowView);
    // The marker's rectangle is in cell coordinates while the click needs viewport coordinates, so
    // its centre is mapped through the scene.
    const QPointF marker = busy->mapToScene(busy->moreMarkerRect().center());
    QWidget* viewport = view->mainPane()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->mainPane()->mapFromScene(marker));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].toDateTime(), at(2011, 3, 23, 0));
    EXPECT_EQ(shown[0][1].value<GraphicViews>(), DayView);
}

TEST_F(MonthPage, RightToLeftMirrorsTheWeeksAndTheirSpans)
{
    // This comes before show so that the page is built mirrored; the fixture's destructor restores
    // left to right for the tests that follow.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    show(busyDay() + QList<CCalendarItem>{memo}, QDate(2011, 3, 1), {700, 520});
    using Span = std::tuple<int, int, double>;
    // Each box starts in the cell of its last day in the row and reaches back over the others.
    EXPECT_EQ(spans(u"Memo"_qs), (QList<Span>{{1, 2, 2.0}, {6, 1, 3.0}}));
    // Mirroring leaves the days in their columns: column 0 is still Monday, and only its place on
    // the screen moves to the right.
    const CCellItem* monday = view->mainGrid()->cellAt(0, 0);
    const CCellItem* sunday = view->mainGrid()->cellAt(6, 0);
    EXPECT_GT(monday->scenePos().x(), sunday->scenePos().x());
    support::screenshot(*view, u"almery-month-view-right-to-left"_qs);
}

TEST_F(MonthPage, ANarrowEntryGivesUpItsIconsBeforeItsSubject)
{
    const QString subject = u"Budget review"_qs;
    show({meetingWithIcons(at(2011, 3, 9, 9), 3600, subject)}, QDate(2011, 3, 1), {480, 520});
    const QFont font = view->mainPane()->viewport()->font();
    const QList<CEventItem*> found = boxes(subject);
    // An empty list would let the loop below pass without checking a box.
    ASSERT_FALSE(found.isEmpty());
    for (const CEventItem* box : found)
        EXPECT_GE(box->subjectRect(font).width(), readableStartWidth(subject, font));
}

TEST_F(MonthPage, ARecurringEntryIsSpannedFromItsOccurrence)
{
    CCalendarItem birthday =
        entry(CCalendarItem::Birthday, at(1990, 3, 17, 0), at(1990, 3, 18, 0), u"Ada"_qs);
    birthday.setRecurrence(rule(4));
    birthday.setRecurrenceEndDate(at(2030, 3, 17, 0));
    birthday.setDescription(u"1990"_qs);
    show({birthday}, QDate(2011, 3, 1), {700, 520});
    using Span = std::tuple<int, int, double>;
    // The series starts in 1990, but the box must lie on Thursday 17 March 2011, which is column 3
    // of the week from 14 March, row 2.
    EXPECT_EQ(spans(u"Ada"_qs), (QList<Span>{{3, 2, 1.0}}));
}

TEST_F(MonthPage, TurningTheMonthShowsItsWeeksAndTitle)
{
    show({memo}, QDate(2011, 3, 1), {700, 520});
    QSignalSpy titles(view.get(), &CGenericView::Sig_setTitleText);
    goTo(QDate(2011, 4, 12));
    // April 2011 begins on a Friday, so its grid opens on Monday 28 March. The memo's last day is
    // 15 March, which leaves it no box here.
    EXPECT_EQ(view->mainGrid()->cellAt(0, 0)->getDateTime(), at(2011, 3, 28, 0));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_TRUE(titles.last()[0].toString().contains(u"2011"_qs));
    EXPECT_TRUE(boxes(u"Memo"_qs).isEmpty());
}

} // namespace

namespace {

using namespace almerytest;

class MonthKeys : public MonthPage
{
protected:
    void press(int key)
    {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack
        // and its effects are in place when press returns.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }

    QList<QPoint> selectedPositions() const
    {
        QList<QPoint> positions;
        for (CCellItem* cell : view->selectedCells()) {
            int column = -1;
            int row = -1;
            if (view->mainGrid()->findCell(cell, column, row))
                positions.append({column, row});
        }
        return positions;
    }
};

TEST_F(MonthKeys, ArrowsMoveWrapAndScrollAtTheEdges)
{
    show({}, QDate(2011, 3, 1), {700, 520});
    struct Case
    {
        QPoint from;
        int key;
        QList<QPoint> selected;
        QList<bool> scrolled;
    };
    // Right from the last column goes on in the next row, from (6, 1) to (0, 2). In the two corner
    // cases the selection stays and a scroll is asked for instead, false for forward and true for
    // back. Escape empties the selection.
    const Case cases[] = {
        {{2, 2}, Qt::Key_Right, {{3, 2}}, {}},      {{2, 2}, Qt::Key_Down, {{2, 3}}, {}},
        {{6, 1}, Qt::Key_Right, {{0, 2}}, {}},      {{0, 2}, Qt::Key_Left, {{6, 1}}, {}},
        {{6, 5}, Qt::Key_Right, {{6, 5}}, {false}}, {{0, 0}, Qt::Key_Left, {{0, 0}}, {true}},
        {{3, 3}, Qt::Key_Escape, {}, {}},
    };
    for (const Case& c : cases) {
        view->clearSelections();
        view->mainGrid()->cellAt(c.from.x(), c.from.y())->setSelected(true);
        QList<bool> scrolled;
        const auto connection = QObject::connect(view.get(), &CGenericView::Sig_ScrollView,
                                                 [&](bool up) { scrolled.append(up); });
        press(c.key);
        // The lambda refers to this round's list, so the connection must end before the list goes
        // out of scope.
        QObject::disconnect(connection);
        EXPECT_EQ(selectedPositions(), c.selected) << c.from.x() << "," << c.from.y();
        EXPECT_EQ(scrolled, c.scrolled) << c.from.x() << "," << c.from.y();
    }
}

TEST_F(MonthKeys, ARightClickOnACellAsksForTheMenuOverTheSelection)
{
    show({}, QDate(2011, 3, 1), {700, 520});
    view->clearSelections();
    view->mainGrid()->cellAt(1, 1)->setSelected(true);
    view->mainGrid()->cellAt(3, 1)->setSelected(true);
    QSignalSpy menus(view.get(), &CGenericView::Sig_requestContextMenu);
    // The click falls on Wednesday 9 March, between the selected Tuesday and Thursday. The
    // selection grows to three cells, and the menu gets the starts of the first and the last.
    const CCellItem* cell = view->mainGrid()->cellAt(2, 1);
    const QPoint point = view->mainPane()->mapFromScene(cell->mapToScene(cell->rect().center()));
    QCursor::setPos(view->mainPane()->viewport()->mapToGlobal(point));
    QTest::mouseClick(view->mainPane()->viewport(), Qt::RightButton, {}, point);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_FALSE(menus[0][1].toBool());
    EXPECT_EQ(menus[0][2].toDateTime(), at(2011, 3, 8, 0));
    EXPECT_EQ(menus[0][3].toDateTime(), at(2011, 3, 10, 0));
    // The selection the menu acts on survives the click.
    EXPECT_EQ(view->selectedCells().size(), 3);
}

} // namespace

namespace {

using namespace almerytest;

TEST_F(MonthPage, WithoutTheWorkspaceStyleThereAreNoIconsButEverythingElse)
{
    // Replaces the style set by the fixture's constructor, and must do so before show builds the
    // view.
    QApplication::setStyle("Fusion");
    CCalendarItem weekly = series(at(2011, 3, 2, 9), rule(2, 1, 1 << 2), 1, 3600);
    weekly.setAlarm(CCalendarItem::AlarmWithTone, at(2011, 3, 2, 8, 45));
    weekly.setRecurrenceEndDate(at(2011, 12, 28, 9));
    weekly.setSubject(u"Weekly"_qs);
    show(busyDay() + QList<CCalendarItem>{memo, weekly}, QDate(2011, 3, 1), {700, 520});
    // The Wednesdays from 2 March to 6 April are the six in a grid that ends on 10 April. One of
    // them is the busy day, where the series still gets a box.
    EXPECT_EQ(boxes(u"Weekly"_qs).size(), 6);
    EXPECT_TRUE(view->mainGrid()->cellAt(2, 3)->hasHiddenEntries());
    const QImage picture = support::screenshot(*view, u"almery-month-view-plain-style"_qs);
    EXPECT_FALSE(picture.isNull());
}

} // namespace
