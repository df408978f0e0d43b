// Families of controls that close the gaps of hidden ones, in their order of registration.

#include "syncdialogs/layout/controlneighbourhood.h"

#include "ostrel/skin/skinmessages.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace syncdialogs;

namespace {

/// A page with controls 101 to 104 one under another, and 201 to 202 in a second column.
struct Page
{
    // Ids give the places: 103 stands at x 10 and y 60, 202 at x 200 and y 40. Rows are 20 apart,
    // so each expected position in the tests is a multiple of 20.
    Page()
    {
        page.resize(400, 300);
        for (std::uint32_t id : {101u, 102u, 103u, 104u, 201u, 202u}) {
            auto* box = new QCheckBox(&page);
            ostrel::setControlId(box, id);
            box->setGeometry(id > 200 ? 200 : 10, 20 * int(id % 100), 150, 16);
            controls[id] = box;
        }
        page.show();
    }
    QPoint at(std::uint32_t id) const { return controls.at(id)->pos(); }
    bool shown(std::uint32_t id) const { return controls.at(id)->isVisibleTo(&page); }

    QWidget page;
    // The boxes belong to page, which deletes them; the map only finds them by id. A test that
    // deletes a box removes its entry as well.
    std::map<std::uint32_t, QWidget*> controls;
};

} // namespace

TEST(ControlNeighbourhood, HiddenControlsLeaveNoGap)
{
    Page page;
    CControlNeighbourhood neighbourhood;
    neighbourhood.SetDialog(&page.page);
    // The arguments are the control, its group bits and its family. The result is its position
    // within that family, so counting starts again at 0 for family 2. Control 102 carries both
    // bits and answers to either group.
    EXPECT_EQ(neighbourhood.AddControl(101, 0x1, 1), 0);
    EXPECT_EQ(neighbourhood.AddControl(102, 0x3, 1), 1);
    EXPECT_EQ(neighbourhood.AddControl(103, 0x1, 1), 2);
    EXPECT_EQ(neighbourhood.AddControl(104, 0x1, 1), 3);
    // A control that is not on the page is refused and takes no position.
    EXPECT_EQ(neighbourhood.AddControl(999, 0x1, 1), -1);
    EXPECT_EQ(neighbourhood.AddControl(201, 0x2, 2), 0);
    EXPECT_EQ(neighbourhood.AddControl(202, 0x1, 2), 1);

    // Groups reach across families: bit 1 is on 101 to 104 without exception and on 202, which
    // makes five.
    EXPECT_EQ(neighbourhood.ShowGroup(0x1), 5);
    EXPECT_EQ(neighbourhood.ShowGroup(0x2), 2);
    EXPECT_EQ(neighbourhood.LayoutAll(), 2);
    EXPECT_EQ(page.at(103), QPoint(10, 60)); // all visible: nothing moves

    // Group 2 holds control 102 of the first family and 201 of the second.
    EXPECT_EQ(neighbourhood.HideGroup(0x2), 2);
    // Hiding alone moves nothing; the layout does. The visible controls close up in their order,
    // so 103 goes from 60 to 40 and 104 from 80 to 60, and the hidden 102 takes the last place,
    // 80.
    neighbourhood.LayoutAll();
    EXPECT_EQ(page.at(101), QPoint(10, 20));
    EXPECT_EQ(page.at(103), QPoint(10, 40));
    EXPECT_EQ(page.at(104), QPoint(10, 60));
    EXPECT_EQ(page.at(102), QPoint(10, 80));
    EXPECT_FALSE(page.shown(102));
    EXPECT_EQ(page.at(202), QPoint(200, 20));
    EXPECT_FALSE(page.shown(201));

    neighbourhood.ShowGroup(0x2);
    // The order of registration survives the hiding, so 102 returns between 101 and 103, not to
    // the end.
    neighbourhood.LayoutAll();
    EXPECT_EQ(page.at(102), QPoint(10, 40));
    EXPECT_TRUE(page.shown(102));

    CControlFamily* first = neighbourhood.FindFamily(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->DisableGroup(0x2), 0);
    EXPECT_FALSE(page.controls[102]->isEnabled());
    EXPECT_TRUE(page.shown(102));
    // Counts the families, not the controls. The family itself stays, now empty, so the pointer
    // found earlier can still be used.
    EXPECT_EQ(neighbourhood.RemoveAllControls(), 2);
    EXPECT_EQ(first->GetSize(), 0);

    CControlFamily lonely(3);
    EXPECT_EQ(lonely.AddControl(101, 1), -1); // no dialog
}

TEST(ControlNeighbourhood, AControlThatIsGoneKeepsItsPlace)
{
    Page page;
    CControlFamily family(1);
    family.SetDialog(&page.page);
    for (std::uint32_t id : {101u, 102u, 103u})
        family.AddControl(id, 1);
    family.ShowGroup(1);
    // Deleting the box is not the same as hiding it: its place at y 20 stays empty, and 102 and
    // 103 remain at 40 and 60 after the layout.
    delete page.controls[101];
    page.controls.erase(101);
    family.Layout();
    EXPECT_EQ(page.at(102), QPoint(10, 40));
    EXPECT_EQ(page.at(103), QPoint(10, 60));
}
