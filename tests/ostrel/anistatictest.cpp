// Animated statics: frames of consecutive ids, looping at the skin's interval.

#include "controlfixture.h"

#include "ostrel/controls/anistaticctrl.h"

#include "support/wait.h"

using namespace ostrel;
using namespace ostreltest;

namespace {

// Keeps the skin and the control as members, so that a test builds one animated static through
// add() and then drives the control. The skin is declared first and so destroyed last, which keeps
// the pointer handed to SetSkin valid for as long as the control lives.
class AnimatedStatics : public ControlTest
{
protected:
    // Loads the skin from its definition and hands it over before the widget is created. The 20 ×
    // 20 rectangle is smaller than a frame, so a later SizeToContent has a visible effect.
    QWidget* add(const CZeltAniStaticSkinDef& definition)
    {
        skin.SetSkinDef(definition);
        skin.Load();
        animation.SetSkin(&skin);
        return animation.Create(&parent, QRect(10, 10, 20, 20), 400, 0x50000000);
    }

    CZeltAniStaticSkin skin;
    CZeltAniStaticCtrl animation;
};

} // namespace

TEST_F(AnimatedStatics, FramesThatLoadedLoopAtTheInterval)
{
    // Long enough that a busy machine does not skip a frame between two looks.
    QWidget* widget = add({6300, 6304, 400, 1});
    // Both ends count, so 6300 to 6304 names five pictures. The one that does not load is dropped
    // and the rest are numbered 0 to 3 without a gap.
    EXPECT_EQ(skin.GetFrameCount(), 4u) << "6302 is missing";
    animation.SizeToContent();
    EXPECT_EQ(widget->geometry(), QRect(10, 10, 48, 48)) << "resized, not moved";
    parent.show();
    animation.StartAnimation();
    EXPECT_EQ(pixelOf(widget, {20, 20}), shown(0x300000));
    std::vector<std::uint32_t> frames{animation.GetCurrentFrame()};
    // A frame is recorded only when it differs from the last one, so many looks within one
    // interval add nothing. Six entries reach past the wrap from 3 to 0.
    ASSERT_TRUE(support::waitUntil([&] {
        if (frames.back() != animation.GetCurrentFrame())
            frames.push_back(animation.GetCurrentFrame());
        return frames.size() >= 6;
    }));
    EXPECT_EQ(frames, (std::vector<std::uint32_t>{0, 1, 2, 3, 0, 1}));
    animation.StopAnimation();
    const std::uint32_t stopped = animation.GetCurrentFrame();
    // Colours follow the ids while frame numbers skip the missing picture: frame 1 shows 0x310000,
    // but frame 2 is id 6303 and shows 0x330000.
    EXPECT_EQ(pixelOf(widget, {20, 20}),
              shown(0x300000 + (stopped < 2 ? stopped : stopped + 1) * 0x10000));
    animation.StartAnimation();
    EXPECT_EQ(animation.GetCurrentFrame(), 0u) << "from the first frame again";
}

TEST_F(AnimatedStatics, NoFramesOrNoIntervalIsInvalidAndShowsThePlaceholder)
{
    // In turn: a last id below the first, an interval of zero, and ids of zero.
    const CZeltAniStaticSkinDef cases[] = {
        {6304, 6300, 200, 1}, {6300, 6304, 0, 1}, {0, 0, 500, 1}};
    for (const CZeltAniStaticSkinDef& definition : cases) {
        CZeltAniStaticSkin invalid;
        invalid.SetSkinDef(definition);
        invalid.Load();
        EXPECT_FALSE(invalid.IsValid()) << definition.m_nFirstId << " " << definition.m_nInterval;
    }
    QWidget* widget = add({6304, 6300, 200, 1});
    const QImage picture = pictureOf(widget);
    EXPECT_EQ(picture.pixel(0, 0), picture.pixel(18, 18)) << "outline and diagonal";
    animation.StartAnimation();
    EXPECT_EQ(animation.GetCurrentFrame(), 0u);
}

TEST_F(AnimatedStatics, TheTimerEndsWithTheControlOrItsWidget)
{
    auto control = std::make_unique<CZeltAniStaticCtrl>();
    CZeltAniStaticSkin frames;
    frames.SetSkinDef({6300, 6304, 10, 1});
    frames.Load();
    control->SetSkin(&frames);
    QWidget* widget = control->Create(&parent, QRect(0, 0, 48, 48), 1, 0x50000000);
    control->StartAnimation();
    // The control goes while its animation runs. The events and the repaint that follow must not
    // reach it.
    control.reset();
    support::processPendingEvents();
    widget->repaint();

    CZeltAniStaticCtrl other;
    other.SetSkin(&frames);
    QWidget* second = other.Create(&parent, QRect(0, 0, 48, 48), 1, 0x50000000);
    other.StartAnimation();
    delete second;
    // Here the widget goes first. The control drops its handle, so even a forced detach has
    // nothing to give back.
    ASSERT_TRUE(support::waitUntil([&] { return !other.GetHWND(); }));
    support::processPendingEvents();
    EXPECT_EQ(other.UnsubclassWindow(true), nullptr);
}
