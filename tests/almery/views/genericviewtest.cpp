/*
 * Tests the base class of the calendar views through a small subclass, and with it the border test
 * and the kinds of the resizable item. Grids and headers are built first and get their sizes and
 * places from layOut(), so a test that reads positions calls that last. A population starts a
 * collection of entries, and the busy flag stays set until the subclass hears that the entries are
 * enumerated. Layout direction, application names and registry values are shared by the whole
 * process or machine, so tests set the values they depend on.
 */
#include "almery/views/viewfixture.h"

#include "almery/model/layout/dategrid.h"
#include "almery/model/layout/daymodel.h"
#include "almery/views/genericitem.h"
#include "almery/views/resizeitem.h"
#include "platform/registry.h"

#include <QSignalSpy>

namespace {

using namespace almerytest;

/// The base alone: grids built on demand, populations counted.
class ProbeView : public CGenericView
{
public:
    using CGenericView::buildAllDayRow;
    using CGenericView::buildCellGrid;
    using CGenericView::buildColumnHeader;
    using CGenericView::buildRowHeader;
    using CGenericView::clearScenes;
    using CGenericView::layOut;
    using CGenericView::setMinutes;

    ProbeView()
        : CGenericView(nullptr)
    {
        resize(400, 300);
    }

    void populateView() override
    {
        // Counted before the deferral, so a call that is put off counts as well as one that starts
        // a collection.
        ++populations;
        // The lock is held from the question whether to defer until the collector has been
        // started, so the state cannot change between the two under another holder of the lock.
        QMutexLocker locker(&m_collectorLock);
        if (deferPopulate())
            return;
        const QDateTime day(QDate(2011, 3, 9), QTime(0, 0));
        startCollector(day, day.addDays(30), -1, false);
    }
    void handleEventsEnumerated() override { m_busy = false; }
    void doScrollView(bool) override {}
    void handleOtherViewScrolled(GraphicViews) override {}

    int populations = 0;
};

TEST(ViewBase, TimeSlots)
{
    ProbeView view;
    struct Case
    {
        int minutes;
        int count;
    };
    // A day has 1440 minutes. With slots of 7 minutes that makes 205.7, and the part of a slot
    // left at the end of the day counts as a whole one: 206.
    for (const Case& c : {Case{60, 24}, Case{30, 48}, Case{7, 206}}) {
        view.setMinutes(c.minutes);
        EXPECT_EQ(view.slotsPerDay(), c.count) << c.minutes;
    }
    view.setMinutes(30);
    // Every slot that is touched counts: 09:10 to 10:10 is one hour long but touches the slots
    // from 09:00, 09:30 and 10:00. An empty span touches none.
    EXPECT_EQ(view.slotsSpanned(at(2011, 3, 9, 9, 10), at(2011, 3, 9, 10, 10)), 3);
    EXPECT_EQ(view.slotsSpanned(at(2011, 3, 9, 9), at(2011, 3, 9, 10)), 2);
    EXPECT_EQ(view.slotsSpanned(at(2011, 3, 9, 9), at(2011, 3, 9, 9)), 0);
    EXPECT_EQ(CGenericView::timeFromMinutes(570), QTime(9, 30));
}

TEST(ViewBase, AnAllDayRowBeforeTheGridHasNoSize)
{
    ProbeView view;
    view.buildAllDayRow(7);
    EXPECT_EQ(view.allDayCellSize(), QSize(0, 0));
    // Laying out must also work with an all-day row and no cell grid to take a column width from.
    view.layOut();
    view.buildCellGrid(6, 7, 0);
    view.layOut();
    EXPECT_GT(view.allDayCellSize().width(), 0);
}

TEST(ViewBase, ClearingTheScenesEmptiesTheGridsWithoutSelectionSignals)
{
    ProbeView view;
    view.buildCellGrid(6, 7, 0);
    view.buildAllDayRow(7);
    view.layOut();
    view.mainGrid()->cellAt(2, 3)->setSelected(true);
    // The spy starts after the cell was selected, so it would catch only a signal that clearing
    // causes. A scene reports a changed selection when a selected item goes away.
    QSignalSpy selection(&view, &CGenericView::Sig_graphicSelectionChanged);
    view.clearScenes();
    EXPECT_EQ(selection.count(), 0);
    // A grid does not own its cells, so one that outlived the scene's items would be left with
    // dangling pointers.
    EXPECT_EQ(view.mainGrid(), nullptr);
    EXPECT_EQ(view.allDayGrid(), nullptr);
    EXPECT_TRUE(view.mainScene()->items().isEmpty());
}

TEST(ViewBase, RightToLeftMirrorsTheColumns)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ProbeView view;
    view.buildCellGrid(2, 7, 0);
    view.buildRowHeader(40, 2, {}, 4);
    view.layOut();
    const CCellItem* first = view.mainGrid()->cellAt(0, 0);
    const CCellItem* last = view.mainGrid()->cellAt(6, 0);
    // Indexes stay logical: column 0 is still the first day and only its position moves to the
    // right, with the row header beyond it.
    EXPECT_GT(first->pos().x(), last->pos().x());
    EXPECT_GT(view.rowHeaderGrid()->cellAt(0, 0)->pos().x(), first->pos().x());
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(ViewBase, HeaderCellsTakeTheDatesOfAOneRowGrid)
{
    ProbeView view;
    view.buildCellGrid(1, 3, 0);
    CDateGrid dates(1, 3);
    for (int c = 0; c < 3; ++c)
        dates.setDate(c, 0, QDate(2011, 3, 7 + c));
    // There are two labels for three columns. The column without one shows its number counted from
    // 1, hence "3" for index 2.
    view.buildColumnHeader(20, 3, {u"Mon"_qs, u"Tue"_qs}, 5, dates);
    EXPECT_EQ(view.headerGrid()->cellAt(2, 0)->getDateTime(), at(2011, 3, 9, 0));
    EXPECT_EQ(view.headerGrid()->cellAt(0, 0)->text(), u"Mon"_qs);
    EXPECT_EQ(view.headerGrid()->cellAt(2, 0)->text(), u"3"_qs);

    // A grid of six rows has no single date for a column, so the header cells are left without
    // one.
    view.buildColumnHeader(20, 3, {}, 5, CDateGrid(6, 7));
    EXPECT_TRUE(view.headerGrid()->cellAt(1, 0)->getDateTime().isNull());
}

TEST(ViewBase, PopulationsAskedForDuringACollectionRunOnceAfterIt)
{
    QList<CCalendarItem> many;
    // The series run from 2001 to 2020 and so span the 30 days in 2011 that the view collects,
    // which gives the collector enough to do that it is still busy below.
    for (int i = 0; i < 400; ++i)
        many.append(series(at(2001, 1, 1, 9).addSecs(60 * i), rule(1)));
    for (CCalendarItem& item : many)
        item.setRecurrenceEndDate(at(2020, 1, 1, 9));
    CCalendarModel model;
    model.takeReadEntries(many);
    CDayModel layout(&model);
    ProbeView view;
    view.setModel(&layout);
    ASSERT_TRUE(view.isBusy());
    for (int i = 0; i < 5; ++i)
        view.populateView();
    ASSERT_TRUE(support::waitUntil([&] { return !view.isBusy(); }));
    // The five asked while busy become one, which starts a second collection.
    ASSERT_TRUE(support::waitUntil([&] { return view.populations == 7; }));
    ASSERT_TRUE(support::waitUntil([&] { return !view.isBusy(); }));
    // Any further population still waiting in the event queue gets its chance to run before the
    // count is checked again.
    support::processPendingEvents();
    EXPECT_EQ(view.populations, 7);
}

TEST(ViewBase, TallTextFollowsTheLanguageOfTheInstallation)
{
    QCoreApplication::setOrganizationName(u"Kavrel"_qs);
    QCoreApplication::setApplicationName(u"Palisade"_qs);
    // The key below ends in the organization and application names set above. Each call of
    // usesTallText() sees the value just written, so the answer is not kept from an earlier call.
    const platform::Registry machine = platform::Registry::machine();
    const QString key = u"Software\\Kavrel\\Palisade"_qs;
    ASSERT_TRUE(machine.setString(key, u"Current Language"_qs, u"english"_qs));
    EXPECT_FALSE(CGenericView::usesTallText());

    ASSERT_TRUE(machine.setString(key, u"Current Language"_qs, u"thai"_qs));
    EXPECT_TRUE(CGenericView::usesTallText());
    // The newer value name wins when it is set.
    ASSERT_TRUE(machine.setString(key, u"currentLanguage"_qs, u"chinese"_qs));
    // The two values now disagree, so a true answer can only come from the newer name. Once that
    // is removed, the older one decides again.
    ASSERT_TRUE(machine.setString(key, u"Current Language"_qs, u"english"_qs));
    EXPECT_TRUE(CGenericView::usesTallText());
    ASSERT_TRUE(machine.removeValue(key, u"currentLanguage"_qs));
    EXPECT_FALSE(CGenericView::usesTallText());

    // The language is still English here, so the layout direction alone is enough for tall text.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(CGenericView::usesTallText());
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(GenericItem, EdgesAndCorners)
{
    CResizeItem item(QRectF(0, 0, 100, 40), nullptr);
    BorderHit hit;
    EXPECT_TRUE(item.isPointerOnBorders({0, 0}, &hit));
    EXPECT_TRUE(hit.onTopOrBottom && hit.onLeftOrRight && hit.onMainDiagonal && hit.atTop);
    // A corner is reported by its diagonal, and atLeft stays false although the point is on the
    // left edge.
    EXPECT_FALSE(hit.atLeft || hit.atRight || hit.onCrossDiagonal);
    EXPECT_TRUE(item.isPointerOnBorders({100, 0}, &hit));
    EXPECT_TRUE(hit.onCrossDiagonal);
    // The border reaches a little to both sides of the edge: 1 outside the bottom and 1 inside the
    // right side are hits, while 3 inside a corner is not. The same struct serves all calls, so
    // flags of an earlier hit must be reset.
    EXPECT_TRUE(item.isPointerOnBorders({50, 41}, &hit));
    EXPECT_TRUE(hit.onTopOrBottom && !hit.atTop && !hit.onLeftOrRight);
    EXPECT_TRUE(item.isPointerOnBorders({99, 20}, &hit));
    EXPECT_TRUE(hit.atRight && !hit.atLeft);
    EXPECT_FALSE(item.isPointerOnBorders({3, 3}, &hit));
}

TEST(GenericItem, KindsChangeOnlyTheirSlots)
{
    CResizeItem item(QRectF(0, 0, 10, 10), nullptr);
    // The colour is set by hand first, to show that the kind leaves alone a slot it has no value
    // for.
    item.selectedBackgroundColor2 = Qt::red;
    item.setKind(7);
    EXPECT_EQ(item.selectedBackgroundColor2, QColor(Qt::red));
    EXPECT_EQ(item.labelFlags, int(Qt::AlignTop));
    EXPECT_FALSE(item.flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_TRUE(item.flags() & QGraphicsItem::ItemIsFocusable);

    CResizeItem other(QRectF(0, 0, 10, 10), nullptr);
    const QColor before = other.backgroundColor;
    other.setKind(11);
    EXPECT_EQ(other.kind(), 11);
    EXPECT_EQ(other.backgroundColor, before);
    other.setKind(3);
    EXPECT_EQ(other.backgroundColor2, QColor(237, 237, 237));
    EXPECT_EQ(other.selectedBorderColor, QColor(120, 187, 199));
}

} // namespace
