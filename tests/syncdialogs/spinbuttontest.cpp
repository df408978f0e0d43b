// The arrows of a number field: the number kept within its range, and a held arrow that steps
// faster by its accelerations.

#include "syncdialogs/sheets/spinbuttonctrl.h"

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

using syncdialogs::CSpinButtonCtrl;

TEST(SpinButton, HeldLongerStepsByTheAccelerationReached)
{
    CSpinButtonCtrl spin;
    EXPECT_EQ(spin.StepAfter(60000), 1);
    // Given out of order, as a caller may.
    spin.SetAccel({{4, 5}, {1, 1}, {12, 40}, {8, 20}});
    const std::pair<qint64, int> cases[] = {{0, 1},    {999, 1},   {3999, 1},   {4000, 5},
                                            {7999, 5}, {8000, 20}, {12000, 40}, {90000, 40}};
    for (const auto& [heldMs, step] : cases)
        EXPECT_EQ(spin.StepAfter(heldMs), step) << heldMs;
    spin.SetAccel({{2, 3}});
    EXPECT_EQ(spin.StepAfter(0), 3);
}

TEST(SpinButton, AnArrowKeepsTheNumberInItsRange)
{
    QWidget placeholder;
    QLineEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Attach(&placeholder, &buddy));
    spin.SetRange(0, 50);
    spin.SetAccel({{0, 40}});
    spin.SetPos(30);
    const QList<QToolButton*> arrows = placeholder.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    arrows.at(0)->click();
    EXPECT_EQ(buddy.text(), u"50"_qs);
    arrows.at(1)->click();
    arrows.at(1)->click();
    EXPECT_EQ(buddy.text(), u"0"_qs);
}
