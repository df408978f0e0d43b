/*
 * Drives a complete list, with its filter model and source, through clicks, menus, drags and
 * stored settings, and compares the outcome as short strings. Most checks read the outline of the
 * model, the selected names or the state of the header. The small helpers of the fixture class
 * reach the section menu, the column menu, column dragging and the filter. Model indexes are taken
 * again after a change that moves rows, because a plain index does not follow its row.
 */
#include "corbane/views/customizedialog.h"
#include "listfixture.h"
#include "support/modal.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

class ListView : public ListFixture
{
protected:
    void chooseInSectionMenu(int section, const QString& text)
    {
        QHeaderView& header = *table.header();
        // Ten pixels inside the right edge of the section, where a press opens the menu: a section
        // at 0 that is 100 wide gives 90.
        const int x = header.sectionViewportPosition(section) + header.sectionSize(section) - 10;
        chooseInMenu(text, [&] {
            QTest::mousePress(header.viewport(), Qt::LeftButton, {}, {x, 5});
        });
        // The press returns only after the menu has closed; the release then ends it, so the
        // header is not left with a button down.
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, {x, 5});
    }

    void toggleColumn(const QString& title)
    {
        chooseInMenu(title, [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, {5, 5});
            QCoreApplication::sendEvent(table.header()->viewport(), &event);
        });
    }

    void dragSection(int section, int target)
    {
        QHeaderView& header = *table.header();
        const QPoint from(header.sectionViewportPosition(section) + 40, 5);
        const QPoint to(header.sectionViewportPosition(target) + 10, 5);
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, from);
        // The first move covers 30 pixels, more than Qt's default drag distance of 10, and stays
        // 10 pixels inside the section. The second one then carries the section to its target.
        QTest::mouseMove(header.viewport(), from - QPoint(30, 0));
        QTest::mouseMove(header.viewport(), to);
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, to);
    }

    // Calls onFilterContent() itself, so a test can check the rows at once. An empty text brings
    // the hidden rows back.
    void filterNow(const QString& text)
    {
        model.setFilteredColumns({ItemTable::Name});
        model.setFilterString(text);
        model.onFilterContent();
    }
};

TEST_F(ListView, AGroupRowSelectsItsItemsAndCollapses)
{
    list.onEnableGrouping(true);
    const QModelIndex group = model.index(1, 0);
    click(table, find("a1"));
    click(table, group);
    EXPECT_EQ(selected(), "b1 b2 b3");

    // Five pixels from the left edge lies the expander of the group row, so this click closes the
    // group and leaves the selection alone.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      {5, table.visualRect(group).center().y()});
    EXPECT_FALSE(table.isExpanded(group));
    EXPECT_EQ(selected(), "b1 b2 b3");
    // Inverting works on the items of the closed group too: the three b items go out and the other
    // six come in.
    table.invertSelection();
    EXPECT_EQ(selected(), "a1 a2 a3 c1 c2 c3");
    // The items of the first group are selected already at this point, and the click on their
    // group row leaves nothing selected.
    click(table, model.index(0, 0));
    EXPECT_EQ(selected(), "");

    chooseInMenu("&Expand", [&] { click(table, group, Qt::RightButton); });
    EXPECT_TRUE(table.isExpanded(group));
}

TEST_F(ListView, ARightClickSelectsTheRowAndAsksForAMenuOnce)
{
    QSignalSpy menus(&list, &CCommonListView::contextMenu);
    click(table, find("b2"), Qt::RightButton);
    // Stops the test here if no signal came, as the next line reads the arguments of the first
    // one.
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0][1].toModelIndex(), find("b2"));
    EXPECT_EQ(selected(), "b2");
}

TEST_F(ListView, TheSectionMenuSortsGroupsAndFilters)
{
    chooseInSectionMenu(ItemTable::Name, "B");
    EXPECT_EQ(outline(model), "b1 b2 b3");
    // The rows are in ascending order by name already, so choosing the same column again reverses
    // them.
    chooseInSectionMenu(ItemTable::Name, "&Sort by Name");
    EXPECT_EQ(outline(model), "b3 b2 b1");
    chooseInSectionMenu(ItemTable::Name, "&Clear filters");
    EXPECT_EQ(model.rowCount(), 9);
    chooseInSectionMenu(ItemTable::Date, "&Group by Date");
    // The nine items share one date, so they form a single group; their equal dates leave them in
    // source order, not in the reversed name order chosen before.
    EXPECT_EQ(outline(model), "Today[a1 a2 a3 b1 b2 b3 c1 c2 c3]");
    EXPECT_EQ(table.getSortColumn(), ItemTable::Date);
}

TEST_F(ListView, TheColumnMenuKeepsTheLastColumn)
{
    // The first two choices hide Name and Size. The third one, on Date, has no effect, as it would
    // leave no column.
    for (const char* title : {"Name", "Size", "Date"})
        toggleColumn(title);
    EXPECT_EQ(list.getVisibleColumns(), QVariantList{1});
}

TEST_F(ListView, NoColumnMovesPastALockedOne)
{
    source.setHeaderData(ItemTable::Name, Qt::Horizontal, int(COLUMN_LOCKED), ColumnFlagsRole);
    dragSection(ItemTable::Size, ItemTable::Name);
    EXPECT_EQ(table.getColumnOrder(), (QVariantList{0, 1, 2}));
    // The same drag between two unlocked columns succeeds, which shows that the first one was
    // stopped by the lock and not by the helper.
    dragSection(ItemTable::Size, ItemTable::Date);
    EXPECT_EQ(table.getColumnOrder(), (QVariantList{0, 2, 1}));
}

TEST_F(ListView, FilteringKeepsColumnsAndOpenGroups)
{
    list.onEnableGrouping(true);
    table.setColumnWidth(ItemTable::Name, 177);
    list.setVisibleColumns({0, 2});
    // No name contains "nothing", so the view loses its rows entirely before a part and then the
    // rest return. Width, columns and open groups have to survive the empty state.
    filterNow("nothing");
    filterNow("b");
    filterNow("");
    EXPECT_EQ(table.columnWidth(ItemTable::Name), 177);
    EXPECT_EQ(list.getVisibleColumns(), (QVariantList{0, 2}));
    EXPECT_TRUE(table.isExpanded(model.index(0, 0)));

    table.collapse(model.index(0, 0));
    // The closed state has to survive a rebuild just as the open state did above.
    model.onResetFilterModel();
    EXPECT_FALSE(table.isExpanded(model.index(0, 0)));
}

TEST_F(ListView, RowsThatAFilterBringsBackAreNotSelected)
{
    for (int i = 0; i < 1000; ++i)
        source.addItem(QString("d%1%2").arg(i).arg(i % 2 ? "x" : ""));
    filterNow("x");
    table.selectAll();
    filterNow("");
    EXPECT_EQ(corbane::selectedRows(*list.itemSelectionModel(), 0).size(), 500);
}

TEST_F(ListView, TheHeaderFollowsAResizeThatIsUndone)
{
    const int width = table.header()->width();
    // Both resizes happen before events are processed, so the list ends at its old size while
    // layout work may still be pending. The header must settle at the old width as well.
    list.resize(list.size() + QSize(200, 0));
    list.resize(list.size() - QSize(200, 0));
    support::processPendingEvents();
    EXPECT_EQ(table.header()->width(), width);
}

TEST_F(ListView, ACellIsEditedAsText)
{
    table.edit(find("a1"));
    auto* const editor = table.findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText("renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit may reach the source only after a turn of the event loop, hence the wait. The item
    // is read by row, because its old name can no longer be found.
    EXPECT_TRUE(support::waitUntil([&] { return source.item(0)->text() == "renamed"; }));
}

TEST_F(ListView, AFreshListRestoresTheStoredLayout)
{
    // 7 is not a column and Name is left out; the order read back below is {2, 0, 1}.
    table.setColumnOrder({2, 7, 1});
    table.setColumnWidth(ItemTable::Size, 61);
    list.setVisibleColumns({0, 2});
    // Name is the sort column already, so this turns the order to descending and puts the C group
    // first. That is the group closed two lines further down.
    list.onSortbyColumn(ItemTable::Name);
    list.onEnableGrouping(true);
    table.collapse(model.index(0, 0));
    list.onThumbnailView();
    list.onThumbSize(70);
    list.WriteSettings("folder/1", CCommonListView::AllParts);

    // Needs no fixed day, because the restored groups come from names. It is declared before the
    // list, so it outlives the list that shows it.
    CFilterModel freshModel;
    freshModel.setSourceModel(&source);
    CCommonListView fresh(nullptr, true);
    fresh.setModel(&freshModel);
    auto& freshTable = *static_cast<CDetailView*>(fresh.detailViewWidget());

    source.setHeaderData(ItemTable::Date, Qt::Horizontal, true, DefaultColumnRole);
    // Settings exist for "folder/1" but not for "folder", so reading reports failure and the list
    // falls back to the default column, Date. The successful read below then has to replace that
    // state.
    EXPECT_FALSE(fresh.ReadSettings("folder", CCommonListView::AllParts));
    EXPECT_EQ(fresh.getVisibleColumns(), QVariantList{1});

    ASSERT_TRUE(fresh.ReadSettings("folder/1", CCommonListView::AllParts));
    EXPECT_EQ(freshTable.getColumnOrder(), (QVariantList{2, 0, 1}));
    EXPECT_EQ(freshTable.columnWidth(ItemTable::Size), 61);
    EXPECT_EQ(fresh.getVisibleColumns(), (QVariantList{0, 2}));
    EXPECT_EQ(outline(freshModel), "C[c3 c2 c1] B[b3 b2 b1] A[a3 a2 a1]");
    EXPECT_FALSE(freshTable.isExpanded(freshModel.index(0, 0)));
    EXPECT_TRUE(freshTable.isExpanded(freshModel.index(1, 0)));
    EXPECT_EQ(fresh.currentIndex(), CCommonListView::ViewModeThumbnail);
    EXPECT_EQ(fresh.getThumbZoom(), 70);
}

TEST_F(ListView, TheColumnDialogKeepsOneColumn)
{
    // A column that is always visible gets no check box, which leaves two boxes for three columns.
    source.setHeaderData(ItemTable::Name, Qt::Horizontal, int(COLUMN_ALWAYS_VISIBLE),
                         ColumnFlagsRole);
    // Has to be set up before the dialog opens, since onCustomizeColumns() does not return until
    // the dialog closes.
    support::whenModal<CCustomizeDialog>([](CCustomizeDialog& dialog) {
        const auto boxes = dialog.findChildren<QCheckBox*>();
        EXPECT_EQ(boxes.size(), 2);
        for (QCheckBox* const box : boxes)
            box->click();
        dialog.findChild<QPushButton*>("mp_buttonOK")->click();
    });
    list.onCustomizeColumns();
    // Both boxes were clicked, yet Size is still shown next to Name: the dialog does not let its
    // last box be cleared.
    EXPECT_EQ(list.getVisibleColumns(), (QVariantList{0, 2}));
}

TEST_F(ListView, TheViewMenuSortsOncePerChoiceAndFilters)
{
    const auto menus = list.createStandardMenus();
    // The caller owns the returned menus.
    const std::unique_ptr<QMenu> edit(menus[0].second);
    const std::unique_ptr<QMenu> view(menus[1].second);
    QMenu& arrange = *findAction(*view, "&Arrange by")->menu();
    QMenu& filter = *findAction(*view, "&Filter by")->menu();

    // The submenu is filled when it is about to show. Showing it twice must not connect its
    // actions twice, because two sorts would cancel out and leave c1 c2 c3 instead of c3 c2 c1.
    emit arrange.aboutToShow();
    emit arrange.aboutToShow();
    findAction(arrange, "Name")->trigger();
    emit filter.aboutToShow();
    findAction(*findAction(filter, "Name")->menu(), "C")->trigger();
    // The filter choice takes effect through pending events, so they must run before the rows are
    // selected.
    support::processPendingEvents();
    edit->actions().first()->trigger();
    EXPECT_EQ(outline(model), "c3 c2 c1");
    EXPECT_EQ(selected(), "c1 c2 c3");

    emit filter.aboutToShow();
    findAction(filter, "&Clear filters")->trigger();
    support::processPendingEvents();
    EXPECT_EQ(model.rowCount(), 9);
}

TEST(ListMenus, AreHarmlessOverAnEmptyOrPlainModel)
{
    CFilterModel empty;
    ItemTable plain({"a", "b"});
    // One model is a filter model without a source, the other is no filter model at all. Each menu
    // action is triggered on both.
    for (QAbstractItemModel* const model :
         std::initializer_list<QAbstractItemModel*>{&empty, &plain}) {
        CCommonListView list(nullptr, false);
        list.setModel(model);
        const auto menus = list.createStandardMenus();
        const std::unique_ptr<QMenu> edit(menus[0].second);
        const std::unique_ptr<QMenu> view(menus[1].second);
        list.onShowArrangeBy();
        list.onShowFilterBy();
        const QAction* const arrange = findAction(*view, "&Arrange by");
        EXPECT_EQ(arrange->isEnabled(), model == &plain);
        for (QAction* const action : arrange->menu()->actions() + edit->actions())
            action->trigger();
        list.onClearGroupingTriggered();
    }
    EXPECT_EQ(outline(plain), "a b");
}

TEST_F(ListView, ReadsOutItsOwnSelectionOnly)
{
    // An empty date is left out of the spoken text, which makes the expected string below short.
    source.setValue(0, ItemTable::Date, {});
    click(table, find("a1"));
    // The index asked is b1, but the answer describes the selected row, a1.
    EXPECT_EQ(find("b1").data(Qt::AccessibleTextRole).toString(), "Name a1 Size 0");

    ItemTable otherSource({"x"});
    CFilterModel otherModel;
    otherModel.setSourceModel(&otherSource);
    auto other = std::make_unique<CCommonListView>(nullptr, false);
    other->setModel(&otherModel);
    other->detailViewWidget()->selectAll();
    // The selection now belongs to a list over another model, so b1 answers with its own text. It
    // still does after that list is destroyed, rather than going back to a1.
    EXPECT_EQ(find("b1").data(Qt::AccessibleTextRole).toString(), "b1");
    other.reset();
    EXPECT_EQ(find("b1").data(Qt::AccessibleTextRole).toString(), "b1");
}

TEST_F(ListView, ADragHidesTheSelectionAndMarksItsTargetOnBothPages)
{
    list.ShowDropIndicator(true);
    QMimeData text;
    text.setText("text");
    // Carries no text, so isValidDrop() turns it down.
    const QMimeData refused;

    for (QAbstractItemView* const page : std::initializer_list<QAbstractItemView*>{&table, &grid}) {
        // The page has to be the current one to receive the click and to be painted.
        list.setCurrentWidget(page);
        click(*page, find("a1"));
        const QPoint target = page->visualRect(find("a3")).center();
        // Takes temporary events and reports whether the view accepted them.
        const auto send = [&](auto&& event) {
            QCoreApplication::sendEvent(page->viewport(), &event);
            return event.isAccepted();
        };

        EXPECT_FALSE(send(QDragEnterEvent(target, Qt::CopyAction, &refused, Qt::LeftButton, {})));
        EXPECT_EQ(selected(), "a1");
        EXPECT_TRUE(send(QDragEnterEvent(target, Qt::CopyAction, &text, Qt::LeftButton, {})));
        EXPECT_EQ(selected(), "");
        // Taken after the enter event has hidden the selection, so the next picture can differ
        // only by the drop mark.
        const QImage unmarked = page->grab().toImage();
        EXPECT_TRUE(send(QDragMoveEvent(target, Qt::CopyAction, &text, Qt::LeftButton, {})));
        EXPECT_TRUE(page->grab().toImage() != unmarked);
        send(QDragLeaveEvent());
        EXPECT_EQ(selected(), "a1");

        // A drop ends a drag as leaving does, so the selection has to come back here too; this
        // needs a new enter event first.
        send(QDragEnterEvent(target, Qt::CopyAction, &text, Qt::LeftButton, {}));
        EXPECT_TRUE(send(QDropEvent(target, Qt::CopyAction, &text, Qt::LeftButton, {})));
        EXPECT_EQ(selected(), "a1");
    }
    // One drop for each of the two pages.
    EXPECT_EQ(list.drops, 2);
    EXPECT_FALSE(CCommonListView(nullptr, false).isValidDrop(text));
}

} // namespace

TEST_F(ListView, AGroupThatANewRowMakesIsOpen)
{
    list.onEnableGrouping(true);
    table.collapse(model.index(1, 0));
    // "d1" starts a fourth group, which must be open, while "b4" joins the closed B group and must
    // not open it. That makes four groups, not five.
    source.addItem("d1");
    source.addItem("b4");
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(table.isExpanded(model.index(3, 0)));
    EXPECT_FALSE(table.isExpanded(model.index(1, 0)));
    EXPECT_TRUE(table.isExpanded(model.index(0, 0)));
}

TEST_F(ListView, TheStoredWidthOfTheLastColumnDoesNotWidenTheList)
{
    // The last column fills what the others leave; the width it had when stored was that rest.
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QHeaderView& header = *table.header();
    const int last = header.logicalIndex(header.count() - 1);
    QVariantList widths;
    // With two other columns of 40, a last column of 900 would make the header 980 wide, far more
    // than a list of 400 can show.
    for (int column = 0; column < header.count(); ++column)
        widths.append(column == last ? 900 : 40);
    // The two conditions exclude both an overflow and a gap at the right. Events run first, so
    // that pending layout work is done before measuring.
    const auto fillsTheView = [&] {
        QCoreApplication::processEvents();
        return table.horizontalScrollBar()->maximum() == 0
               && header.length() == table.viewport()->width();
    };
    table.setColumnWidths(widths);
    EXPECT_TRUE(fillsTheView());

    // As a stored layout comes back: the widths first, then the columns shown.
    widths[1] = 900;
    table.setColumnWidths(widths);
    table.setVisibleColumns({0, 1});
    EXPECT_TRUE(fillsTheView());
}

TEST_F(ListView, AGroupRowWithItsSelectionKeepsItsStateThroughARegroup)
{
    source.removeRows(0, source.rowCount());
    // The fixed day is a Wednesday, so one and two days earlier are Tuesday and Monday of the same
    // week, and both items share a group.
    source.addItem("w1", 2);
    source.addItem("w2", 1);
    model.sort(ItemTable::Date, Qt::DescendingOrder);
    list.onEnableGrouping(true);
    // The header row is current in a later column, as after a click on its date.
    table.selectionModel()->setCurrentIndex(model.index(0, ItemTable::Size),
                                            QItemSelectionModel::ClearAndSelect
                                                | QItemSelectionModel::Rows);
    // An item of today forms a group ahead of the existing one, which moves from row 0 to row 1.
    // The current index has to move along and keep its column.
    source.addItem("t1", 0);
    model.sort(ItemTable::Date, Qt::DescendingOrder);
    QCoreApplication::processEvents();

    ASSERT_EQ(outline(model), "Today[t1] This week[w2 w1]");
    const QModelIndex week = model.index(1, 0);
    EXPECT_TRUE(table.isExpanded(week));
    // A valid rectangle shows that the child row is really laid out, not merely that the group is
    // flagged as open.
    EXPECT_TRUE(table.visualRect(model.index(0, 0, week)).isValid());
    EXPECT_EQ(table.currentIndex(), model.index(1, ItemTable::Size));

    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      {5, table.visualRect(week).center().y()});
    EXPECT_FALSE(table.isExpanded(week));
    EXPECT_FALSE(table.visualRect(model.index(0, 0, week)).isValid());
}
