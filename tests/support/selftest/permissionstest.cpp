// A test of what its owner may not read, run as any account.

#include "support/permissions.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// Makes the test of failures fail on purpose.
constexpr char kPlantFailure[] = "KAVREL_TEST_PLANT_FAILURE";

TEST(WherePermissionsHoldBack, NeitherTheTestNorAProgramThatItStartsPassesOverThem)
{
    // The checks below run only where the call returned false; where it returned true, this pass
    // through the body has nothing left to do.
    if (support::ranWherePermissionsHoldBack())
        return;
    EXPECT_TRUE(support::permissionsHoldBack());
    const QString folder = support::scratchPath(u"held"_qs);
    const QString file = support::writeFile(folder + u"/inside.txt"_qs, "kept");
    // The file has to be written first. Without search permission on the folder, the file inside
    // cannot be opened although its own permissions are unchanged.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions{}));

    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile(file).open(QIODevice::ReadOnly));
    EXPECT_NE(support::run(u"ls"_qs, {folder}).exitCode, 0);
    EXPECT_NE(support::run(u"cat"_qs, {file}).exitCode, 0);

    // Giving the rights back and reading the same file shows that the refusals above came from the
    // permissions and not from a missing file.
    ASSERT_TRUE(
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(support::readFile(file), "kept");
    EXPECT_EQ(support::run(u"cat"_qs, {file}).output, "kept");
}

/// The planted failure comes while a folder is held: the test's root is removed all the same.
TEST(WherePermissionsHoldBack, AFailureThereFailsTheTestAndLeavesNoRootBehind)
{
    // The variable tells the child from the parent, which run the same test body. Without this
    // branch each child would start another.
    if (qEnvironmentVariableIsSet(kPlantFailure)) {
        if (!support::ranWherePermissionsHoldBack()) {
            const QString folder = support::scratchPath(u"held"_qs);
            support::writeFile(folder + u"/inside.txt"_qs, "kept");
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions{}));
            ADD_FAILURE() << "the planted failure";
        }
        return;
    }
    const QString roots = support::scratchPath(u"roots"_qs);
    ASSERT_TRUE(QDir().mkpath(roots));
    // Set in this process because the child inherits its environment, and unset again right after
    // the run so that later tests do not take the child's branch.
    qputenv(kPlantFailure, "1");
    qputenv("KAVREL_TEST_ROOTS", QFile::encodeName(roots));
    const support::Finished run = support::run(
        QCoreApplication::applicationFilePath(),
        {u"--gtest_filter=WherePermissionsHoldBack.AFailureThereFailsTheTestAndLeavesNoRootBehind"_qs});
    qunsetenv("KAVREL_TEST_ROOTS");
    qunsetenv(kPlantFailure);
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    // The message shows that the child failed for the planted reason and not for some other one.
    EXPECT_TRUE(run.output.contains("the planted failure")) << run.output.toStdString();
    EXPECT_TRUE(QDir(roots).isEmpty()) << QDir(roots).entryList().join(u' ').toStdString();
}

} // namespace
