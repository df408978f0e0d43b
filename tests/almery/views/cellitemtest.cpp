/*
 * Checks how a calendar cell hands out slots to entry boxes and hides those that do not fit, and
 * how a grid finds cells by column and row. A box enters a cell through addEntry(), or through
 * addContinuation() at a slot that the caller names. The list set on a cell must outlive it,
 * because the cell's destructor takes its boxes out of that list.
 */
#include "almery/views/viewfixture.h"

#include "almery/views/cellgrid.h"

namespace {

/// Boxes by slot: each made a child of the cell in the lowest free slot.
TEST(CellItem, FreeSlots)
{
    QList<CEventItem*> entries;
    CCellItem cell(QRectF(0, 0, 200, 25), nullptr);
    cell.setEntryList(&entries);
    cell.setVerticalStacking(false);
    auto* first = new CEventItem(QRectF(0, 0, 10, 20), nullptr);
    auto* second = new CEventItem(QRectF(0, 0, 10, 20), nullptr);
    EXPECT_EQ(cell.addEntry(first), 0);
    EXPECT_EQ(cell.addEntry(second), 1);
    auto* third = new CEventItem(QRectF(0, 0, 10, 20), nullptr);
    EXPECT_EQ(cell.addEntry(third), 2);

    CEventItem continued(QRectF(0, 0, 10, 20), nullptr);
    CCellItem gap(QRectF(0, 0, 200, 25), nullptr);
    gap.addContinuation(&continued, 0);
    gap.addContinuation(&continued, 2);
    auto* filler = new CEventItem(QRectF(0, 0, 10, 20), nullptr);
    // Slots 0 and 2 are taken, so the filler gets 1 and not 3. The continued box counts once for
    // each slot it holds.
    EXPECT_EQ(gap.addEntry(filler), 1);
    EXPECT_EQ(gap.entryCount(), 3);
    EXPECT_EQ(continued.cells()->size(), 2);
}

TEST(CellItem, AStackedCellHidesWhatReachesTheMarkerStrip)
{
    QList<CEventItem*> entries;
    CCellItem cell(QRectF(0, 0, 100, 60), nullptr);
    cell.setEntryList(&entries);
    QList<CEventItem*> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes.append(new CEventItem(QRectF(0, 0, 96, 20), nullptr));
        entries.append(boxes.last());
        cell.addEntry(boxes.last());
    }
    // Three boxes of 20 would fill the height of 60 exactly, which leaves no room for the strip,
    // so the third is hidden.
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_TRUE(boxes[1]->isVisible());
    EXPECT_FALSE(boxes[2]->isVisible());
    EXPECT_TRUE(cell.hasHiddenEntries());

    cell.setKeepOverflowingEntries(true);
    cell.setRect(QRectF(0, 0, 100, 60));
    EXPECT_TRUE(boxes[2]->isVisible());
}

TEST(CellItem, DestructionTakesItsBoxesOutOfTheList)
{
    QList<CEventItem*> entries;
    {
        CCellItem cell(QRectF(0, 0, 100, 60), nullptr);
        cell.setEntryList(&entries);
        entries.append(new CEventItem(QRectF(0, 0, 96, 20), nullptr));
        cell.addEntry(entries.last());
    }
    EXPECT_TRUE(entries.isEmpty());
}

TEST(CellGrid, HoldsCellsByIndexWithoutOwningThem)
{
    CCellGrid grid(6, 7);
    EXPECT_EQ(grid.itemCount(), 0);
    CCellItem a(QRectF(), nullptr);
    CCellItem b(QRectF(), nullptr);
    grid.setItem(2, 1, &a);
    EXPECT_EQ(grid.cellAt(2, 1), &a);
    // The index is row * columns + column: 1 * 7 + 2 = 9.
    EXPECT_EQ(grid.cellIndex(2, 1), 9);
    int column = 0;
    int row = 0;
    EXPECT_TRUE(grid.findCell(&a, column, row));
    EXPECT_EQ(QPoint(column, row), QPoint(2, 1));
    grid.setItem(2, 1, &b);
    EXPECT_EQ(grid.itemCount(), 1);
    EXPECT_FALSE(grid.containsItem(&a));
    EXPECT_FALSE(grid.findCell(&a, column, row));
    EXPECT_EQ(QPoint(column, row), QPoint(-1, -1));
    // Column 7 of row 0 is index 7, the same slot as column 0 of row 1. The count is of filled
    // slots, so b, now at 7 and 9, counts twice.
    grid.setItem(7, 0, &b);
    EXPECT_EQ(grid.cellAt(0, 1), &b);
    EXPECT_EQ(grid.itemCount(), 2);
}

} // namespace
