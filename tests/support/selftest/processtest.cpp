#include "support/process.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Ending
{
    const char* script;
    int exitCode;
    const char* description;
};

TEST(ProgramRun, SaysWhetherTheProgramExitedOrWasKilledAndByWhichSignal)
{
    const Ending endings[] = {
        {"exit 0", 0, "exit code 0"},
        {"exit 3", 3, "exit code 3"},
        {"kill -KILL $$", -1, "killed by signal 9 (Killed)"},
        {"kill -SEGV $$", -1, "killed by signal 11 (Segmentation fault)"},
    };
    for (const Ending& ending : endings) {
        const support::Finished finished = support::run(
            QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(ending.script)});
        EXPECT_EQ(finished.exitCode, ending.exitCode) << ending.script;
        EXPECT_EQ(support::describeEnding(finished), ending.description) << ending.script;
    }
}

TEST(ProgramRun, AProgramThatCannotStartSaysSo)
{
    const support::Finished finished = support::run(QStringLiteral("/nonexistent/program"), {});
    EXPECT_EQ(finished.exitCode, -1);
    EXPECT_TRUE(finished.ending.startsWith(QStringLiteral("did not start")))
        << finished.ending.toStdString();
}

/// The library that faketime preloads into the programs that it runs.
QString fakedClockLibrary()
{
    const support::Finished listed = support::run(
        QStringLiteral("faketime"), {QStringLiteral("2031-05-06"), QStringLiteral("env")});
    for (const QByteArray& line : listed.output.split('\n')) {
        if (line.startsWith("LD_PRELOAD="))
            return QString::fromLocal8Bit(line.mid(int(qstrlen("LD_PRELOAD="))));
    }
    return {};
}

/// What a shell script writes when it runs with the kill point preloaded into `environment`.
QByteArray writtenWithTheKillPoint(QProcessEnvironment environment, const char* script)
{
    support::preloadKillPoint(environment);
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    shell.waitForFinished();
    return shell.readAllStandardOutput() + shell.readAllStandardError();
}

TEST(KillPoint, TheProgramsThatAKilledProgramStartsKeepAFakedClockButNotTheKillPoint)
{
    const QString fakedClock = fakedClockLibrary();
    ASSERT_FALSE(fakedClock.isEmpty()) << "faketime names no library";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), fakedClock);
    environment.insert(QStringLiteral("FAKETIME"), QStringLiteral("@2031-05-06 07:08:09"));

    EXPECT_EQ(writtenWithTheKillPoint(environment, "date -u +%Y; echo \"$LD_PRELOAD\""),
              "2031\n" + fakedClock.toLocal8Bit() + '\n');
}

TEST(KillPoint, WithNoOtherPreloadedLibraryTheProgramsThatAKilledProgramStartsPreloadNone)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));

    EXPECT_EQ(writtenWithTheKillPoint(environment, "echo \"${LD_PRELOAD-none}\""), "none\n");
}

} // namespace
