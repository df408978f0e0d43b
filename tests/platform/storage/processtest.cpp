// What holds between processes: one opener at a time, and a file that a killed writer leaves old
// or new, never a mix.

#include "platform/storage/compoundfile.h"
#include "platform/storage/sampleprofile.h"
#include "platform/storage/storagetesting.h"

#include "support/files.h"
#include "support/process.h"
#include "support/smalldisk.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace platform;
using namespace storagetesting;

namespace {

/// A running platform_storagepeer, which is killed with this object.
class StoragePeer : public QProcess
{
public:
    // The peer's errors go straight to the test's own error output, while its standard output
    // stays here for nextLine. The constructor does not wait for the peer to get anywhere; a test
    // learns that from the lines.
    explicit StoragePeer(const QStringList& arguments)
    {
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start(QCoreApplication::applicationDirPath() + "/platform_storagepeer", arguments);
    }

    ~StoragePeer() override { crash(); }

    void crash()
    {
        // On Unix this is SIGKILL, so the peer gets no chance to commit or tidy up. The wait
        // ensures that it is gone, and its hold on the file with it, before the next step.
        kill();
        waitForFinished();
    }

    QByteArray nextLine()
    {
        // Ends on a full line or on the peer's exit, so a peer that dies silently gives an empty
        // line instead of using up the whole wait.
        return support::waitUntil([this] { return canReadLine() || state() == NotRunning; })
                   ? readLine().trimmed()
                   : "";
    }
};

/// The names in `folder` but `profile` that begin as the profile's own.
std::string besideTheProfile(const QString& folder)
{
    QStringList beside = QDir(folder).entryList({"profile.*"}, QDir::Files | QDir::Hidden);
    beside.removeAll("profile");
    return beside.join(' ').toStdString();
}

} // namespace

TEST(CompoundFileProcesses, AFileHeldElsewhereOpensAtOnceWhenItsHolderIsKilled)
{
    const QString path = support::scratchPath("profile");
    StoragePeer holder({"hold", path});
    // The line comes only once the peer has the file open; trying earlier could find no file, or
    // one that is still free.
    ASSERT_EQ(holder.nextLine(), "held");

    EXPECT_EQ(CompoundFile::open(path, kTransacted).error(), STG_E_SHAREVIOLATION);
    EXPECT_EQ(CompoundFile::create(path, kTransacted | STGM_CREATE).error(), STG_E_SHAREVIOLATION);

    holder.crash();
    auto root = CompoundFile::open(path, kTransacted);
    EXPECT_TRUE(root) << std::hex << root.error();

    // The other way round: root still holds the file in this process, so the peer is refused and
    // prints the code in hex. Closing root earlier would let it in.
    StoragePeer second({"hold", path});
    EXPECT_EQ(second.nextLine(), QByteArray::number(std::uint32_t(STG_E_SHAREVIOLATION), 16));
}

TEST(CompoundFileProcesses, AWriterKilledWhileCommittingLeavesTheOldProfileOrTheNew)
{
    constexpr int kKills = 10;
    const QString path = support::scratchPath("profile");
    int lastSeen = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        // Each writer starts at its own thousand, 1000, 2000 and so on. It prints a generation
        // only after committing it, so once the first line is here the file must hold at least
        // kill * 1000, whatever the kill interrupts.
        StoragePeer writer({"commit", path, QString::number(kill * 1000)});
        ASSERT_FALSE(writer.nextLine().isEmpty());
        QThread::msleep(QRandomGenerator::global()->bounded(400));
        writer.crash();

        const support::Finished check = support::runPython(sampleprofile::checkScript(), {path});
        ASSERT_EQ(check.exitCode, 0) << check.errors.toStdString();
        const int generation = check.output.trimmed().toInt();
        EXPECT_GE(generation, std::max(lastSeen, kill * 1000));
        lastSeen = generation;
    }
}

TEST(CompoundFileProcesses, AFullDiskFailsTheCommitAndKeepsTheOldFile)
{
    const QString peer = QCoreApplication::applicationDirPath() + "/platform_storagepeer";
    const support::Finished filled = support::runOnSmallDisk(
        support::scratchPath("small disk"), "4m", "exec \"$2\" fill \"$1/profile\"", {peer});

    // The lines are the peer's steps: writing 7 bytes, the commit, writing 8 MiB, and the commit
    // that fails. Even the large write gives 0 on a 4m disk, as the lack of room shows only at the
    // commit. The reopened file then has both streams as first committed, large still empty.
    const QByteArray full = QByteArray::number(std::uint32_t(STG_E_MEDIUMFULL), 16);
    EXPECT_EQ(filled.output, "0\n0\n0\n" + full + "\nlarge:0 small:7\n")
        << filled.errors.toStdString();
}

TEST(CompoundFileProcesses, ASmallFileReplacedOnAFullDiskKeepsItsContent)
{
    const QString peer = QCoreApplication::applicationDirPath() + "/platform_storagepeer";
    // The old text is written first, while there is room. dd runs until the disk is full and so
    // fails, hence the ';' after it instead of "&&". The peer exits with 0 even when replacing
    // fails, so cat still shows the content.
    const QString script = "printf old > \"$1/file\" && "
                           "{ dd if=/dev/zero of=\"$1/filler\" bs=4k 2>/dev/null; "
                           "\"$2\" replace \"$1/file\" new && cat \"$1/file\"; }";
    const support::Finished replaced =
        support::runOnSmallDisk(support::scratchPath("full disk"), "64k", script, {peer});
    EXPECT_EQ(replaced.output, QByteArray::number(int(QFileDevice::ResourceError)) + "\nold")
        << replaced.errors.toStdString();
}

TEST(CompoundFileProcesses, TheNextWritingOpenTakesAwayWhatAWriterKilledAsItRenamedLeft)
{
    // Writers of a profile, each killed at a change of its own: one of them just before the
    // rename that gives a commit's new content the profile's name.
    bool leftAny = false;
    for (int nth = 1; nth <= 6; ++nth) {
        SCOPED_TRACE(nth);
        const QString folder = support::scratchPath(QString::number(nth));
        ASSERT_TRUE(QDir().mkpath(folder));
        // A file of the user's that is named as the profile's new content is while it is written.
        const QString users = folder + "/profile.Ab12Cd";
        support::writeFile(users, "the user's");
        // The root returned here is closed at the end of the statement; kept open, it would shut
        // the peer out.
        ASSERT_TRUE(CompoundFile::create(folder + "/profile", kTransacted));
        ASSERT_TRUE(support::runKilledAtChange(QCoreApplication::applicationDirPath()
                                                   + "/platform_storagepeer",
                                               {"commit", folder + "/profile"}, folder, nth));
        const std::string left = besideTheProfile(folder);
        // Only some of the kills need leave a file behind; the check after the loop asks for at
        // least one, without which the cleaning would go untested.
        leftAny = leftAny || left != "profile.Ab12Cd";

        // The reader has to come before the writer, whose open removes the leftovers that this
        // comparison needs.
        EXPECT_TRUE(CompoundFile::open(folder + "/profile", STGM_READ | STGM_SHARE_EXCLUSIVE));
        EXPECT_EQ(besideTheProfile(folder), left) << "a reader takes nothing away";
        auto root = CompoundFile::open(folder + "/profile", kTransacted);
        ASSERT_TRUE(root) << std::hex << root.error();
        EXPECT_EQ(besideTheProfile(folder), "profile.Ab12Cd");
        EXPECT_EQ(support::readFile(users), "the user's");
    }
    EXPECT_TRUE(leftAny) << "no kill fell between a commit's writing and its rename";
}
