// The tray icon's turning during a run and the blinking of the result, sampled as it shows them.

#include "quenlo2/tray/iconhandler.h"

#include "platform/messages/messageevent.h"
#include "support/wait.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

/// Counts the animator's done messages.
class Owner : public QObject
{
public:
    int done = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == platform::MessageEvent::eventType()
            && static_cast<platform::MessageEvent*>(event)->message() == WM_TRAYANIMATIONDONE) {
            ++done;
            return true;
        }
        return QObject::event(event);
    }
};

/// Every picture the animator shows, in order.
class RecordingPicture : public ITrayPicture
{
public:
    void ShowPicture(std::uint32_t id) override { shown.push_back(id); }
    std::vector<std::uint32_t> shown;
};

} // namespace

TEST(IconHandler, TurnsDuringTheRunAndBlinksTheResultFiveTimes)
{
    Owner owner;
    RecordingPicture picture;
    CIconHandler icon;
    icon.Create(&owner, 10, &picture);
    QElapsedTimer clock;
    clock.start();
    icon.Start();
    EXPECT_TRUE(support::waitUntil([&] { return owner.done == 1; })); // every start posts one
    ASSERT_TRUE(support::waitUntil([&] { return picture.shown.size() == 10; }));
    EXPECT_GE(clock.elapsed(), 800); // a frame every 100 ms
    EXPECT_EQ(picture.shown, std::vector<std::uint32_t>(
                                 {6002, 6003, 6004, 6005, 6006, 6007, 6008, 6009, 6002, 6003}));

    picture.shown.clear();
    icon.Finish(false);
    ASSERT_TRUE(support::waitUntil([&] { return owner.done == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(picture.shown,
              std::vector<std::uint32_t>({0, 6001, 0, 6001, 0, 6001, 0, 6001, 0, 6001}));
}

TEST(IconHandler, WithoutAnimationStartShowsOneFrameAndAFinishAloneStillEnds)
{
    Owner owner;
    RecordingPicture picture;
    CIconHandler icon;
    icon.Create(&owner, 10, &picture);
    icon.SetAnimate(false);
    icon.Start();
    EXPECT_TRUE(icon.isAnimating());
    EXPECT_FALSE(support::waitUntil([&] { return picture.shown.size() > 1; },
                                    std::chrono::milliseconds(300)));
    EXPECT_EQ(picture.shown, std::vector<std::uint32_t>({6002}));
    icon.Finish(true);
    EXPECT_TRUE(support::waitUntil([&] { return owner.done == 2; }, std::chrono::seconds(8)));
    EXPECT_EQ(icon.iconId(), 6000u);

    // A second finish without a start blinks five times again and stops.
    icon.Finish(true);
    EXPECT_TRUE(support::waitUntil([&] { return owner.done == 3; }, std::chrono::seconds(8)));
}
