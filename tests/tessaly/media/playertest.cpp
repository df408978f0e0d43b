/*
 * Runs the player on clips and tones made for the test and checks the thumbnails, the state and
 * the files in the temporary folder. SlideWithMedia wraps the data in an attachment on a slide,
 * whose widget is what the player is handed. The player puts a copy of the data in a temporary
 * file and removes it some time after the call, so thumbnails and clean-up are awaited with
 * waitUntil. Initialize has to come before playing.
 */
#include "support/files.h"
#include "support/media.h"
#include "support/wait.h"
#include "tessaly/media/multimediaplayer.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_music.h"
#include "tessaly/model/mms/attachmentfile_video.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/slides/slide.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

/// A slide of its own message, with files made from the given media.
struct SlideWithMedia
{
    CMessageMMS message;
    CMessageSlide* slide = new CMessageSlide;
    // Declared last and so destroyed first, while the message it shows still exists.
    ASlide widget{nullptr, false};

    SlideWithMedia()
    {
        message.SetContentLoaded(true);
        message.InsertSlide(slide, -1);
    }

    template<typename File>
    File* add(const QString& name, const QByteArray& data)
    {
        auto* file = new File;
        file->SetFilePath(name);
        file->SetData(data);
        message.AddAttachmentFile(file);
        message.AddItemToSlide(slide, new CAttachment(file));
        // Comes after the item is on the slide, so the widget is given the slide with its new
        // content.
        widget.SetSlide(nullptr, &message, slide);
        return file;
    }
};

QStringList temporaryFiles()
{
    // Lists the whole folder, and the tests compare the list exactly, so a file left there by
    // anything else makes them fail.
    return QDir(CUtils::GetTempFolder()).entryList(QDir::Files);
}

TEST(Player, MakesAThumbnailAndRemovesItsCopy)
{
    CContext context;
    CMultimediaPlayer player(&context, nullptr);
    player.Initialize();
    SlideWithMedia media;
    CAttachmentFile_Video* video = media.add<CAttachmentFile_Video>(
        u"../../clip.3gp"_qs, support::readFile(support::makeClip(u"clip.mp4"_qs)));

    ASSERT_TRUE(player.RequestVideoThumbnail(&media.widget));
    // The name from the message keeps only its last part, inside the temporary folder.
    EXPECT_EQ(temporaryFiles(), QStringList{u"MMSVideo.tmp.clip.3gp"_qs});
    ASSERT_TRUE(support::waitUntil([&] { return !video->GetThumbnail().isNull(); }));
    const QImage thumbnail = video->GetThumbnail();
    EXPECT_EQ(thumbnail.size(), QSize(320, 240));
    // Upright and in its colours: red on the left, cyan on the right, the clock at the top.
    EXPECT_GT(qRed(thumbnail.pixel(20, 120)), 200);
    EXPECT_LT(qBlue(thumbnail.pixel(20, 120)), 80);
    EXPECT_GT(qBlue(thumbnail.pixel(300, 210)), 200);
    EXPECT_LT(qRed(thumbnail.pixel(300, 210)), 80);
    // In the same column, the row near the top must be darker than the one near the bottom, which
    // an upside-down picture would fail.
    EXPECT_LT(qGray(thumbnail.pixel(60, 30)), qGray(thumbnail.pixel(60, 210)));
    EXPECT_TRUE(support::waitUntil([&] { return temporaryFiles().isEmpty(); }));
}

/// The thumbnail that the player makes of a clip.
QImage thumbnailOf(const QString& clip)
{
    CContext context;
    CMultimediaPlayer player(&context, nullptr);
    player.Initialize();
    SlideWithMedia media;
    CAttachmentFile_Video* video =
        media.add<CAttachmentFile_Video>(u"clip.mp4"_qs, support::readFile(clip));
    // ASSERT_TRUE can't be used in a function that returns a value. If no thumbnail comes, a null
    // image is returned and the size checks in the caller stop the test.
    EXPECT_TRUE(player.RequestVideoThumbnail(&media.widget));
    EXPECT_TRUE(support::waitUntil([&] { return !video->GetThumbnail().isNull(); }));
    return video->GetThumbnail();
}

TEST(Player, ShowsAClipFilmedStandingAsItStood)
{
    const QString source = support::makeClip(
        u"filmed.mov"_qs, {.options = {u"-c:v"_qs, u"libx264"_qs, u"-crf"_qs, u"12"_qs}});
    // One copy only carries a mark to turn it by, the other has its pictures turned, so matching
    // thumbnails show that the mark is heeded. Both change 320 by 240 into 240 by 320.
    const QImage marked = thumbnailOf(support::markTurn(u"marked.mp4"_qs, source, 270));
    const QImage upright = thumbnailOf(support::turnPictures(u"upright.mp4"_qs, source, 270));
    ASSERT_EQ(marked.size(), QSize(240, 320));
    ASSERT_EQ(upright.size(), marked.size());
    // Each point lies near the middle of one edge, so a wrong turn would bring other edges there;
    // 24 grey levels leave room for coding losses.
    for (const QPoint point :
         {QPoint(120, 20), QPoint(120, 300), QPoint(20, 160), QPoint(220, 160)})
        EXPECT_NEAR(qGray(marked.pixel(point)), qGray(upright.pixel(point)), 24)
            << point.x() << point.y();
}

TEST(Player, GivesThePlaceholderForAVideoItCannotOpen)
{
    CContext context;
    CMultimediaPlayer player(&context, nullptr);
    player.Initialize();
    SlideWithMedia media;
    CAttachmentFile_Video* video = media.add<CAttachmentFile_Video>(u"clip.3gp"_qs, "not a video");
    ASSERT_TRUE(player.RequestVideoThumbnail(&media.widget));
    // The request was accepted before the data proved unreadable, so the end is seen from the
    // copy's removal. The thumbnail can't be waited for, as it may stay null.
    EXPECT_TRUE(support::waitUntil([&] { return temporaryFiles().isEmpty(); }));
    EXPECT_TRUE(video->GetThumbnail().isNull() || video->GetThumbnail().width() < 320);
}

TEST(Player, StartsAndStopsTheMusicOfASlide)
{
    CContext context;
    CMultimediaPlayer player(&context, nullptr);
    SlideWithMedia media;
    media.add<CAttachmentFile_Music>(u"tone.mp3"_qs,
                                     support::readFile(support::makeTone(u"tone.mp3"_qs, 5)));
    // Without Initialize the request is refused, and the same call succeeds after it.
    EXPECT_FALSE(player.PlayMusicItem(&media.widget));
    player.Initialize();

    QSignalSpy finished(&player, &CMultimediaPlayer::MusicItemFinished);
    ASSERT_TRUE(player.PlayMusicItem(&media.widget));
    EXPECT_EQ(player.GetState(), CMultimediaPlayer::PlayingMusic);
    EXPECT_EQ(temporaryFiles(), QStringList{u"MMSMusic.tmp.tone.mp3"_qs});
    // A second call for the slide that is playing stops it and returns false. The signal and the
    // idle state are there when the call returns; only the copy's removal has to be awaited.
    EXPECT_FALSE(player.PlayMusicItem(&media.widget));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(player.GetState(), CMultimediaPlayer::Idle);
    EXPECT_TRUE(support::waitUntil([&] { return temporaryFiles().isEmpty(); }));
}

} // namespace
