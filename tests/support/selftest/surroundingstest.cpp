/*
 * Checks that a test's root folder is removed when its process is killed, terminated, aborts or
 * merely fails a check. Each case starts this same binary again, filtered to itself, with
 * variables that send the child into endAsAsked and tell it where to write its root's path. The
 * parent then reads that path and waits for the folder of roots to become empty.
 */
#include "support/surroundings.h"
#include "support/files.h"
#include "support/process.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

/// In the environment of the run that ends on purpose: how it ends.
constexpr char kEnding[] = "KAVREL_TEST_ENDING";
/// In the same environment: the file where that run writes the path of its root.
constexpr char kToldRoot[] = "KAVREL_TEST_TOLD_ROOT";

struct Ending
{
    const char* name;
    void (*end)();
};

const Ending kEndings[] = {
    {"KilledOnItsTimeOut", [] { std::raise(SIGKILL); }},
    {"StoppedWithItsRun", [] { std::raise(SIGTERM); }},
    {"Crashed", [] { std::abort(); }},
    {"Failed", [] { ADD_FAILURE() << "the planted failure"; }},
};

class TestRoots : public testing::TestWithParam<Ending>
{
protected:
    /// The run that ends as the case asks, once its root holds a file.
    static void endAsAsked()
    {
        support::writeFile(support::scratchPath(u"inside.txt"_qs), "kept");
        // The path is written before the ending, since a process hit by SIGKILL gets no chance to
        // do anything afterwards.
        support::writeFile(qEnvironmentVariable(kToldRoot), QFile::encodeName(support::root()));
        GetParam().end();
    }
};

TEST_P(TestRoots, AreRemovedHoweverTheTestEnds)
{
    if (qEnvironmentVariableIsSet(kEnding)) {
        endAsAsked();
        return;
    }
    const QString roots = support::scratchPath(u"roots"_qs);
    const QString told = support::scratchPath(u"told.txt"_qs);
    ASSERT_TRUE(QDir().mkpath(roots));
    qputenv(kEnding, GetParam().name);
    qputenv(kToldRoot, QFile::encodeName(told));
    qputenv("KAVREL_TEST_ROOTS", QFile::encodeName(roots));
    // The leading `*` stands for the instantiation's prefix, so that the filter matches, for
    // example, Endings/TestRoots.AreRemovedHoweverTheTestEnds/Crashed.
    const support::Finished run =
        support::run(QCoreApplication::applicationFilePath(),
                     {u"--gtest_filter=*/TestRoots.AreRemovedHoweverTheTestEnds/"_qs
                      + QString::fromLatin1(GetParam().name)});
    qunsetenv("KAVREL_TEST_ROOTS");
    qunsetenv(kToldRoot);
    qunsetenv(kEnding);

    EXPECT_NE(run.exitCode, 0);
    const QString childRoot = QString::fromUtf8(support::readFile(told));
    // Shows that the child did make its root in this folder; otherwise an empty folder would prove
    // nothing.
    ASSERT_TRUE(childRoot.startsWith(roots + u'/')) << childRoot.toStdString();
    // A killed process cannot clean up after itself, so the removal may come after run() has
    // returned.
    EXPECT_TRUE(support::waitUntil([&] { return QDir(roots).isEmpty(); }))
        << QDir(roots).entryList().join(u' ').toStdString();
}

// The filter above relies on these names; by default googletest would number the cases.
INSTANTIATE_TEST_SUITE_P(Endings, TestRoots, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
