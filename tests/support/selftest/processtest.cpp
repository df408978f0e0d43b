#include "support/process.h"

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

} // namespace
