/*
 * Runs the small month navigator inside a pane and checks what it selects, announces and paints
 * for clicks and arrow keys. The kind of main view passed to showMonth() decides whether the
 * navigator works by days or by weeks. For March 2011 the grid begins on Monday 28 February, so
 * column 1 of row 2 is 15 March. A click is acted on only after a delay, so tests wait for the
 * signal, whereas an arrow key is answered at once.
 */
#include "almery/views/viewfixture.h"

#include "almery/model/layout/monthmodel.h"
#include "almery/views/graphicview.h"
#include "almery/views/minimonthview.h"
#include "support/screenshot.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace almerytest;

/// The navigator sits in the workspace's navigation pane, which gives it its dark ground; the
/// window's picture of that pane is not loaded here, so the pane is given the ground itself.
class MiniMonth : public ViewFixture<CMiniMonthView, CMonthModel>
{
protected:
    MiniMonth()
    {
        pane.setObjectName(u"navigationPane"_qs);
        pane.setStyleSheet(u"#navigationPane { background: rgb(45, 45, 45); }"_qs);
        pane.setLayout(new QVBoxLayout);
        pane.resize(240, 190);
    }
    // The view is a child of the pane, and members of this class are destroyed before those of the
    // base. Without the reset the pane would delete the view first, and the base's pointer would
    // then delete it again.
    ~MiniMonth() override { view.reset(); }

    void showMonth(QDate date, GraphicViews mainView)
    {
        // A test may call this more than once: the assignment deletes the view of the call before.
        view = std::make_unique<CMiniMonthView>(&pane);
        pane.layout()->addWidget(view.get());
        pane.show();
        view->doActivated(mainView);
        model.takeReadEntries(QList<CCalendarItem>{
            entry(CCalendarItem::Meeting, at(2011, 3, 15, 9), at(2011, 3, 15, 10))});
        view->setModel(&layout);
        goTo(date);
    }

    void click(const CCellItem* cell)
    {
        // The cell's centre is mapped to the viewport, because that is the widget that takes the
        // mouse events of a graphics view.
        const QPoint point =
            view->mainPane()->mapFromScene(cell->mapToScene(cell->rect().center()));
        QTest::mouseClick(view->mainPane()->viewport(), Qt::LeftButton, {}, point);
    }

    int selectedCount() const { return int(view->selectedCells().size()); }

    QFrame pane;
};

TEST_F(MiniMonth, AClickWithTheWeekViewActiveSelectsTheWeekAndAnnouncesItsRow)
{
    showMonth(QDate(2011, 3, 9), WeekView);
    // The spies are made after showMonth(), so they count only what the click causes.
    QSignalSpy weeks(view.get(), &CMiniMonthView::Sig_weekChanged);
    QSignalSpy populated(view.get(), &CMiniMonthView::Sig_autoPopulated);
    click(view->mainGrid()->cellAt(3, 2));
    ASSERT_TRUE(support::waitUntil([&] { return weeks.count() == 1; }));
    EXPECT_EQ(weeks[0][0].toInt(), 2);
    EXPECT_EQ(selectedCount(), 7);
    EXPECT_EQ(populated.count(), 1);
    support::screenshot(pane, u"almery-mini-month-week"_qs);
}

TEST_F(MiniMonth, ADayOfTheNextMonthIsAnnouncedWithoutHighlight)
{
    showMonth(QDate(2011, 3, 9), DayView);
    QSignalSpy days(view.get(), &CMiniMonthView::Sig_dayChanged);
    // Row 4, column 4 is 32 days after 28 February, which is 1 April.
    CCellItem* april = view->mainGrid()->cellAt(4, 4);
    ASSERT_EQ(april->getDateTime(), at(2011, 4, 1, 0));
    click(april);
    ASSERT_TRUE(support::waitUntil([&] { return days.count() == 1; }));
    EXPECT_EQ(days[0][0].toDate(), QDate(2011, 4, 1));
}

TEST_F(MiniMonth, ADoubleClickRunsNoSingleClickAction)
{
    showMonth(QDate(2011, 3, 9), DayView);
    QSignalSpy days(view.get(), &CMiniMonthView::Sig_dayChanged);
    const CCellItem* cell = view->mainGrid()->cellAt(1, 2);
    click(cell);
    click(cell);
    // A single click's action would run once the double-click interval is over, so the test waits
    // a little longer than that before it finds nothing announced.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(days.count(), 0);
}

TEST_F(MiniMonth, ArrowsStepByDaysOrByWeeksWhileTheWeekViewIsShown)
{
    const auto stepsFrom9March = [&](GraphicViews mainView, Qt::Key key) {
        showMonth(QDate(2011, 3, 9), mainView);
        QSignalSpy days(view.get(), &CMiniMonthView::Sig_dayChanged);
        // The step starts from the selected day, so 9 March has to be the only one selected.
        view->mainScene()->clearSelection();
        view->mainGrid()->cellAt(2, 1)->setSelected(true);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &press);
        // A null date stands for a key that announced nothing, and it fails the comparison.
        return days.isEmpty() ? QDate() : days.last()[0].toDate();
    };
    EXPECT_EQ(stepsFrom9March(DayView, Qt::Key_Left), QDate(2011, 3, 8));
    EXPECT_EQ(stepsFrom9March(DayView, Qt::Key_Down), QDate(2011, 3, 16));
    EXPECT_EQ(stepsFrom9March(WeekView, Qt::Key_Left), QDate(2011, 3, 2));
    EXPECT_EQ(stepsFrom9March(WeekView, Qt::Key_Right), QDate(2011, 3, 16));
}

TEST_F(MiniMonth, DaysWithEntriesAreMarked)
{
    showMonth(QDate(2011, 3, 9), DayView);
    const CCellItem* busy = view->mainGrid()->cellAt(1, 2);
    ASSERT_EQ(busy->getDateTime(), at(2011, 3, 15, 0));
    support::screenshot(pane, u"almery-mini-month"_qs);
    const QImage picture = support::screenshot(*view, u"almery-mini-month-alone"_qs);
    // The corner triangle of a day with entries.
    const QPoint corner = view->mainPane()->mapFromScene(
        busy->mapToScene(busy->rect().bottomRight() - QPointF(3, 3)));
    EXPECT_EQ(picture.pixelColor(view->mainPane()->mapTo(view.get(), corner)),
              QColor(64, 168, 240));
}

TEST_F(MiniMonth, TheSelectorShowsWeekNumbers)
{
    view = std::make_unique<CMiniMonthView>(nullptr);
    view->setSelectorMode(true);
    view->setShowWeekNumbers(true);
    view->resize(240, 170);
    view->show();
    view->setModel(&layout);
    view->doDateChanged(QDate(2011, 3, 9));
    ASSERT_TRUE(view->rowHeaderGrid());
    EXPECT_EQ(view->rowHeaderGrid()->rowCount(), 6);
    EXPECT_EQ(view->rowHeaderGrid()->cellAt(0, 0)->rect().width(), 15);
    // Row 0 is the week of 28 February, so row 1 carries the number of the week that starts on 7
    // March.
    EXPECT_EQ(view->rowHeaderGrid()->cellAt(0, 1)->text(),
              QString::number(CGraphicModel::weekNumber(QDate(2011, 3, 7))));
    support::screenshot(*view, u"almery-mini-month-selector"_qs);
}

} // namespace
