/*
 * Drives the two popups through their child widgets and key presses, as a user would. Each popup
 * is given a pointer to the caller's int and writes changes there at once, while result() tells
 * how it was closed: 1 for accepted, 0 for Escape. The children are found by object name, so the
 * names here must stay in step with the popups.
 */
#include "support/resources.h"
#include "tessaly/editor/popups/slideduration.h"
#include "tessaly/editor/popups/slidelayout.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QSpinBox* spinBox(QDialog& popup)
{
    return popup.findChild<QSpinBox*>("mp_spinDuration");
}

QRadioButton* layoutButton(QDialog& popup, int layout)
{
    return popup.findChild<QRadioButton*>(QString("mp_buttonLayout%1").arg(layout));
}

// Gives 0 when no button is checked, the same value a caller passes for no layout yet.
int checkedLayout(QDialog& popup)
{
    for (int layout = 1; layout <= 4; ++layout) {
        if (layoutButton(popup, layout)->isChecked())
            return layout;
    }
    return 0;
}

} // namespace

TEST(SlideDurationPopup, WritesEveryChangeButEscapeReturnsZero)
{
    int seconds = 8;
    CMEE_Popup_SlideDuration popup(nullptr, &seconds);
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(spinBox(popup)->value(), 8);
    popup.open();

    spinBox(popup)->setValue(12);
    EXPECT_EQ(seconds, 12);
    QTest::keyClick(spinBox(popup), Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.result(), 0);
    // The 12 stays although the popup was left by Escape, so a caller who wants the 8 back must
    // look at the result and restore it.
    EXPECT_EQ(seconds, 12);
}

TEST(SlideDurationPopup, KeepsToItsRangeAndAcceptsByReturnOrTheCloseButton)
{
    int seconds = 5;
    CMEE_Popup_SlideDuration popup(nullptr, &seconds);
    popup.open();
    QSpinBox* spin = spinBox(popup);
    // With the old text selected, the typed digits replace it instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, "0");
    EXPECT_GE(spin->value(), 1);
    spin->selectAll();
    QTest::keyClicks(spin, "1000");
    EXPECT_LE(spin->value(), 999);

    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(popup.result(), 1);

    CMEE_Popup_SlideDuration second(nullptr, &seconds);
    second.open();
    second.findChild<QToolButton*>("mp_buttonClose")->click();
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.result(), 1);
}

TEST(SlideLayoutPopup, ArrowsMoveTheCheckWithinTheGrid)
{
    ASSERT_TRUE(support::loadResourceLibrary("Tessaly_Kavrel"));
    int layout = 2;
    CMEE_Popup_SlideLayout popup(nullptr, &layout);
    popup.open();
    EXPECT_FALSE(layoutButton(popup, 1)->icon().isNull());
    EXPECT_EQ(layoutButton(popup, 3)->toolTip(), "Text left of image");

    // Grid: 2 4 / 1 3.
    const struct
    {
        Qt::Key key;
        int expected;
    } steps[] = {{Qt::Key_Left, 2}, {Qt::Key_Up, 2},   {Qt::Key_Right, 4}, {Qt::Key_Right, 4},
                 {Qt::Key_Down, 3}, {Qt::Key_Left, 1}, {Qt::Key_Down, 1},  {Qt::Key_Up, 2}};
    // From 2 at the top left, Left and Up change nothing; Right goes to 4 and a second Right stays
    // there, so the check doesn't wrap round.
    for (const auto& step : steps) {
        QTest::keyClick(&popup, step.key);
        EXPECT_EQ(checkedLayout(popup), step.expected) << step.key;
        EXPECT_EQ(layout, step.expected);
    }
    QTest::keyClick(&popup, Qt::Key_Enter);
    EXPECT_EQ(popup.result(), 1);
}

TEST(SlideLayoutPopup, WithoutALayoutNothingIsCheckedUntilClicked)
{
    int layout = 0;
    CMEE_Popup_SlideLayout popup(nullptr, &layout);
    popup.open();
    // With layout 0 there is no cell to move from, so an arrow key checks nothing.
    QTest::keyClick(&popup, Qt::Key_Right);
    EXPECT_EQ(checkedLayout(popup), 0);
    EXPECT_EQ(layout, 0);

    layoutButton(popup, 3)->click();
    EXPECT_EQ(layout, 3);
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_EQ(popup.result(), 0);
}
