/*
 * Drives the thumbnail grid with mouse, keys, menus and model changes and checks where items and
 * headers lie, what is selected and what a rename writes. The fixture fixes the viewport's size
 * and hides text, frame and scroll bar, so the tests can state exact pixels. An ungrouped item
 * lies 20 pixels from its left and upper neighbours, which gives a step of 100 both ways. In a
 * group the header takes 25 pixels, its items start 10 below it, and 20 follow them. Tests that
 * depend on another size, grouping or root set it first.
 */
#include "listfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

/// 80 x 80 items without text, four to a line.
class ThumbnailView : public ListFixture
{
protected:
    // Without a frame and a scroll bar the viewport is as wide as the list, and 400 holds exactly
    // four steps of 100. Pending events are run last so that the layout is settled before a test
    // asks for positions.
    ThumbnailView()
    {
        grid.enableIndexText(false);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setFrameShape(QFrame::NoFrame);
        list.resize(400, 100);
        list.onThumbnailView();
        grid.setFocus();
        support::processPendingEvents();
    }

    // The scroll bar's maximum is what does not fit, so the sum is the content's height while the
    // content is at least as high as the viewport. Lower content would give the viewport's height
    // instead.
    int contentHeight() const
    {
        return grid.verticalScrollBar()->maximum() + grid.viewport()->height();
    }

    // Both points are in viewport coordinates. A band starts only if `from` lies on no item; a
    // press on an item selects that item instead.
    void dragBand(QPoint from, QPoint to)
    {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(grid.viewport(), to);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
    }

    QString currentAfter(Qt::Key key)
    {
        QTest::keyClick(&grid, key);
        return grid.currentIndex().data().toString();
    }

    // The first click selects the item and the second, on the selected item, opens the editor.
    // findChild takes the first line edit it meets, so an editor from an earlier rename must be
    // gone by then. The grid owns the returned editor, and the reference is good only until the
    // edit ends.
    QLineEdit& startRenaming(const QString& name, const QString& newName)
    {
        support::processPendingEvents();
        grid.clearSelection();
        click(grid, find(name));
        click(grid, find(name));
        auto* const editor = grid.findChild<QLineEdit*>();
        if (!editor)
            throw std::runtime_error("no editor");
        editor->setText(newName);
        return *editor;
    }
};

TEST_F(ThumbnailView, LaysOutAGridAndShrinksWhileTooNarrow)
{
    EXPECT_EQ(grid.visualRect(model.index(5, 0)), QRect(120, 120, 80, 80));
    EXPECT_EQ(contentHeight(), 320);
    EXPECT_EQ(grid.indexAt({199, 199}), model.index(5, 0));
    // x = 200 is the first pixel of the gap behind item 5, whose last pixel is 199. The point
    // (130, 230) is in the cell of a tenth item, which does not exist.
    EXPECT_FALSE(grid.indexAt({200, 199}).isValid());
    EXPECT_FALSE(grid.indexAt({130, 230}).isValid());

    // A width of 100 less a gap of 20 on both sides leaves 60. The shrinking must not stick: even
    // after a width of 10, smaller than the gaps, the items return to 80.
    grid.resize(100, 100);
    EXPECT_EQ(grid.iconSize(), QSize(60, 60));
    grid.resize(10, 100);
    grid.grab();
    grid.resize(400, 100);
    EXPECT_EQ(grid.iconSize(), QSize(80, 80));
}

TEST_F(ThumbnailView, ItemsPerRowFollowTheWidthAndAZoomThatDoesNotFitWaitsForRoom)
{
    // One pixel less than 4 * 100 leaves room for three items, so item 3 moves to the start of the
    // second line.
    list.resize(399, 100);
    EXPECT_EQ(grid.visualRect(model.index(3, 0)), QRect(20, 120, 80, 80));

    // An empty model still has the height of one line: an item and the gaps above and below it.
    source.removeRows(0, source.rowCount());
    EXPECT_EQ(contentHeight(), 80 + 40);

    grid.enableIndexText(true);
    QFont large = grid.font();
    large.setPixelSize(40);
    grid.setFont(large);
    EXPECT_GT(contentHeight(), 80 + 40 + 40);
    grid.enableIndexText(false);

    // The zoom is remembered as 300 although the icons are held to 399 - 2 * 20 = 359. At a width
    // of 600 there is room for 560, so they grow to the full 450 without a new zoom.
    grid.onThumbSize(300);
    EXPECT_EQ(grid.iconSize(), QSize(359, 359));
    EXPECT_EQ(grid.getThumbZoom(), 300);
    list.resize(600, 100);
    EXPECT_EQ(grid.iconSize(), QSize(450, 450));
}

TEST_F(ThumbnailView, GroupsStackTheirHeadersAndRowsAndACollapsedOneTakesOnlyItsHeader)
{
    list.onEnableGrouping(true);
    // Group A takes 25 + 10 + 80 + 20 = 135 pixels, which is where header B starts. Item b2
    // follows at 135 + 25 + 10 = 170.
    const QModelIndex groupB = model.index(1, 0);
    EXPECT_EQ(grid.visualRect(model.index(0, 0)), QRect(0, 0, 400, 25));
    EXPECT_EQ(grid.visualRect(groupB), QRect(0, 135, 400, 25));
    EXPECT_EQ(grid.visualRect(find("b2")), QRect(120, 170, 80, 80));

    // The first tool button is the arrow of group A. Collapsed, A keeps 25 pixels, so everything
    // in B moves up by 110.
    grid.findChild<QToolButton*>()->click();
    EXPECT_EQ(grid.visualRect(groupB), QRect(0, 25, 400, 25));
    EXPECT_EQ(grid.visualRect(find("b2")), QRect(120, 60, 80, 80));
    EXPECT_EQ(grid.indexAt({20, 35}), groupB); // Where the items of A would lie.
    EXPECT_EQ(grid.findChild<QToolButton*>()->arrowType(), Qt::RightArrow);
}

TEST_F(ThumbnailView, ASelectionOutlivesACollapseAndShowsAgainOnExpanding)
{
    list.onEnableGrouping(true);
    click(grid, find("b1"));
    click(grid, find("b3"), Qt::LeftButton, Qt::ControlModifier);
    const QString before = selected();

    // The right click on the header must leave the selection alone, and the two hidden items must
    // stay in it while the group is collapsed.
    chooseInMenu("&Collapse", [&] { click(grid, model.index(1, 0), Qt::RightButton); });
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(grid.selectedIndexes().size(), 2);
    chooseInMenu("&Expand", [&] { click(grid, model.index(1, 0), Qt::RightButton); });
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(grid.indexAt(grid.visualRect(find("b3")).center()), find("b3"));
}

TEST_F(ThumbnailView, AGroupTitleInARightToLeftScriptStandsBesideItsArrow)
{
    list.onEnableGrouping(true);
    auto* const title = grid.viewport()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    // The text begins with a right-to-left letter, which could pull the title to the right end of
    // a label as wide as the header.
    title->setText(u"\u0643 - \u0646"_qs);
    QWidget* const header = title->parentWidget();
    support::processPendingEvents();

    // The last column where the header's picture differs from its plain background.
    const QImage picture = header->grab().toImage();
    // The background is sampled near the right edge at half height. The loops leave out 4 pixels
    // at the top, bottom and right, so the header's border does not count as a mark.
    const QRgb background = picture.pixel(picture.width() - 4, picture.height() / 2);
    int lastMarked = -1;
    for (int x = 0; x < picture.width() - 4; ++x) {
        for (int y = 4; y < picture.height() - 4; ++y) {
            if (picture.pixel(x, y) != background)
                lastMarked = x;
        }
    }
    EXPECT_EQ(header->width(), 400);
    EXPECT_GT(lastMarked, 15);  // the title is drawn ...
    EXPECT_LT(lastMarked, 100); // ... next to the arrow, not at the header's far end
}

TEST_F(ThumbnailView, GroupsShowTheirItemsInAnyThumbnailColumn)
{
    // The grid shows another column than the first, so hits and rectangles must carry that column
    // while the places stay those of b2 in the name column.
    grid.setThumbnailColumn(ItemTable::Size);
    list.onEnableGrouping(true);
    const QModelIndex b2 = find("b2").siblingAtColumn(ItemTable::Size);
    EXPECT_EQ(grid.visualRect(b2), QRect(120, 170, 80, 80));
    EXPECT_EQ(grid.indexAt({150, 200}), b2);
}

TEST_F(ThumbnailView, AMoveAfterAPressOnAnItemDrawsNoRubberBand)
{
    list.resize(400, 340);
    // With dragging enabled, the move after the press could start a drag and drop.
    grid.setDragEnabled(false);
    // The band starts in the gap between four items and covers 50 to 210 both ways. It touches the
    // first two items of the first two lines; the third column starts at 220.
    dragBand({210, 210}, {50, 50});
    EXPECT_EQ(selected(), "a1 a2 b2 b3");

    click(grid, find("a2"));
    const QPoint b2 = grid.visualRect(find("b2")).center();
    // Shift extends the selection from a2 to b2 on the press. The move to the empty corner must
    // neither add the items on the way nor clear the range.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, b2);
    QTest::mouseMove(grid.viewport(), {390, 330});
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, {390, 330});
    EXPECT_EQ(selected(), "a2 a3 b1 b2");

    const QPoint a1 = grid.visualRect(find("a1")).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, a1);
    QTest::mouseMove(grid.viewport(), {390, 330});
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, {390, 330});
    EXPECT_EQ(selected(), "a1");
}

TEST_F(ThumbnailView, ClicksAndTheRubberBandSelect)
{
    list.resize(400, 340);
    click(grid, find("a2"));
    click(grid, find("b2"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "a2 a3 b1 b2");
    // With Control a click toggles one item: a3 was in the range and leaves it, c3 joins.
    click(grid, find("a3"), Qt::LeftButton, Qt::ControlModifier);
    click(grid, find("c3"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selected(), "a2 b1 b2 c3");
    click(grid, find("b1"));
    EXPECT_EQ(selected(), "b1");
    dragBand({210, 210}, {50, 50});
    EXPECT_EQ(selected(), "a1 a2 b2 b3");
}

TEST_F(ThumbnailView, GroupsCollapseByArrowSpaceAndMenu)
{
    list.onEnableGrouping(true);
    EXPECT_EQ(contentHeight(), 3 * 135);
    grid.findChild<QToolButton*>()->click();
    EXPECT_EQ(contentHeight(), 2 * 135 + 25);
    // Selecting all passes over the items of the collapsed group A.
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected(), "b1 b2 b3 c1 c2 c3");
    // With A collapsed, the items of B lie at y = 60 to 139 and the fourth column is empty there,
    // so the press at (390, 90) starts a band. It crosses both headers, but they add nothing to
    // the selection.
    dragBand({390, 90}, {30, 5});
    EXPECT_EQ(selected(), "b1 b2 b3");

    // Home goes to the first header, and Space then opens the group that the arrow had closed.
    EXPECT_EQ(currentAfter(Qt::Key_Home), "A");
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(contentHeight(), 3 * 135);
    chooseInMenu("&Collapse", [&] { click(grid, model.index(0, 0), Qt::RightButton); });
    EXPECT_EQ(contentHeight(), 2 * 135 + 25);
}

TEST_F(ThumbnailView, AHeaderSelectsItsItemsAndGoesWithTheLastOne)
{
    list.onEnableGrouping(true);
    click(grid, find("b1"));
    // The label belongs to header A, so a click on the title must reach the header and replace b1
    // by the items of A. A second click on the header, with all of them selected, clears the
    // selection.
    QTest::mouseClick(grid.findChild<QLabel*>(), Qt::LeftButton);
    EXPECT_EQ(selected(), "a1 a2 a3");
    click(grid, model.index(0, 0));
    EXPECT_EQ(selected(), "");

    // Removing the last items of A removes its group, and its title must go at once. Group C is
    // now at row 1, and its header must have moved with it.
    source.removeRows(0, 3);
    const auto titles = grid.findChildren<QLabel*>();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), "B");
    EXPECT_EQ(titles[1]->parentWidget()->geometry(), grid.visualRect(model.index(1, 0)));
}

using Shown = QList<std::pair<QModelIndex, QRect>>;

/// The index whose rectangle holds `point`, found without asking the view for a hit.
QModelIndex shownAt(const Shown& shown, QPoint point)
{
    for (const auto& [index, rect] : shown) {
        if (rect.contains(point))
            return index;
    }
    return {};
}

// The view may not let the item under the mouse answer for points outside it. For several mouse
// positions every third pixel both ways is compared with a search through the rectangles.
TEST_F(ThumbnailView, TheItemUnderTheMouseAndTheGapAroundItAnswerAsASearchWould)
{
    list.resize(400, 500);
    list.onEnableGrouping(true);
    grid.findChild<QToolButton*>()->click(); // Header A now touches header B.
    support::processPendingEvents();
    Shown shown;
    const auto show = [&](const QModelIndex& index) {
        shown.append({index, grid.visualRect(index)});
    };
    for (int group = 0; group < model.rowCount(); ++group)
        show(model.index(group, 0));
    // Group 0 is collapsed, so its items have no place and are left out of the search.
    for (int group = 1; group < model.rowCount(); ++group) {
        for (int row = 0; row < model.rowCount(model.index(group, 0)); ++row)
            show(model.index(row, 0, model.index(group, 0)));
    }

    const QRect b1 = grid.visualRect(find("b1"));
    const QRect headerB = grid.visualRect(model.index(1, 0));
    // The corner of b1 borders on the gap, where a hit that reaches too far would show.
    for (const QPoint hover : {b1.center(), b1.topLeft(), grid.visualRect(find("c3")).center(),
                               headerB.center(), grid.visualRect(model.index(0, 0)).center()}) {
        QTest::mouseMove(grid.viewport(), hover);
        QStringList wrong;
        for (int y = 0; y < grid.viewport()->height(); y += 3) {
            for (int x = 0; x < grid.viewport()->width(); x += 3) {
                const QModelIndex expected = shownAt(shown, {x, y});
                if (grid.indexAt({x, y}) != expected)
                    wrong << QString("(%1, %2) %3").arg(x).arg(y).arg(expected.data().toString());
            }
        }
        EXPECT_TRUE(wrong.isEmpty()) << "hovering (" << hover.x() << ", " << hover.y()
                                     << "): " << qPrintable(wrong.join(", "));
    }
}

TEST_F(ThumbnailView, KeysWalkTheGridAndTheHeaders)
{
    EXPECT_EQ(currentAfter(Qt::Key_Home), "a1");
    EXPECT_EQ(currentAfter(Qt::Key_Right), "a2");
    // A page is 100 pixels, one line, so it leads from a2 to b3 below it. Under b3 the last line
    // has no item, since c3 is alone in it, and Down stays.
    EXPECT_EQ(currentAfter(Qt::Key_PageDown), "b3");
    EXPECT_EQ(currentAfter(Qt::Key_Down), "b3");
    EXPECT_EQ(selected(), "b3");
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(find("b3"))));

    list.onEnableGrouping(true);
    // Left and right stay in the group: b3 is the last of B. Up and Down pass through the header,
    // and going up from it enters A at its last item.
    EXPECT_EQ(currentAfter(Qt::Key_Right), "b3");
    EXPECT_EQ(currentAfter(Qt::Key_Up), "B");
    EXPECT_EQ(currentAfter(Qt::Key_Up), "a3");
    EXPECT_EQ(currentAfter(Qt::Key_Down), "B");
    EXPECT_EQ(currentAfter(Qt::Key_Down), "b1");
}

TEST_F(ThumbnailView, StaysInsideTheFolderThatIsItsRoot)
{
    for (int i = 1; i <= 30; ++i)
        source.item(1)->appendRow(new QStandardItem(QString("file%1").arg(i, 2, 10, QChar('0'))));
    list.setModel(&source);
    const QPoint pointer(50, 50);
    // The mouse rests on an item of the old root. After the root changes, the same point must give
    // an item of the new one, even before any events are handled.
    QTest::mouseMove(grid.viewport(), pointer);
    grid.setRootIndex(source.index(1, 0));
    EXPECT_EQ(grid.indexAt(pointer).data().toString(), "file01");
    support::processPendingEvents();

    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid.selectedIndexes().size(), 30);
    EXPECT_EQ(currentAfter(Qt::Key_End), "file30");
    EXPECT_EQ(currentAfter(Qt::Key_Home), "file01");

    QTest::mouseMove(grid.viewport(), pointer);
    // The pointer at y = 50 is now at 250 in the content, in the third line. Its first item is
    // number 2 * 4 + 1 = 9.
    grid.verticalScrollBar()->setValue(200);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, pointer);
    EXPECT_EQ(selected(), "file09");
}

TEST_F(ThumbnailView, ARenameIsWrittenByEnterOrAClickAndDroppedByEscape)
{
    const QSignalSpy writes(&source, &ItemTable::dataChanged);
    QTest::keyClick(&startRenaming("a1", "entered"), Qt::Key_Return);
    EXPECT_EQ(writes.size(), 1);

    startRenaming("a2", "clicked");
    // The click ends the edit and writes it but selects nothing new: the renamed item stays
    // selected, not b1.
    click(grid, find("b1"));
    EXPECT_EQ(selected(), "clicked");

    QTest::keyClick(&startRenaming("a3", "escaped"), Qt::Key_Escape);
    QTest::keyClick(&grid, Qt::Key_Return);
    startRenaming("b1", "double");
    // A double click on the item being renamed drops the text, as Escape does for a3. Return sent
    // to the grid afterwards must not write either text, so the outline still shows a3 and b1.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(find("b1")).center());
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(outline(model), "entered clicked a3 b1 b2 b3 c1 c2 c3");
}

TEST_F(ThumbnailView, ARenameFollowsItsItemWhileRowsMove)
{
    QLineEdit& editor = startRenaming("a2", "renamed");
    // a2 moves from row 1 to row 0 while its editor is open. The editor has to survive that and
    // write to the item, not to the old row, which now holds a3.
    source.removeRow(0);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(source.item(0)->text(), "renamed");
}

} // namespace
