/*
 * Runs real programs to check how their end is reported and which start state they learn. Most
 * leave a scratch file behind, and the tests judge by what it holds.
 */
#include "platform/program.h"

#include "support/files.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

TEST(Program, RunsWithoutAShellAndGivesTheExitCode)
{
    const QString marker = support::scratchPath("ran");
    // "a;b" becomes $0 of the script and the marker $1. A further shell in between would have
    // split the command at the semicolon.
    const ProgramRun run =
        runProgram({"sh", "-c", "echo \"$0\" > \"$1\"; exit 7", "a;b", marker}, -1ms);

    EXPECT_EQ(run.outcome, ProgramRun::Ended);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(support::readFile(marker), "a;b\n");
    EXPECT_EQ(runProgram({"/nonexistent/program"}, -1ms).outcome, ProgramRun::NotStarted);
    EXPECT_EQ(runProgram({}, -1ms).outcome, ProgramRun::NotStarted);
}

TEST(Program, LeavesAProgramThatOutlastsTheWaitRunning)
{
    const QString marker = support::scratchPath("late");
    // The script takes 500 ms and the wait ends after 50 ms, so the marker can appear only if the
    // program was left running.
    const ProgramRun run = runProgram({"sh", "-c", "sleep 0.5; touch \"$0\"", marker}, 50ms);

    EXPECT_EQ(run.outcome, ProgramRun::StillRunning);
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(support::waitUntil([&] { return QFileInfo::exists(marker); }));
}

TEST(Program, AStartedProgramLearnsItsStartStateAndHandsItOnToNone)
{
    const QString peer = QCoreApplication::applicationDirPath() + "/platform_testpeer";
    for (const auto& [state, expected] : {std::pair{StartState::Minimised, "minimised\nkept\n"},
                                          std::pair{StartState::Normal, "normal\nkept\n"}}) {
        // A file for each state, so the second round cannot read the two lines of the first.
        const QString marker = support::scratchPath(expected[0] == 'm' ? "minimised" : "normal");
        ASSERT_TRUE(startProgram({peer, "start-state", marker}, state));
        // The file can be seen half written, so both lines are awaited before they are compared.
        EXPECT_TRUE(support::waitUntil([&] { return support::readFile(marker).count('\n') == 2; }));
        EXPECT_EQ(support::readFile(marker), expected);
    }
    EXPECT_FALSE(startProgram({"/nonexistent/program"}));
    EXPECT_FALSE(startProgram({}));
}
