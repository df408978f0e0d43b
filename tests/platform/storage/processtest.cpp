// What holds between processes: one opener at a time, and a file that a killed writer leaves old
// or new, never a mix.

#include "platform/storage/compoundfile.h"
#include "platform/storage/sampleprofile.h"
#include "platform/storage/storagetesting.h"

#include "support/process.h"
#include "support/smalldisk.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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
    explicit StoragePeer(const QStringList& arguments)
    {
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start(QCoreApplication::applicationDirPath() + "/platform_storagepeer", arguments);
    }

    ~StoragePeer() override { crash(); }

    void crash()
    {
        kill();
        waitForFinished();
    }

    QByteArray nextLine()
    {
        return support::waitUntil([this] { return canReadLine() || state() == NotRunning; })
                   ? readLine().trimmed()
                   : "";
    }
};

} // namespace

TEST(CompoundFileProcesses, AFileHeldElsewhereOpensAtOnceWhenItsHolderIsKilled)
{
    const QString path = support::scratchPath("profile");
    StoragePeer holder({"hold", path});
    ASSERT_EQ(holder.nextLine(), "held");

    EXPECT_EQ(CompoundFile::open(path, kTransacted).error(), STG_E_SHAREVIOLATION);
    EXPECT_EQ(CompoundFile::create(path, kTransacted | STGM_CREATE).error(), STG_E_SHAREVIOLATION);

    holder.crash();
    auto root = CompoundFile::open(path, kTransacted);
    EXPECT_TRUE(root) << std::hex << root.error();

    StoragePeer second({"hold", path});
    EXPECT_EQ(second.nextLine(), QByteArray::number(std::uint32_t(STG_E_SHAREVIOLATION), 16));
}

TEST(CompoundFileProcesses, AWriterKilledWhileCommittingLeavesTheOldProfileOrTheNew)
{
    constexpr int kKills = 10;
    const QString path = support::scratchPath("profile");
    int lastSeen = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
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

    const QByteArray full = QByteArray::number(std::uint32_t(STG_E_MEDIUMFULL), 16);
    EXPECT_EQ(filled.output, "0\n0\n0\n" + full + "\nlarge:0 small:7\n")
        << filled.errors.toStdString();
}

TEST(CompoundFileProcesses, ASmallFileReplacedOnAFullDiskKeepsItsContent)
{
    const QString peer = QCoreApplication::applicationDirPath() + "/platform_storagepeer";
    const QString script = "printf old > \"$1/file\" && "
                           "{ dd if=/dev/zero of=\"$1/filler\" bs=4k 2>/dev/null; "
                           "\"$2\" replace \"$1/file\" new && cat \"$1/file\"; }";
    const support::Finished replaced =
        support::runOnSmallDisk(support::scratchPath("full disk"), "64k", script, {peer});
    EXPECT_EQ(replaced.output, QByteArray::number(int(QFileDevice::ResourceError)) + "\nold")
        << replaced.errors.toStdString();
}
