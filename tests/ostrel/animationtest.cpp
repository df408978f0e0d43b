// The frame animation and the window fader.

#include "skinfixture.h"

#include "ostrel/skin/pnganimation.h"
#include "ostrel/skin/windowfader.h"

#include "support/wait.h"

#include <QWidget>

using namespace ostrel;
using namespace ostreltest;

namespace {

class Animation : public SkinTest
{
protected:
    void prepare(int count, int reverse, int filled)
    {
        ASSERT_TRUE(animation.SetAnimationMembers(count, 5, reverse));
        ASSERT_TRUE(animation.SetDestinationWindow(&target));
        for (int i = 0; i < filled; ++i) {
            QImage frame(8, 8, QImage::Format_RGB32);
            frame.fill(QColor::fromHsv(i * 30, 255, 255));
            ASSERT_TRUE(animation.SetBitmapHandles(i, frame));
        }
    }
    bool waitForFrames(std::size_t count)
    {
        return support::waitUntil([&] { return animation.drawnFrames().size() >= count; });
    }

    QWidget window;
    QWidget* target = &window;
    CPNGAnimation animation;
};

} // namespace

TEST_F(Animation, OnePassDrawsTheFramesAfterTheStartAndEndsWithTheFirst)
{
    prepare(4, 0, 4);
    ASSERT_TRUE(animation.PlayOnce());
    ASSERT_TRUE(waitForFrames(4));
    support::processPendingEvents();
    EXPECT_EQ(animation.drawnFrames(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_TRUE(animation.GetAnimationState());
    EXPECT_FALSE(animation.StartAnimation());
    EXPECT_EQ(animation.GetLastError(), CPNGAnimation::kAlreadyRunning);
}

TEST_F(Animation, FramesShowAtTheirSpotFromTheRightOfARightToLeftWindowUnmirrored)
{
    window.resize(60, 40);
    window.setLayoutDirection(Qt::RightToLeft);
    ASSERT_TRUE(animation.SetAnimationMembers(1, 5, 0));
    ASSERT_TRUE(animation.SetDestinationWindow(&target));
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x)
            frame.setPixel(x, y, qRgb(255, 0, 0));
    }
    ASSERT_TRUE(animation.SetBitmapHandles(0, frame));
    animation.SetAnimationCoordinates(QPoint(5, 6));
    ASSERT_TRUE(animation.PlayOnce());
    ASSERT_TRUE(waitForFrames(1));
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixel(60 - 5 - 8, 6), qRgb(255, 0, 0)) << "its left half at the left";
    EXPECT_EQ(shown.pixel(60 - 5 - 1, 13), qRgb(0, 0, 255));
}

TEST_F(Animation, ALoopAfterOnePassGoesOnRoundAndStops)
{
    prepare(4, 1, 4);
    ASSERT_TRUE(animation.SetStartupFrame(3));
    ASSERT_TRUE(animation.PlayOnce());
    ASSERT_TRUE(waitForFrames(4));
    ASSERT_TRUE(animation.StopAnimation());
    ASSERT_TRUE(animation.StartAnimation());
    ASSERT_TRUE(waitForFrames(10));
    EXPECT_TRUE(animation.StopAnimation());
    const std::vector<int> drawn(animation.drawnFrames().begin(),
                                 animation.drawnFrames().begin() + 10);
    EXPECT_EQ(drawn, (std::vector<int>{2, 1, 0, 3, 2, 1, 0, 3, 2, 1}));
    EXPECT_FALSE(animation.StopAnimation());
    EXPECT_EQ(animation.GetLastError(), CPNGAnimation::kNotRunning);
}

TEST_F(Animation, FramesNotSetAreSkippedAndIndexesChecked)
{
    prepare(12, 0, 11);
    EXPECT_FALSE(animation.SetStartupFrame(12));
    EXPECT_EQ(animation.GetLastError(), CPNGAnimation::kStartOutOfRange);
    EXPECT_FALSE(animation.SetStartupFrame(-1));
    EXPECT_FALSE(animation.SetBitmapHandles(12, QImage(1, 1, QImage::Format_RGB32)));
    EXPECT_EQ(animation.GetLastError(), CPNGAnimation::kIndexOutOfRange);
    EXPECT_FALSE(animation.SetBitmapHandles(0, QImage()));
    EXPECT_EQ(animation.GetLastError(), CPNGAnimation::kNullBitmap);
    ASSERT_TRUE(animation.SetStartupFrame(9));
    ASSERT_TRUE(animation.StartAnimation());
    ASSERT_TRUE(waitForFrames(3));
    animation.StopAnimation();
    EXPECT_EQ(
        std::vector<int>(animation.drawnFrames().begin(), animation.drawnFrames().begin() + 3),
        (std::vector<int>{10, 0, 1}));
}

TEST(WindowFader, StepsOfTwentyMillisecondsCoverTheOpacity)
{
    const struct
    {
        std::uint32_t milliseconds;
        int count, interval, size;
    } cases[] = {{300, 15, 20, 18}, {1000, 50, 20, 6}, {30, 1, 30, 256}, {0, 1, 0, 256}};
    for (const auto& test : cases) {
        const CZeltWindowFader::Steps steps = CZeltWindowFader::stepsOf(test.milliseconds);
        EXPECT_EQ(steps.count, test.count) << test.milliseconds;
        EXPECT_EQ(steps.interval, test.interval) << test.milliseconds;
        EXPECT_EQ(steps.size, test.size) << test.milliseconds;
    }
}

TEST(WindowFader, FadingOutLeavesTheWindowShownAndTransparent)
{
    QWidget window;
    CZeltWindowFader fader;
    fader.FadeIn(&window, 60);
    EXPECT_EQ(window.windowOpacity(), 1.0);
    fader.FadeOut(&window, 60);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowOpacity(), 0.0);
}
