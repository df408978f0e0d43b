/*
 * Runs the transfer worker against a virtual phone whose memory card is a folder on the PC, so
 * that card, target and log can be compared as plain files. The worker answers requests with
 * notices, which the fixture collects and searches in their order of arrival. The usual path is
 * StartWorker, a count that lists what is new, then one transfer of that list. Faults set on the
 * device make calls fail, slow down or hang, and some tests cancel, unplug or kill an import
 * midway to see that no picture is lost, cut short or copied twice.
 */
#include "glimmet/transfer/mireldawrapper.h"
#include "platform/registry.h"
#include "support/disk/diskfolder.h"
#include "support/disk/flushes.h"
#include "support/disk/pagecache.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <random>

using namespace glimmet;

namespace {

// 23:30 UTC on 30 June is 01:30 on 1 July in Berlin, the zone set by the fixture. Folders named
// 20090701 and 200907 therefore show that local time is used; UTC would give June.
const QDateTime kShot(QDate(2009, 6, 30), QTime(23, 30), Qt::UTC);

/// The card's files as a user puts them there, by default all shot at one moment.
void putOnCard(const QString& card, const QString& relative, const QByteArray& contents,
               const QDateTime& shot = kShot)
{
    const QString path = card + u'/' + relative;
    support::writeFile(path, contents);
    // The time is set after the contents, because writing the file would set it to the present
    // again.
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(shot, QFileDevice::FileModificationTime);
}

// The seed is written as digits in front of the filling, so contents differ from seed to seed and
// a copy can be traced to its original. The digits add to the size: picture(12) has 4002 bytes,
// not 4000.
QByteArray picture(int seed, int size = 4'000)
{
    QByteArray bytes(size, char(seed));
    bytes.prepend(QByteArray::number(seed));
    return bytes;
}

/// Every file below the folder, by its relative path, with its contents.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    // The map is sorted by path with capitals before small letters, which fixes the order of the
    // name lists compared in the tests. Hidden files are included so that a leftover temporary
    // name shows up, and a folder that does not exist gives an empty map.
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        files.insert(QDir(folder).relativeFilePath(path), support::readFile(path));
    }
    return files;
}

// The order of the members matters. The zone is set first, the card folder is made before the
// device that is given its path, and the wrapper comes after both.
class Transfer : public testing::Test
{
protected:
    Transfer()
    {
        QDir().mkpath(scratch.filePath(u"log"_qs));
        QObject::connect(&wrapper, &CMireldaWrapper::posted,
                         [this](const TransferNotice& notice) { notices.push_back(notice); });
    }

    // The worker must stop here, in the body, because notices and seen are destroyed before the
    // wrapper and a late notice would be added to a dead vector.
    ~Transfer() override { wrapper.StopWorker(); }

    QString card() const { return scratch.filePath(u"card"_qs); }
    QString target() const { return scratch.filePath(u"Pictures"_qs); }
    QString log() const { return scratch.filePath(u"log/TransferLog.xml"_qs); }

    /// Waits for the next notice of that kind after those seen; null when none comes.
    const TransferNotice* next(TransferMessage message)
    {
        const TransferNotice* found = nullptr;
        const bool came = support::waitUntil([&] {
            // The search goes on from where the last one ended and steps over notices of other
            // kinds for good, so tests must ask in the order of arrival. The pointer leads into
            // the vector and holds only until another notice is added; read it before waiting
            // again.
            for (; seen < notices.size(); ++seen) {
                if (notices[seen].message == message) {
                    found = &notices[seen++];
                    return true;
                }
            }
            return false;
        });
        return came ? found : nullptr;
    }

    // Returns the new pictures first and the new videos second, or -1 for both when no answer
    // comes. It also prepares a transfer, which works on the list of the last count.
    std::pair<qint64, qint64> count()
    {
        wrapper.RequestCount(log());
        const TransferNotice* counts = next(TransferMessage::Counts);
        return counts ? std::pair(counts->w, counts->l) : std::pair(qint64(-1), qint64(-1));
    }

    // Looks through all notices so far, including those that next has passed, and does not wait. A
    // false answer says nothing about notices still to come.
    bool saw(TransferMessage message) const
    {
        return std::ranges::any_of(notices,
                                   [&](const auto& notice) { return notice.message == message; });
    }

    const support::PcZone zone{"Europe/Berlin"};
    /// The card, the copies and the log, where a flush has a disk to reach.
    QTemporaryDir scratch = support::temporaryFolderOnADisk();
    // A member only so that the folder is made at this point, between scratch and device.
    const bool cardMade = QDir().mkpath(scratch.filePath(u"card"_qs));
    support::VirtualPhone device{{u"--memory"_qs, u"E="_qs + scratch.filePath(u"card"_qs)}};
    CMireldaWrapper wrapper{u"Kavrel"_qs};
    std::vector<TransferNotice> notices;
    std::size_t seen = 0;
};

TEST_F(Transfer, EveryNewFileArrivesWholeAndOnceInTheFolderOfItsShootingDay)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    putOnCard(card(), u"DCIM/B.JPG"_qs, picture(2));
    putOnCard(card(), u"DCIM/c.jpeg"_qs, picture(3));
    putOnCard(card(), u"DCIM/d.3gp"_qs, picture(4));
    putOnCard(card(), u"DCIM/e.MP4"_qs, picture(5));
    putOnCard(card(), u"DCIM/More/a.jpg"_qs, picture(6));
    putOnCard(card(), u"Briefcase/kept.jpg"_qs, picture(7));
    putOnCard(card(), u"RichNotes/note.jpg"_qs, picture(8));
    // Tells the worker where this phone keeps its briefcase. The picture in that folder must then
    // be neither counted nor copied, so seed 7 is missing from the originals below.
    ASSERT_TRUE(platform::Registry::user().setString(u"Software\\Kavrel\\Quenlo\\Devices\\"_qs
                                                         + device.serial(),
                                                     u"Briefcase"_qs, u"E:\\Briefcase"_qs));
    wrapper.StartWorker(device.serial());

    // Pictures are a.jpg, B.JPG, c.jpeg, the second a.jpg and the note, videos are d.3gp and
    // e.MP4. Extensions count in any case.
    EXPECT_EQ(count(), std::pair(qint64(5), qint64(2)));
    // After the target and the folder scheme come three switches: erase from the phone, take
    // pictures, take videos.
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 2, false, true, true));
    const TransferNotice* done = next(TransferMessage::TransferDone);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->w, 0);
    EXPECT_EQ(done->l, 0);

    const QMap<QString, QByteArray> copied = filesBelow(target());
    EXPECT_EQ(copied.keys(),
              (QStringList{u"20090701/B.JPG"_qs, u"20090701/a (2).jpg"_qs, u"20090701/a.jpg"_qs,
                           u"20090701/c.jpeg"_qs, u"20090701/d.3gp"_qs, u"20090701/e.MP4"_qs,
                           u"20090701/note.jpg"_qs}));
    // Two files named a.jpg fall on the same day, so one becomes a (2).jpg. Which of them does is
    // left open: the contents are sorted and compared without their names.
    QByteArrayList contents = copied.values();
    std::ranges::sort(contents);
    QByteArrayList originals;
    for (int seed : {1, 2, 3, 4, 5, 6, 8})
        originals.append(picture(seed));
    std::ranges::sort(originals);
    EXPECT_EQ(contents, originals);
    EXPECT_FALSE(saw(TransferMessage::TransferError));

    // Nothing was erased, so it is the log that keeps the seven files from being counted as new.
    EXPECT_EQ(count(), std::pair(qint64(0), qint64(0)));
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 2, false, true, true));
    EXPECT_EQ(filesBelow(target()), copied);
}

TEST_F(Transfer, TheSchemesNameTheMonthTheTransferDayOrTheTargetItself)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    wrapper.StartWorker(device.serial());
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_qs);
    struct Case
    {
        int structure;
        QString expected;
    };
    // The month comes first because only the first round still sees the file with its shooting
    // time; the rewrite at the end of a round gives it the present one.
    const Case cases[] = {{3, u"200907/a.jpg"_qs}, {1, today + u"/a.jpg"_qs}, {0, u"a.jpg"_qs}};
    for (const Case& item : cases) {
        const QString folder = target() + QString::number(item.structure);
        ASSERT_EQ(count().first, 1);
        ASSERT_TRUE(wrapper.RequestTransfer(folder, item.structure, false, true, true));
        ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
        EXPECT_EQ(filesBelow(folder).keys(), QStringList{item.expected});
        // New contents under the old name make the file count as new again, although the log
        // already holds a copy of it. The next round needs this to find one picture.
        support::writeFile(device.pcPath(u"E:\\DCIM\\a.jpg"_qs), picture(item.structure + 10));
    }
}

TEST_F(Transfer, ErasingTakesOnlyTheCopiedFilesOfTheChosenKindsAndNeverARichNote)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    putOnCard(card(), u"DCIM/b.jpg"_qs, picture(2));
    putOnCard(card(), u"DCIM/v.3gp"_qs, picture(3));
    putOnCard(card(), u"RichNotes/n.jpg"_qs, picture(4));
    wrapper.StartWorker(device.serial());
    EXPECT_EQ(count(), std::pair(qint64(3), qint64(1)));
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, false));
    const TransferNotice* done = next(TransferMessage::TransferDone);
    ASSERT_NE(done, nullptr);
    // The one file counted but left out is the video, since only pictures were chosen.
    EXPECT_EQ(done->l, 1);
    // The rich note was copied, as the three files in the target show, and yet stays on the card
    // although erasing was asked for.
    EXPECT_EQ(filesBelow(card()).keys(), (QStringList{u"DCIM/v.3gp"_qs, u"RichNotes/n.jpg"_qs}));
    EXPECT_EQ(filesBelow(target()).size(), 3);
    // The note is still on the card but is known from the log, so only the video is new.
    EXPECT_EQ(count(), std::pair(qint64(0), qint64(1)));
}

TEST_F(Transfer, ARefusedPhoneFileIsToldAndTheOthersArriveAndStay)
{
    for (int index = 0; index < 3; ++index)
        putOnCard(card(), u"DCIM/p%1.jpg"_qs.arg(index), picture(index));
    wrapper.StartWorker(device.serial());
    ASSERT_EQ(count().first, 3);
    // The last argument names the call that fails: the second fetch is refused, the first and
    // third go through.
    device.failCall(u"IEFetchFile"_qs, std::int32_t(0x80400005u), 2);
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, true));
    const TransferNotice* done = next(TransferMessage::TransferDone);
    ASSERT_NE(done, nullptr);
    // One file failed, but the transfer still ends as done. The refused picture stays on the card
    // and is found by the next count, while the other two are copied and erased.
    EXPECT_EQ(done->w, 1);
    EXPECT_TRUE(saw(TransferMessage::PhoneFileDenied));
    EXPECT_EQ(filesBelow(target()).size(), 2);
    EXPECT_EQ(filesBelow(card()).size(), 1);
    EXPECT_EQ(count().first, 1);
}

TEST_F(Transfer, ATargetThatCannotBeMadeEndsTheTransferAndErasesNothing)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    // A plain file already has the name of the target, so no folder can be made there.
    support::writeFile(target(), "a plain file where the folder should be");
    wrapper.StartWorker(device.serial());
    ASSERT_EQ(count().first, 1);
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 2, true, true, true));
    ASSERT_NE(next(TransferMessage::FolderFailed), nullptr);
    EXPECT_EQ(filesBelow(card()).size(), 1);

    // No count was made since the failed transfer, so there is no list to work on. The answer is
    // an error with the value 1 instead of a code from the phone.
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 2, true, true, true));
    const TransferNotice* error = next(TransferMessage::TransferError);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->w, 1);
    EXPECT_FALSE(saw(TransferMessage::TransferDone));
}

TEST_F(Transfer, FailuresOfTheFetchAreToldByTheirOwnMessages)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    wrapper.StartWorker(device.serial());
    struct Case
    {
        std::uint32_t code;
        TransferMessage message;
    };
    const Case cases[] = {{0x8040000Au, TransferMessage::PcFileDenied},
                          {0x80100015u, TransferMessage::OutOfMemory},
                          {0x80300001u, TransferMessage::TransferError}};
    // A failed fetch ends the transfer, so each round begins with a new count. It finds the
    // picture again, because nothing was copied, logged or erased in the round before.
    for (const Case& item : cases) {
        ASSERT_EQ(count().first, 1);
        device.failCall(u"IEFetchFile"_qs, std::int32_t(item.code), 1);
        ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, true));
        const TransferNotice* failure = next(item.message);
        ASSERT_NE(failure, nullptr);
        // The code is handed to the device as a signed number and compared here as an unsigned
        // one, so the sign cannot upset the check.
        EXPECT_EQ(std::uint32_t(failure->w), item.code);
        EXPECT_EQ(filesBelow(card()).size(), 1);
    }
    EXPECT_FALSE(saw(TransferMessage::TransferDone));
}

TEST_F(Transfer, ACancelEndsTheTransferAndAnUnansweredOneDoesNotCancelTheNext)
{
    for (int index = 0; index < 4; ++index)
        putOnCard(card(), u"DCIM/p%1.jpg"_qs.arg(index), picture(index, 200'000));
    wrapper.StartWorker(device.serial());
    // Nothing is running that could be cancelled. The count that follows must not be taken for the
    // cancelled operation.
    wrapper.RequestCancel();
    ASSERT_EQ(count().first, 4);

    // Slows the calls down, so that the cancel arrives while files are still being fetched.
    // Waiting for the first progress notice makes sure that the transfer has begun.
    device.fault({u"slow"_qs, u"50"_qs});
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, true));
    ASSERT_NE(next(TransferMessage::Progress), nullptr);
    wrapper.RequestCancel();
    ASSERT_NE(next(TransferMessage::OperationEnded), nullptr);
    EXPECT_FALSE(saw(TransferMessage::TransferDone));
    device.clearFaults();
    const QMap<QString, QByteArray> copied = filesBelow(target());
    EXPECT_LT(copied.size(), 4);
    // The file under way at the cancel must not stay behind in part: whatever is in the target has
    // its full 200001 bytes, one digit and the filling.
    for (const QByteArray& contents : copied)
        EXPECT_EQ(contents.size(), picture(0, 200'000).size());
    // With erasing on, a picture leaves the card only once it is copied, so the two folders
    // together still hold four.
    EXPECT_EQ(filesBelow(card()).size() + copied.size(), 4);

    ASSERT_EQ(count().first, 4 - copied.size());
    // This cancel falls between a count and its transfer. It has to be dropped, or the transfer
    // below would end at once.
    wrapper.RequestCancel();
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, true));
    ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
    EXPECT_EQ(filesBelow(target()).size(), 4);
    EXPECT_TRUE(filesBelow(card()).isEmpty());
}

TEST_F(Transfer, UnpluggedDuringTheThirdFileEveryFileIsWholeOrStillOnTheCard)
{
    for (int index = 0; index < 5; ++index)
        putOnCard(card(), u"DCIM/p%1.jpg"_qs.arg(index), picture(index, 100'000));
    wrapper.StartWorker(device.serial());
    ASSERT_EQ(count().first, 5);
    device.fault({u"slow"_qs, u"100"_qs});
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, true));
    // Two names in the target mean that the worker is at or near the third file when the phone
    // goes away.
    ASSERT_TRUE(support::waitUntil([&] { return filesBelow(target()).size() >= 2; }));
    device.unplug();
    ASSERT_NE(next(TransferMessage::ConnectionLost), nullptr);
    // The worker is stopped before the folders are read, so nothing changes between the two
    // listings.
    wrapper.StopWorker();

    const QMap<QString, QByteArray> copied = filesBelow(target());
    const QMap<QString, QByteArray> left = filesBelow(card());
    // The sum of five and the check that no name is in both places show together that no picture
    // was lost and none was erased late or early.
    EXPECT_EQ(copied.size() + left.size(), 5);
    for (auto file = copied.begin(); file != copied.end(); ++file) {
        EXPECT_FALSE(left.contains(u"DCIM/"_qs + file.key())) << file.key().toStdString();
        // The seed is the digit in the name: p3.jpg gives 3, and so the contents that the copy
        // must have.
        EXPECT_EQ(file.value(), picture(file.key().mid(1, 1).toInt(), 100'000));
    }

    device.clearFaults();
    device.plug();
    wrapper.StartWorker(device.serial());
    EXPECT_EQ(count().first, left.size());
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, true));
    ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
    EXPECT_EQ(filesBelow(target()).size(), 5);
    EXPECT_TRUE(filesBelow(card()).isEmpty());
}

TEST_F(Transfer, UnpluggedWithoutErasingTheCopiedFilesAreLoggedAndNotCopiedAgain)
{
    for (int index = 0; index < 5; ++index)
        putOnCard(card(), u"DCIM/p%1.jpg"_qs.arg(index), picture(index, 100'000));
    wrapper.StartWorker(device.serial());
    ASSERT_EQ(count().first, 5);
    device.fault({u"slow"_qs, u"100"_qs});
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, false, true, true));
    ASSERT_TRUE(support::waitUntil([&] { return filesBelow(target()).size() >= 2; }));
    device.unplug();
    ASSERT_NE(next(TransferMessage::ConnectionLost), nullptr);
    wrapper.StopWorker();
    // Erasing is off, so the card cannot tell what was copied. The number of files in the target
    // must match what the next count leaves out, which also rules out a temporary file there.
    const qsizetype copied = filesBelow(target()).size();
    ASSERT_LT(copied, 5);

    device.clearFaults();
    device.plug();
    wrapper.StartWorker(device.serial());
    EXPECT_EQ(count().first, 5 - copied);
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, false, true, true));
    ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
    const QMap<QString, QByteArray> arrived = filesBelow(target());
    EXPECT_EQ(arrived.size(), 5);
    for (auto file = arrived.begin(); file != arrived.end(); ++file)
        EXPECT_EQ(file.value(), picture(file.key().mid(1, 1).toInt(), 100'000))
            << file.key().toStdString();
    EXPECT_EQ(count().first, 0);
}

TEST_F(Transfer, ImportsKilledAtRandomMomentsCopyEveryFileOnceAndForgetNone)
{
    constexpr int kPictures = 40;
    for (int index = 0; index < kPictures; ++index)
        putOnCard(card(), u"DCIM/p%1.jpg"_qs.arg(index, 2, 10, QChar(u'0')),
                  picture(index, 200'000));
    // A new seed on each run tries other moments. It is printed with a failure, so that the same
    // waits can be chosen again.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Slow enough that each import lives through several copies, however busy the machine.
    device.fault({u"slow"_qs, u"5"_qs, u"--function"_qs, u"IEFetchFile"_qs});
    // Counts hidden names too, so a copy that is still under a temporary name is also seen as
    // progress.
    const auto names = [&] {
        return QDir(target()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size();
    };

    int kills = 0;
    for (bool finished = false; !finished;) {
        QProcess importer;
        importer.setProgram(QCoreApplication::applicationDirPath() + u"/glimmet_import"_qs);
        importer.setArguments({device.serial(), log(), target()});
        importer.setProcessChannelMode(QProcess::ForwardedChannels);
        importer.start();
        ASSERT_TRUE(importer.waitForStarted());
        // Past a few more copies, then at any moment of a fetch: reading, naming or logging.
        const auto running = [&] {
            // A wait of zero lets QProcess notice that the child has ended; without it the state
            // could stay at Running while this loop sleeps.
            importer.waitForFinished(0);
            return importer.state() == QProcess::Running;
        };
        // Each import may add one to four more names before it is killed, so the rounds move
        // forward and the loop comes to an end.
        const qsizetype enough = names() + 1 + qsizetype(random() % 4);
        while (running() && names() < enough)
            QThread::usleep(200);
        // Up to three milliseconds more, to hit different steps of the copying.
        QThread::usleep(random() % 3'000);
        const bool ended = !running();
        // After twelve kills the next import is left to finish, which bounds the length of the
        // test.
        finished = ended || kills == 12;
        if (finished) {
            ASSERT_TRUE(ended || importer.waitForFinished(60'000));
            EXPECT_EQ(importer.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(importer.exitCode(), 0);
        } else {
            ::kill(pid_t(importer.processId()), SIGKILL);
            importer.waitForFinished();
            ++kills;
        }
    }
    // With fewer kills the run would have shown little, so that counts as a failure as well.
    EXPECT_GT(kills, 2);

    // One more run takes in what the last one left, if it was killed, and copies the rest.
    device.clearFaults();
    wrapper.StartWorker(device.serial());
    if (count().first > 0) {
        ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, false, true, true));
        ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
    }
    EXPECT_EQ(count().first, 0);
    const QMap<QString, QByteArray> arrived = filesBelow(target());
    // Sorted by contents instead of name, so a picture fetched again under another name appears as
    // two names in one entry.
    QMap<QByteArray, QStringList> copiesOf;
    for (auto file = arrived.begin(); file != arrived.end(); ++file)
        copiesOf[file.value()].append(file.key());
    for (int index = 0; index < kPictures; ++index)
        EXPECT_EQ(copiesOf.value(picture(index, 200'000)).size(), 1) << "picture " << index;
    // Catches files that match no picture, such as a partial copy that a kill left behind.
    EXPECT_EQ(arrived.size(), kPictures)
        << QStringList(arrived.keys()).join(u", "_qs).toStdString();
    EXPECT_EQ(filesBelow(card()).size(), kPictures);
}

TEST_F(Transfer, AnImportKilledBetweenTwoFetchesLeavesWholeCopiesInTheirDayFoldersForTheNextCount)
{
    constexpr int kPictures = 4;
    // Gives the place of a copy in the scheme of shooting days: index 0 is 20090701/p0.jpg and
    // index 2 is 20090703/p2.jpg.
    const auto copyOf = [](int index) {
        return kShot.addDays(index).toLocalTime().toString(u"yyyyMMdd"_qs)
               + u"/p%1.jpg"_qs.arg(index);
    };
    for (int index = 0; index < kPictures; ++index)
        putOnCard(card(), u"DCIM/p%1.jpg"_qs.arg(index), picture(index), kShot.addDays(index));
    // The third fetch waits once its day folder is made, and the import is killed there.
    device.fault({u"hang"_qs, u"--function"_qs, u"IEFetchFile"_qs, u"--nth"_qs, u"3"_qs});
    QProcess importer;
    importer.setProgram(QCoreApplication::applicationDirPath() + u"/glimmet_import"_qs);
    importer.setArguments({device.serial(), log(), target(), u"2"_qs});
    importer.setProcessChannelMode(QProcess::ForwardedChannels);
    importer.start();
    ASSERT_TRUE(importer.waitForStarted());
    const QString thirdFolder = QFileInfo(target() + u'/' + copyOf(2)).path();
    // The folder of the third day appears after the first two copies are finished and before the
    // third fetch returns, so it marks the moment to kill.
    ASSERT_TRUE(support::waitUntil([&] { return QFileInfo(thirdFolder).isDir(); }));
    ::kill(pid_t(importer.processId()), SIGKILL);
    importer.waitForFinished();

    // The first two copies are whole, each in the folder of its day, with no temporary name left
    // beside them, and their journal waits to be taken into the log.
    QMap<QString, QByteArray> expected{{copyOf(0), picture(0)}, {copyOf(1), picture(1)}};
    EXPECT_EQ(filesBelow(target()), expected);
    EXPECT_TRUE(QDir(thirdFolder).isEmpty());
    // The import never came to write its log, so the next worker can learn of the two copies from
    // the journal alone.
    EXPECT_FALSE(QFile::exists(log()));
    EXPECT_EQ(support::readFile(log() + u".journal"_qs).count('\n'), 4);

    device.clearFaults();
    // Set up before the worker starts, so that its flushes are recorded from the first one on.
    const support::DiskFlushes flushes;
    wrapper.StartWorker(device.serial());
    // Two of the four pictures are already known from the journal and are not offered again.
    EXPECT_EQ(count().first, kPictures - 2);
    const std::optional<std::size_t> logWritten =
        flushes.firstCall(support::DiskFlushes::Kind::File, log());
    ASSERT_TRUE(logWritten) << "the journal was not taken into a log on the disk";
    for (const QString& copy : expected.keys()) {
        SCOPED_TRACE(copy.toStdString());
        // The copy must reach the disk before the log does. In the other order a power cut could
        // leave a log that names a copy whose contents are gone, and the picture would not be
        // fetched again.
        EXPECT_TRUE(flushes.putOnTheDisk(target() + u'/' + copy, 0, *logWritten))
            << "the log was put on the disk before the copy that it holds";
        // Where the system tells which pages still wait to be written.
        EXPECT_NE(support::isOnTheDisk(target() + u'/' + copy), false);
    }
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 2, false, true, true));
    ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
    for (int index = 0; index < kPictures; ++index)
        expected.insert(copyOf(index), picture(index));
    EXPECT_EQ(filesBelow(target()), expected);
    EXPECT_EQ(count().first, 0);
}

TEST_F(Transfer, AReservedPhoneIsRetriedUntilItIsFree)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    // Only the first opening fails. The worker tells that the phone is busy and tries again by
    // itself, without another StartWorker.
    device.failCall(u"DAOpenIE"_qs, std::int32_t(0x80200005u), 1);
    wrapper.StartWorker(device.serial());
    ASSERT_NE(next(TransferMessage::PhoneBusy), nullptr);
    ASSERT_NE(next(TransferMessage::PhoneReady), nullptr);
    EXPECT_EQ(count().first, 1);
}

TEST_F(Transfer, AListingThatCannotBeMadeIsToldAndTheNextCountWorks)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    wrapper.StartWorker(device.serial());
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"an unreadable memory",
         [&] { device.failCall(u"IEFindFileBegin"_qs, std::int32_t(0x80300001u)); },
         [&] { device.clearFaults(); }},
        {"a damaged transfer log", [&] { support::writeFile(log(), "<TransferLog><File name="); },
         [&] { QFile::remove(log()); }},
    };
    // Each case spoils one source of the count, the phone's listing or the log, and repairs it so
    // that the same worker can count again.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        item.spoil();
        wrapper.RequestCount(log());
        const TransferNotice* failure = next(TransferMessage::CountFailed);
        ASSERT_NE(failure, nullptr);
        EXPECT_NE(failure->w, 0);
        EXPECT_FALSE(saw(TransferMessage::Counts));
        item.mend();
        EXPECT_EQ(count(), std::pair(qint64(1), qint64(0)));
        // The good count of this round would make the check for Counts fail in the next one. The
        // position has to go back with the list, or next would start behind its end.
        notices.clear();
        seen = 0;
    }
}

TEST_F(Transfer, APhoneThatCannotBeOpenedAnswersEveryRequestAndIsOpenedAgainOnTheNextStart)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    // Without a number the failure applies to each opening. Unlike the code for a reserved phone,
    // this one is final: the worker stays up and answers both counts with it.
    device.failCall(u"DAOpenIE"_qs, std::int32_t(0x80200008u));
    wrapper.StartWorker(device.serial());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        wrapper.RequestCount(log());
        const TransferNotice* failure = next(TransferMessage::CountFailed);
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->w, 0x80200008u);
    }
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, true));
    const TransferNotice* error = next(TransferMessage::TransferError);
    ASSERT_NE(error, nullptr);
    // No count succeeded, so the transfer has no list. It is refused before the target folder is
    // made.
    EXPECT_EQ(error->w, 1);
    EXPECT_FALSE(saw(TransferMessage::Counts));
    EXPECT_FALSE(QDir(target()).exists());

    wrapper.StopWorker();
    device.clearFaults();
    wrapper.StartWorker(device.serial());
    EXPECT_EQ(count(), std::pair(qint64(1), qint64(0)));
}

TEST_F(Transfer, AStopIsTakenBeforeTheRequestsThatWaitWithIt)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    // The count would wait five seconds for the phone's listing, once the slow opening is done.
    device.fault({u"slow"_qs, u"500"_qs, u"--function"_qs, u"DAOpenIE"_qs});
    device.fault({u"slow"_qs, u"5000"_qs, u"--function"_qs, u"IEFindFileBegin"_qs});
    wrapper.StartWorker(device.serial());
    wrapper.RequestCount(log());
    QElapsedTimer stopping;
    stopping.start();
    wrapper.StopWorker();
    // Opening takes half a second and cannot be cut short. Had the count been taken first, the
    // stop would last about five and a half seconds; 2500 ms lies well between the two.
    EXPECT_LT(stopping.elapsed(), 2500) << "the worker made the count nobody waited for";
    // Notices may still wait in the event queue, so they are delivered before their absence is
    // checked.
    support::processPendingEvents();
    EXPECT_FALSE(saw(TransferMessage::Counts));
    EXPECT_FALSE(saw(TransferMessage::CountFailed));
}

TEST_F(Transfer, AWorkerAskedToStopTakesNoRequestAndTellsNothingMore)
{
    putOnCard(card(), u"DCIM/a.jpg"_qs, picture(1));
    device.fault({u"slow"_qs, u"500"_qs, u"--function"_qs, u"DAOpenIE"_qs});
    wrapper.StartWorker(device.serial());
    // Accepted while the phone is still being opened, yet it must never be answered, because the
    // stop comes before its turn.
    ASSERT_TRUE(wrapper.RequestCount(log()));
    wrapper.RequestStop();
    // After RequestStop new requests are refused at once with false, even though the worker has
    // not ended yet.
    EXPECT_FALSE(wrapper.RequestCount(log()));
    EXPECT_FALSE(wrapper.RequestTransfer(target(), 0, false, true, true));
    wrapper.StopWorker();
    support::processPendingEvents();
    EXPECT_TRUE(notices.empty());

    // The next start serves again.
    wrapper.StartWorker(device.serial());
    EXPECT_EQ(count(), std::pair(qint64(1), qint64(0)));
}

TEST_F(Transfer, ATransferWithNothingToFetchIsDone)
{
    putOnCard(card(), u"DCIM/v.3gp"_qs, picture(1));
    wrapper.StartWorker(device.serial());

    // Only a kind that the phone has none of: nothing is fetched, nothing erased.
    EXPECT_EQ(count(), std::pair(qint64(0), qint64(1)));
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, true, true, false));
    const TransferNotice* done = next(TransferMessage::TransferDone);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->w, 0);
    // The video was counted but not chosen, so it is the one file reported as left out.
    EXPECT_EQ(done->l, 1);
    EXPECT_EQ(filesBelow(card()).size(), 1);
    EXPECT_TRUE(filesBelow(target()).isEmpty());

    EXPECT_EQ(count(), std::pair(qint64(0), qint64(1)));
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, false, true, true));
    ASSERT_NE(next(TransferMessage::TransferDone), nullptr);

    // A phone with nothing new.
    EXPECT_EQ(count(), std::pair(qint64(0), qint64(0)));
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, false, true, true));
    ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
    EXPECT_EQ(filesBelow(target()).keys(), QStringList{u"v.3gp"_qs});
    EXPECT_FALSE(saw(TransferMessage::TransferError));
}

TEST_F(Transfer, ProgressOfManyFilesNeverGoesBack)
{
    // The contents repeat after a hundred files, but the names do not, so all 700 must arrive.
    for (int index = 0; index < 700; ++index)
        putOnCard(card(), u"DCIM/p%1.jpg"_qs.arg(index), picture(index % 100, 64));
    wrapper.StartWorker(device.serial());
    ASSERT_EQ(count().first, 700);
    seen = notices.size();
    ASSERT_TRUE(wrapper.RequestTransfer(target(), 0, false, true, true));
    ASSERT_NE(next(TransferMessage::TransferDone), nullptr);
    qint64 last = 0;
    qint64 total = 0;
    for (const TransferNotice& notice : notices) {
        // The total is 70000, which is 100 steps for each of the 700 files. Progress with any
        // other total is passed over, so that two scales are not compared.
        if (notice.message != TransferMessage::Progress || notice.l != 70'000)
            continue;
        EXPECT_GE(notice.w, last);
        EXPECT_LE(notice.w, notice.l);
        last = notice.w;
        total = notice.l;
    }
    EXPECT_EQ(total, 70'000);
    // The last notice seen must lie within the final ten files, so progress may not stall early.
    EXPECT_GT(last, 69'000);
    EXPECT_EQ(filesBelow(target()).size(), 700);
}

// The serial also becomes part of a path here, so StartWorker leaves the worker unstarted and
// briefcaseFolder gives an empty path for names that climb or hold a separator.
TEST_F(Transfer, AnUnsafeSerialStartsNoWorker)
{
    for (const QString& serial : {u".."_qs, u"a\\b"_qs, u"../x"_qs}) {
        wrapper.StartWorker(serial);
        EXPECT_FALSE(wrapper.IsRunning());
        EXPECT_TRUE(wrapper.briefcaseFolder(serial).isEmpty());
    }
}

} // namespace
