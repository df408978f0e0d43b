// Step bars: the track filled up to the current step, separators between steps, the right end
// once every step is done.

#include "controlfixture.h"

#include "ostrel/controls/stepbarctrl.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/placement.h"

#include <QProgressBar>

using namespace ostrel;
using namespace ostreltest;

namespace {

constexpr QRgb kTrack = 0xaaaaaa;
constexpr QRgb kFill = 0x00aa00;
constexpr QRgb kLeft = 0x005500;
constexpr QRgb kRight = 0xaa0000;
constexpr QRgb kSeparator = 0x0000aa;

class StepBars : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        progress = new QProgressBar(&parent);
        // A fatal failure in SetUp keeps gtest from running the test body, which needs the bar
        // attached.
        ASSERT_TRUE(bar.SubclassWindow(progress));
    }
    // Row 5 lies in the middle of the 10 pixel high bar.
    QRgb at(int x) { return pixelOf(progress, {x, 5}); }

    QProgressBar* progress = nullptr;
    CZeltStepBarCtrl bar;
};

} // namespace

TEST_F(StepBars, FourStepsOnATrackOf400)
{
    EXPECT_EQ(progress->size(), QSize(400, 10)) << "the track's size";
    bar.SetNumberOfSteps(4);
    bar.NextStep();
    EXPECT_EQ(at(1), shown(kLeft));
    EXPECT_EQ(at(4), shown(kFill)) << "the fill starts after the left end";
    EXPECT_EQ(at(99), shown(kFill));
    EXPECT_EQ(at(105), shown(kTrack));
    // 400 / 4 gives 100 pixels a step. Each separator takes the first two pixels of the next step,
    // and there is none at 0 or at the bar's end.
    for (int x : {100, 101, 200, 201, 300, 301})
        EXPECT_EQ(at(x), shown(kSeparator)) << x;
    EXPECT_EQ(at(398), shown(kTrack)) << "no right end before the last step";
    bar.NextStep();
    bar.NextStep();
    EXPECT_EQ(at(299), shown(kFill));
    EXPECT_EQ(at(398), shown(kTrack));
    bar.NextStep();
    EXPECT_EQ(at(398), shown(kRight));
    EXPECT_EQ(at(395), shown(kFill)) << "filled up to the right end";
    EXPECT_EQ(bar.GetCurrentStep(), 4);
}

TEST_F(StepBars, ABarGivenAnotherWidthSharesItOutAndDrawsItsTrackAcrossIt)
{
    progress->resize(120, 10);
    // 120 / 3 gives 40 pixels a step, so column 39 is the last filled one before the separator at
    // 40.
    bar.SetNumberOfSteps(3);
    bar.NextStep();
    EXPECT_EQ(at(39), shown(kFill));
    EXPECT_EQ(at(45), shown(kTrack));
    for (int x : {40, 80})
        EXPECT_EQ(at(x), shown(kSeparator)) << x;
    EXPECT_EQ(at(118), shown(kTrack)) << "the track reaches the bar's end";
    bar.NextStep();
    bar.NextStep();
    EXPECT_EQ(at(118), shown(kRight));
    EXPECT_EQ(at(110), shown(kFill));
}

TEST_F(StepBars, NoStepsShowTheRightEndAndNothingElse)
{
    EXPECT_EQ(at(50), shown(kTrack));
    EXPECT_EQ(at(100), shown(kTrack)) << "no separator";
    EXPECT_EQ(at(398), shown(kRight)) << "0 steps of 0 are all done";
    bar.SetNumberOfSteps(3);
    // The current step goes from 0 to below 0, which has to count as nothing filled, not as a
    // width.
    bar.PreviousStep();
    EXPECT_EQ(at(10), shown(kTrack)) << "a negative step fills nothing";
}

TEST_F(StepBars, TheRepaintCommandIsAnsweredAndAPlainWidgetCanBeMade)
{
    EXPECT_EQ(sendSkinMessage(progress, WM_COMMAND, commandParameter(kStepBarRepaintId, 1)), 1);
    CZeltStepBarCtrl made;
    // Neither the 10 by 10 rectangle nor the border bit 0x00800000 in the style survives: the size
    // comes from the track's picture and the bit is cleared.
    QWidget* widget = made.Create(&parent, QRect(0, 50, 10, 10), 7, 0x50800000);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->size(), QSize(400, 10));
    EXPECT_EQ(windowStyle(widget) & 0x00800000, 0u) << "no border";
    made.SetToolTipText(QStringLiteral("Step 1 of 4"));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("Step 1 of 4"));
}

TEST_F(StepBars, WithoutItsPicturesABarDrawsThePlaceholder)
{
    // The theme changes before the new control is made; the fixture's own bar was attached under
    // the earlier one and plays no part here.
    useTheme(QStringLiteral("TestMissing"));
    CZeltStepBarCtrl missing;
    auto* widget = new QProgressBar(&parent);
    ASSERT_TRUE(missing.SubclassWindow(widget));
    EXPECT_FALSE(missing.SkinIsValid());
    widget->resize(100, 20);
    const QImage picture = pictureOf(widget);
    // Columns run to 99 and rows to 19, so these probes lie one pixel inside the right and bottom
    // edges.
    EXPECT_EQ(picture.pixel(0, 0), picture.pixel(98, 0));
    EXPECT_EQ(picture.pixel(0, 0), picture.pixel(98, 18));
}

TEST_F(StepBars, ARightToLeftBarIsTheLeftToRightOneMirrored)
{
    useTheme(QStringLiteral("Kavrel"));
    parent.show();
    const auto drawn = [&](int layout) {
        // The layout is set before the control and its widget exist, so both are made under it.
        layOutRightToLeft(layout == 1);
        CZeltStepBarCtrl steps;
        auto* widget = new QProgressBar(&parent);
        // Placed at the leading edge, which it keeps as the skin gives it its size.
        placeChild(widget, QRect(0, 0, 10, 10));
        EXPECT_TRUE(steps.SubclassWindow(widget));
        widget->show();
        steps.SetNumberOfSteps(5);
        steps.NextStep();
        const QImage picture = pictureOf(widget);
        // Detached while the widget still exists. Deleting the widget then leaves the parent
        // without it for the second drawing.
        steps.UnsubclassWindow(true);
        delete widget;
        return picture;
    };
    const QImage leftToRight = drawn(0);
    ASSERT_FALSE(leftToRight.isNull());
    // The track's rounded ends and the fill's left end are not symmetric across the bar.
    EXPECT_NE(leftToRight, leftToRight.mirrored(true, false));
    EXPECT_EQ(drawn(1), leftToRight.mirrored(true, false));
}
