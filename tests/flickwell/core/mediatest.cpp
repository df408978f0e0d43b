/*
 * Runs real clips, made on the spot, through the conversion queue, the converter and the player.
 * Tests of the queue add tasks for records, call waitForQueue(), and then judge the task's state,
 * the reported errors and the written file as a separate probe sees it. The records are locals
 * that tasks refer to, so they stay in scope until the queue is done. VideoConverter::instance()
 * is one object shared by the queue and the tests that call it directly, so its flags and open
 * source matter from one step to the next.
 */
#include "support/media.h"
#include "flickwell/core/base/product.h"
#include "flickwell/core/media/videoconverter.h"
#include "flickwell/core/media/videoplayer.h"
#include "flickwell/fixtures/corefixture.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/recordingsurface.h"
#include "support/wait.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <thread>

using namespace flickwell;
using namespace flickwell::Kavrel_API;
using support::waitUntil;

using Media = CoreFixture;

TEST_F(Media, SettingsFollowPresetAndPhone)
{
    const SourceInfo vga{{640, 480}, 25, 0, 6};
    const Phone_VideoCapabilities small = Phone_VideoCapabilities::preset(QualityLow);
    const Phone_VideoCapabilities large{.width = 800, .height = 600, .bitrate = 1000};

    // Stored sizes and the audio switch have no effect until AdvSettings is on: the first result
    // below still has the source's 640x480 and two channels.
    productSettings().setValue("Settings/MediumWidth", 320);
    productSettings().setValue("Settings/MediumHeight", 240);
    productSettings().setValue("Settings/MediumAudio", false);
    const ConversionSettings plain = chooseConversionSettings(vga, {QualityMedium, large});
    EXPECT_EQ(plain.size, QSize(640, 480));
    EXPECT_EQ(plain.frameRate, 15);
    EXPECT_EQ(plain.videoBitrate, 192 * 1024);
    EXPECT_EQ(plain.sampleRate, 48000);
    EXPECT_EQ(plain.channels, 2);
    // The phone's rate caps the preset's: High gets no more than the small phone allows.
    EXPECT_EQ(chooseConversionSettings(vga, {QualityHigh, small}).videoBitrate, 128 * 1024);
    // The phone would take the whole picture, yet 330x250 becomes 320x240, the next lower
    // multiples of 16.
    EXPECT_EQ(chooseConversionSettings({{330, 250}}, {QualityHigh, large}).size, QSize(320, 240));

    productSettings().setValue("Settings/AdvSettings", true);
    // With AdvSettings on, the stored MediumAudio of false counts, and no channels are left.
    EXPECT_EQ(chooseConversionSettings(vga, {QualityMedium, large}).channels, 0);
    // The stored 320x240 holds where the phone can take it; a small phone cuts it to 176x144. A
    // basic device gets the small size whatever its capabilities say. For a smart one, a last
    // value of 500 lifts the bound and 499 does not.
    const std::pair<ConversionTarget, QSize> sizes[] = {
        {{QualityMedium, large}, {320, 240}},
        {{QualityMedium, small}, {176, 144}},
        {{QualityMedium, large, phone::kDeviceTypeBasic}, {176, 144}},
        {{QualityMedium, small, phone::kDeviceTypeSmart, 499}, {176, 144}},
        {{QualityMedium, small, phone::kDeviceTypeSmart, 500}, {320, 240}},
    };
    for (const auto& [target, size] : sizes)
        EXPECT_EQ(chooseConversionSettings(vga, target).size, size);
}

TEST_F(Media, ConvertsForThePhoneAndCopiesToIt)
{
    connectPhone();
    setProfileValue("Quality", QualityHigh);
    // Measured before the copy, so that the size of the result can be taken off it at the end.
    const qint64 freeBefore = device()->getAvailableMemory();
    // Larger and faster than the result may be, so both picture and frame rate have to change:
    // 640x480 at 25 becomes 320x240 at 15.
    FileItem record = recordOf(
        support::makeClip("film.avi", {.seconds = 2, .size = {640, 480}, .frameRate = 25}));
    const CTaskItem* task = addTask(record, TaskKind::ConvertToPhone);
    waitForQueue();

    // Checked first and with ASSERT, so that a failed conversion shows its message and not a row
    // of missing fields.
    ASSERT_EQ(shownErrors(), QStringList());
    EXPECT_EQ(task->state(), TASK_COPIED_TO_PHONE);
    const QString result = FileManager::myCollectionFolder() + "/film.mp4";
    const support::Probe probe = support::probe(result);
    EXPECT_EQ(probe.video["codec_name"].toString(), "h264");
    EXPECT_EQ(QSize(probe.video["width"].toInt(), probe.video["height"].toInt()), QSize(320, 240));
    EXPECT_EQ(probe.video["r_frame_rate"].toString(), "15/1");
    EXPECT_EQ(probe.audio["codec_name"].toString(), "aac");

    const QByteArray bytes = support::readFile(result);
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both videos on a mismatch.
    EXPECT_TRUE(phone->fileContents(R"(E:\Videos\film.mp4)") == bytes);
    // The figure may follow after the task has ended, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return files.freeMemory() == freeBefore - bytes.size(); }));
}

// Low sets no size of its own: the phone's picture size bounds it, and the phone's bit rate only
// caps the preset's.
TEST_F(Media, LowQualityKeepsToItsRateForAPhoneOfModestRate)
{
    connectPhone();
    phone->set({"property", "MaxBitrate", "192"});
    setProfileValue("Quality", QualityLow);
    // Random noise hardly compresses, so the encoder needs the whole of its rate. A calm picture
    // would stay below it and show nothing about the cap.
    FileItem record = recordOf(support::makeMedia(
        "noise.avi", {"-f", "lavfi", "-i", "nullsrc=s=640x480:r=25,geq=random(1)*255:128:128", "-t",
                      "2", "-c:v", "mpeg4", "-q:v", "2"}));
    addTask(record, TaskKind::ConvertToCollection);
    waitForQueue();

    ASSERT_EQ(shownErrors(), QStringList());
    const support::Probe probe = support::probe(record.task()->pcPath());
    EXPECT_EQ(QSize(probe.video["width"].toInt(), probe.video["height"].toInt()), QSize(320, 240));
    // The bounds are 15 percent around 131072, about 111400 to 150700. The phone's own rate of 192
    // lies well above them.
    const double target = 128 * 1024;
    EXPECT_NEAR(probe.video["bit_rate"].toString().toDouble(), target, target * 0.15);
}

TEST_F(Media, BadSourcesFailAloneAndLeaveNothing)
{
    productSettings().setValue("Settings/Quality", QualityLow);
    FileItem corrupt = recordOf(support::writeFile("bad.avi", QByteArray(5000, 'x')));
    // One that opens, and fails once its conversion has begun to write.
    FileItem cut = recordOf(
        support::writeFile("cut.3gp", support::readFile(MP4_SEEDS "/h263amr.3gp").chopped(1)));
    // Comes last, to show that the two failures before it do not stop the queue.
    FileItem good = recordOf(support::makeClip("good.avi"));
    addTask(corrupt, TaskKind::ConvertToCollection);
    addTask(cut, TaskKind::ConvertToCollection);
    addTask(good, TaskKind::ConvertToCollection);
    waitForQueue();

    EXPECT_EQ(corrupt.taskState(), TASK_FAILED);
    EXPECT_EQ(cut.taskState(), TASK_FAILED);
    EXPECT_EQ(good.taskState(), TASK_CONVERTED);
    EXPECT_TRUE(corrupt.exists());
    // One error for each bad file, in the order of the tasks.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.first().title.contains("bad.avi"));
    EXPECT_TRUE(errors.last().title.contains("cut.3gp"));
    // The log has the engine's own account of a failure that has no text of the program.
    EXPECT_TRUE(errors.first().details.contains(
        QRegularExpression("^Title: .*bad.avi.*; ApiErr: [^,]+, ErrorCode: -?[0-9]+$")))
        << errors.first().details.toStdString();
    // Hidden files are listed too, so that a part of a failed conversion left under a hidden name
    // would be seen.
    EXPECT_EQ(QDir(FileManager::myCollectionFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"good.mp4"});
    EXPECT_EQ(support::probe(good.task()->pcPath()).video["width"].toInt(), 176);
}

TEST_F(Media, DurationQueriesHideNoConversionError)
{
    const QString clip = support::makeClip("timed.avi", {.seconds = 3});
    FileItem corrupt = recordOf(support::writeFile("bad.avi", QByteArray(5000, 'x')));
    FileItem good = recordOf(support::makeClip("good.avi", {.seconds = 4}));

    // Asks for playing times all through both conversions.
    std::atomic<bool> converting = true;
    // Atomic, as the asking thread counts while the test's own thread runs the queue.
    std::atomic<int> answered = 0;
    std::atomic<int> wrong = 0;
    // The loop asks at least once, however soon the conversions end. Nothing that can leave the
    // test early may stand between here and join(), as destroying a thread not yet joined ends the
    // program.
    std::thread asking([&] {
        do {
            const int seconds = VideoConverter::instance()->durationSeconds(clip);
            (seconds == 3 ? answered : wrong)++;
        } while (converting);
    });
    addTask(corrupt, TaskKind::ConvertToCollection);
    addTask(good, TaskKind::ConvertToCollection);
    waitForQueue();
    // Must come before join(), which would otherwise wait for a loop that never ends.
    converting = false;
    asking.join();

    EXPECT_EQ(good.taskState(), TASK_CONVERTED);
    // Exactly one: the queries going on alongside neither wipe out the conversion's error nor add
    // any of their own.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().title.contains("bad.avi"));
    EXPECT_GT(answered, 0);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Media, VideoSizeIsReadAloneAndAnUnreadableFileGivesNone)
{
    VideoConverter& converter = *VideoConverter::instance();
    // The last picture is taller than wide, so a swap of width and height would show.
    for (const QSize picture : {QSize(320, 240), QSize(176, 144), QSize(240, 320)}) {
        const QString clip = support::makeClip("sized.avi", {.size = picture});
        std::array<std::uint32_t, 2> size{};
        ASSERT_TRUE(converter.getVideoSize(size, clip));
        EXPECT_EQ(QSize(int(size[0]), int(size[1])), picture);
        // The next round makes its clip under the same name.
        QFile::remove(clip);
    }

    const QString corrupt = support::writeFile("bad.avi", QByteArray(5000, 'x'));
    // Recognisable values, to show that a failed call leaves the array as it was. The three files
    // are one that is no video, an empty name and one that does not exist.
    std::array<std::uint32_t, 2> size{7, 9};
    for (const QString& file : {corrupt, QString(), QStringLiteral("missing.avi")})
        EXPECT_FALSE(converter.getVideoSize(size, file)) << file.toStdString();
    EXPECT_EQ(size, (std::array<std::uint32_t, 2>{7, 9}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Media, ProtectedFilesAreRefused)
{
    const QString plain = support::makeClip("plain.wmv");
    // Turns the header's codec list into a content-encryption object.
    QByteArray bytes = support::readFile(plain);
    // Both identifiers are 16 bytes long, so the lengths and positions in the rest of the header
    // still hold.
    bytes.replace(QByteArray::fromHex("4052D1861D31D011A3A400A0C90348F6"),
                  QByteArray::fromHex("FBB3112223BDD211B4B700A0C955FC6E"));
    FileItem locked = recordOf(support::writeFile("locked.wmv", bytes));
    FileItem open = recordOf(plain);

    QStringList refused;
    // Connected before AddTasks(), which refuses the file during the call: the list is checked
    // right after it, before the queue is waited for.
    QObject::connect(&queue, &CTaskManager::protectedFileRefused,
                     [&](QString name) { refused << name; });
    // The result is 0 although one of the two files was taken, so it is no count of the tasks
    // added.
    EXPECT_EQ(queue.AddTasks({&locked, &open}, {}, TaskKind::ConvertToCollection, nullptr), 0);
    EXPECT_EQ(refused, QStringList{"locked.wmv"});
    EXPECT_FALSE(locked.task());
    waitForQueue();
    EXPECT_EQ(open.taskState(), TASK_CONVERTED);
}

// A cancelled task ends as TASK_FAILED like a broken one, but reports no error, leaves no file,
// hidden ones included, and keeps its source.
TEST_F(Media, ACancelledConversionLeavesNothing)
{
    // A cancel that comes before the engine has told of the start, and one during the conversion.
    const auto atConverting = [](const CTaskItem* task) {
        return task->state() == TASK_CONVERTING;
    };
    const auto atProgress = [](const CTaskItem* task) { return task->progress() > 0; };
    for (const auto& cancelWhen : {std::function<bool(const CTaskItem*)>(atConverting),
                                   std::function<bool(const CTaskItem*)>(atProgress)}) {
        // Long enough that the cancel comes well before the conversion could end.
        FileItem record = recordOf(support::makeClip("long.avi", {.seconds = 20}));
        CTaskItem* task = addTask(record, TaskKind::ConvertToCollection);
        // Runs on each change of state and each report of progress, and cancels once the round's
        // condition holds.
        const auto cancel = [&] {
            if (cancelWhen(task))
                queue.CancelTasks({task});
        };
        QObject::connect(task, &CTaskItem::stateChanged, &receiver, cancel);
        QObject::connect(&queue, &CTaskManager::conversionProgress, &receiver, cancel);
        waitForQueue();
        // The queue and the receiver outlast this round, but the lambda refers to its locals. Left
        // connected, it would use them after they are gone.
        QObject::disconnect(&queue, nullptr, &receiver, nullptr);

        EXPECT_EQ(task->state(), TASK_FAILED);
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_TRUE(QDir(FileManager::myCollectionFolder())
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_TRUE(record.exists());
    }
}

// Calls the converter without the queue, so the test itself takes the steps that follow a
// conversion: wait for the end, reset the flag, close the source, and finish the destination.
TEST_F(Media, AConversionRunsOnUntilItsStarterSeesItDone)
{
    VideoConverter& converter = *VideoConverter::instance();
    const QString clip = support::makeClip("run.avi", {.seconds = 4});
    // Goes in as a bare name and comes back as the full path of the destination.
    QString outName = "run.avi";
    const ConversionTarget target{QualityLow, Phone_VideoCapabilities::preset(QualityLow)};

    ASSERT_TRUE(converter.Convert(FileManager::myCollectionFolder(), clip, outName, target));
    EXPECT_EQ(outName, FileManager::myCollectionFolder() + "/run.mp4");
    // Waits for either flag, so that a conversion that stops early fails at once in the next check
    // and not by running out of time.
    EXPECT_TRUE(waitUntil([&] { return converter.isDone() || converter.isStopped(); }));
    EXPECT_TRUE(converter.isDone());
    converter.setDone(false);
    // The source is closed once: a second call finds none open and returns false, and there is no
    // longer a conversion to cancel.
    EXPECT_TRUE(converter.closeSource());
    EXPECT_FALSE(converter.closeSource());
    EXPECT_FALSE(converter.CancelConversion());
    // The file is written beside its name, which it takes only when it is finished.
    EXPECT_FALSE(QFile::exists(outName));
    EXPECT_TRUE(converter.finishDestination());
    EXPECT_EQ(support::probe(outName).video["width"].toInt(), 176);
    EXPECT_EQ(QDir(FileManager::myCollectionFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"run.mp4"});

    // A second conversion to the same file would overwrite the first.
    EXPECT_FALSE(converter.Convert(FileManager::myCollectionFolder(), clip, outName, target));
    // The refused call leaves no source open, and the finished file is still there.
    EXPECT_FALSE(converter.closeSource());
    EXPECT_TRUE(QFile::exists(outName));
}

TEST(VideoConverter, WritesIntoTheFolderUnderTheNameWithoutItsSuffix)
{
    // Any folder in the name is dropped, and the last suffix alone is replaced: "a.b.avi" keeps
    // its "a.b". The dot in "/in.d/clip" belongs to the folder, so "clip" has no suffix to lose.
    const std::tuple<QString, QString, QString> cases[] = {
        {"/out/", "clip.avi", "/out/clip.mp4"},
        {"/out", "clip.avi", "/out/clip.mp4"},
        {"/out", "/elsewhere/clip (1).mp4", "/out/clip (1).mp4"},
        {"/out", "/in.d/clip", "/out/clip.mp4"},
        {"/out", "a.b.avi", "/out/a.b.mp4"},
    };
    for (const auto& [folder, name, destination] : cases)
        EXPECT_EQ(conversionDestination(folder, name), destination) << name.toStdString();
}

TEST_F(Media, PlaysPausesAndSeeks)
{
    // Declared before the player, so that it is destroyed after it: the player draws on the
    // surface for as long as it is open.
    support::RecordingSurface surface;
    VideoPlayer player;
    int percent = 0;
    bool ended = false;
    QObject::connect(&player, &VideoPlayer::ProgressSlider, &receiver,
                     [&](int now) { percent = now; });
    QObject::connect(&player, &VideoPlayer::SetEndOfPlayback, &receiver, [&] { ended = true; });

    // Nothing is open yet, so there is nothing to pause.
    EXPECT_FALSE(player.Pause());
    ASSERT_TRUE(
        player.Open(&surface, support::makeClip("clip.mp4", {.seconds = 60, .size = {64, 48}})));
    EXPECT_EQ(player.durationSeconds(), 60);
    EXPECT_TRUE(player.setVolumeLevel(40));
    EXPECT_EQ(player.volumeLevel(), 40);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(waitUntil([&] { return surface.frames().size() > 2; }));

    ASSERT_TRUE(player.Pause());
    // A paused player shows no further frames. Only a fault would end this wait early.
    const std::size_t shownWhenPaused = surface.frames().size();
    // The wait is meant to run out. The 1 allows for a picture that was already under way when the
    // pause came.
    EXPECT_FALSE(waitUntil([&] { return surface.frames().size() > shownWhenPaused + 1; },
                           std::chrono::milliseconds(500)));
    ASSERT_TRUE(player.Seek(50));
    ASSERT_TRUE(player.Pause());
    // Half of 60 seconds is 30'000 ms. The bounds of 45 percent and 29'000 ms leave room for a
    // seek that lands a little early.
    ASSERT_TRUE(waitUntil([&] { return percent >= 45 && surface.lastTime() >= 29'000; },
                          std::chrono::seconds(20)));
    EXPECT_FALSE(ended);

    // 99 percent is 59.4 seconds, so the end comes after little more than half a second.
    ASSERT_TRUE(player.Seek(99));
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(shownErrors(), QStringList());
}

TEST_F(Media, ConvertsAndPlaysAClipFilmedStandingAsItStood)
{
    // A low -crf keeps the source close to the original, so that its own losses do not blur the
    // comparison of the two results.
    const QString source = support::makeClip(
        "filmed.mov",
        {.seconds = 2, .size = {320, 240}, .options = {"-c:v", "libx264", "-crf", "12"}});
    // Two twins of one source: the first merely carries a mark to be turned by 90 degrees, the
    // second has its pictures really turned. Whatever honours the mark must give the same for
    // both.
    const QString marked = support::markTurn("marked.mp4", source, 90);
    const QString upright = support::turnPictures("upright.mp4", source, 90);

    connectPhone();
    FileItem fromMarked = recordOf(marked);
    FileItem fromUpright = recordOf(upright);
    addTask(fromMarked, TaskKind::ConvertToPhone);
    addTask(fromUpright, TaskKind::ConvertToPhone);
    waitForQueue();
    ASSERT_EQ(shownErrors(), QStringList());
    EXPECT_EQ(fromMarked.task()->state(), TASK_COPIED_TO_PHONE);
    const support::Probe probe = support::probe(fromMarked.task()->pcPath());
    const support::Probe twin = support::probe(fromUpright.task()->pcPath());
    EXPECT_EQ(probe.video["width"], twin.video["width"]);
    EXPECT_EQ(probe.video["height"], twin.video["height"]);
    // The two results were encoded separately, so their pictures are compared for likeness and not
    // byte by byte.
    EXPECT_GT(support::picturesMatch(fromMarked.task()->pcPath(), fromUpright.task()->pcPath()),
              30);

    // The player is shown the pictures standing, as their twin's.
    std::vector<support::RecordingSurface::Frame> shown[2];
    // A new surface and player for each file, so the first frame of one cannot be taken for the
    // other's.
    for (const int index : {0, 1}) {
        support::RecordingSurface surface;
        VideoPlayer player;
        ASSERT_TRUE(player.Open(&surface, index == 0 ? marked : upright));
        ASSERT_TRUE(player.play());
        ASSERT_TRUE(waitUntil([&] { return !surface.frames().empty(); }));
        shown[index] = surface.frames();
    }
    const support::RecordingSurface::Frame& first = shown[0].front();
    // The 320x240 source stands upright once turned.
    EXPECT_EQ(QSize(first.width, first.height), QSize(240, 320));
    // Adds up the differences of the three colours, at most 765, and takes less than 48 as the
    // same, since encoding shifts colours a little.
    const auto near = [](std::uint32_t one, std::uint32_t other) {
        return qAbs(qRed(one) - qRed(other)) + qAbs(qGreen(one) - qGreen(other))
                   + qAbs(qBlue(one) - qBlue(other))
               < 48;
    };
    EXPECT_TRUE(near(first.topPixel, shown[1].front().topPixel));
    EXPECT_TRUE(near(first.bottomPixel, shown[1].front().bottomPixel));
    // Top and bottom must differ in colour, or the two checks above would also pass for a picture
    // turned the wrong way.
    EXPECT_FALSE(near(first.topPixel, first.bottomPixel));
}

TEST_F(Media, PlayerReportsAFileThatItCannotOpen)
{
    support::RecordingSurface surface;
    VideoPlayer player;
    EXPECT_FALSE(player.Open(&surface, support::writeFile("bad.mp4", QByteArray(5000, 'x'))));
    EXPECT_FALSE(player.play());
    // Open() returns false at once, but the error may come later through the event loop, so it is
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(errors.first().title.contains("bad.mp4"));
}
