/*
 * Tests the thread that watches for a program's processes to end, using real child processes, and
 * the helper that writes bytes as hexadecimal. The fixture shortens the thread's static times and
 * starts copies of the system's sleep command under a name of their own, so that the watch finds
 * only the test's processes. The tests then follow the thread's signals, its direct query
 * isProcessRunning() and the time its destruction takes.
 */
#include "harvane/base/util.h"
#include "harvane/processes/waitforprocessthread.h"
#include "platform/folders.h"
#include "support/threadspy.h"
#include "support/wait.h"

#include <QFile>
#include <QStandardPaths>

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;
using support::waitUntil;

namespace {

class WaitForProcess : public testing::Test
{
protected:
    // The times are static and so shared by all watches in the test program. The destructor sets 5
    // s and 1 s again, which also undoes the hour that one test sets.
    WaitForProcess() { WaitForProcessThread::setTimes(100ms, 50ms); }
    ~WaitForProcess() override { WaitForProcessThread::setTimes(5s, 1s); }

    /// A program of a name of its own, which no other process has, that runs for `seconds`.
    QProcess& run(double seconds)
    {
        const QString program = platform::knownFolder(platform::Folder::Temporary) + u"/watched"_qs;
        // QFile::copy() does not overwrite, so the second call of run() in a test uses the copy
        // that is already there.
        if (!QFile::exists(program)) {
            EXPECT_TRUE(QFile::copy(QStandardPaths::findExecutable(u"sleep"_qs), program));
        }
        auto& started = *m_started.emplace_back(std::make_unique<QProcess>());
        started.start(program, {QString::number(seconds)});
        EXPECT_TRUE(started.waitForStarted());
        return started;
    }

    // The processes are held by pointer so that the references run() returns stay valid when the
    // vector grows. Destroying a QProcess kills its process, so a test need not wait for long
    // sleeps.
    std::vector<std::unique_ptr<QProcess>> m_started;
};

} // namespace

TEST_F(WaitForProcess, TheWatchEndsOnlyWhenEveryProcessOfTheProgramHasEnded)
{
    QProcess& shorter = run(0.5);
    QProcess& longer = run(1.5);
    // The name is matched without its outer blanks, its case and its ".exe": " WATCHED.exe " finds
    // the program file "watched".
    WaitForProcessThread watch(nullptr, u" WATCHED.exe "_qs);
    EXPECT_TRUE(watch.isProcessRunning());
    // Both spies must be connected before start(), or an early signal could be missed.
    support::ThreadSpy ended(&watch, &WaitForProcessThread::Sig_processEnded);
    support::ThreadSpy done(&watch, &WaitForProcessThread::Sig_installDone);
    watch.start();

    ASSERT_TRUE(shorter.waitForFinished(5000));
    // Signals from the watch that are still queued are delivered first; otherwise an end reported
    // too early could go unnoticed by the next check.
    support::processPendingEvents();
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_TRUE(longer.waitForFinished(5000));
    ASSERT_TRUE(waitUntil([&] { return done.size() == 1; }));
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(WaitForProcess, AnInstallerThatIsAScriptIsWatchedByItsOwnName)
{
    const QString folder = platform::knownFolder(platform::Folder::Temporary);
    const QString script = folder + u"/setup.sh"_qs;
    const QString finish = folder + u"/finish"_qs;
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // It runs until the test lets it end, however slowly the machine starts it.
    file.write("#!/bin/sh\nwhile [ ! -e '" + finish.toUtf8() + "' ]; do sleep 0.05; done\n");
    // The script has to be closed before it is started: its contents must be written out, and
    // Linux refuses to execute a file that is open for writing.
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    QProcess& installer = *m_started.emplace_back(std::make_unique<QProcess>());
    installer.start(script, {});
    ASSERT_TRUE(installer.waitForStarted());
    // Its program file is the shell's; its own name is the script's.
    WaitForProcessThread watch(nullptr, u"setup.sh"_qs);
    EXPECT_TRUE(waitUntil([&] { return watch.isProcessRunning(); }));
    // Opening for writing creates the file, which ends the script's loop.
    QFile(finish).open(QIODevice::WriteOnly);
    ASSERT_TRUE(installer.waitForFinished(5000));
    EXPECT_FALSE(watch.isProcessRunning());
}

TEST_F(WaitForProcess, AWatchThatIsDestroyedStopsAtOnce)
{
    WaitForProcessThread::setTimes(1h, 1h);
    // The process outlives the 5 s limit below, so a quick end of the watch can only come from its
    // destruction, which has to break off a wait of up to an hour.
    run(10);
    QElapsedTimer clock;
    clock.start();
    {
        WaitForProcessThread watch(nullptr, u"watched.exe"_qs);
        watch.start();
        ASSERT_TRUE(waitUntil([&] { return watch.isRunning(); }));
    }
    EXPECT_LT(clock.elapsed(), 5000);
}

// Each byte gives two digits, so 0x0f keeps its leading zero. A null pointer gives an empty string
// even with a count of 3.
TEST(ProcessHelpers, BytesBecomeLowerCaseHexadecimal)
{
    const unsigned char bytes[] = {0x00, 0x0f, 0xa0};
    EXPECT_EQ(QellUtil::toHex(bytes, 3), u"000fa0"_qs);
    EXPECT_TRUE(QellUtil::toHex(bytes, 0).isEmpty());
    EXPECT_TRUE(QellUtil::toHex(nullptr, 3).isEmpty());
}
