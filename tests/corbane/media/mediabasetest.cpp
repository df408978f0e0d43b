/*
 * Plays generated clips through media objects and checks the statuses, errors and pictures that
 * come out. Each Player ties one media object to its own window and collects what it reports, and
 * the tests wait on those records, because playing goes on while events are handled.
 */
#include "corbane/media/mmediabase.h"
#include "corbane/video/videowidget.h"
#include "support/media.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "tamlin/immcu.h"

#include <gtest/gtest.h>

namespace {

using support::waitUntil;

/// A media object, the widget that it plays in, and what it has reported.
struct Player
{
    // The connections use `receiver` as their context. It is declared last and so destroyed first,
    // which cuts them before the media object and the lists that they write to go.
    Player()
    {
        QObject::connect(&media, &CMMediaBase::statusChanged, &receiver,
                         [this](int status) { statuses.append(status); });
        QObject::connect(&media, &CMMediaBase::errorEvent, &receiver,
                         [this](int, const QString& text) { errors.append(text); });
        screen->show();
        media.setWindow(screen.get(), true);
    }

    bool hasEnded() const { return statuses.contains(tamlin::IMMCU::STATUS_COMPLETE); }
    // Needs a living screen with a video widget in it, so it must not be called once `screen` is
    // reset.
    QSize pictureSize() const
    {
        return screen->findChild<corbane::VideoWidget*>()->picture().size();
    }

    QList<int> statuses;
    QStringList errors;
    std::unique_ptr<QWidget> screen = std::make_unique<QWidget>();
    CMMediaBase media;
    QObject receiver;
};

TEST(MediaBase, TwoObjectsPlayTogetherAndEachReportsItsOwnEnd)
{
    const QString clip = support::makeClip("clip.mp4", {.sound = false});
    Player first;
    Player second;
    for (Player* player : {&first, &second}) {
        ASSERT_TRUE(player->media.Open(clip));
        ASSERT_TRUE(player->media.Play());
    }
    EXPECT_TRUE(waitUntil([&] { return first.hasEnded() && second.hasEnded(); }));
    // No status may be reported twice in a row.
    EXPECT_EQ(std::adjacent_find(first.statuses.begin(), first.statuses.end()),
              first.statuses.end());
    EXPECT_EQ(first.errors + second.errors, QStringList());
}

TEST(MediaBase, FramesReachTheWidgetWhichMayGoInMidPlay)
{
    Player player;
    ASSERT_TRUE(player.media.Open(support::makeClip("clip.mp4", {.seconds = 30, .sound = false})));
    ASSERT_TRUE(player.media.Play());
    // Waiting for a picture of the clip's size makes sure that frames are flowing when the widget
    // is destroyed.
    ASSERT_TRUE(waitUntil([&] { return player.pictureSize() == QSize(320, 240); }));

    player.screen.reset();
    // The jump to 29 of 30 seconds spares the test most of the clip and shows that the object
    // still seeks and ends without a widget.
    EXPECT_TRUE(player.media.Seek(29'000));
    EXPECT_TRUE(waitUntil([&] { return player.hasEnded(); }));
}

TEST(MediaBase, AMissingFileFailsToOpenAndIsNotProtected)
{
    const QString missing = support::scratchPath("missing.wmv");
    Player player;
    EXPECT_FALSE(player.media.Open(missing));
    EXPECT_TRUE(player.errors.contains("Open failed."));
    EXPECT_FALSE(CMMediaBase::isDRMProtected(missing));
}

} // namespace
