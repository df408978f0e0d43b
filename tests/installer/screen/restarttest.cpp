/*
 * Starts a setup program with a package that schedules a restart, answers the question on the
 * screen by keyboard, and checks that the package stayed installed and the restart was recorded.
 */
#include "setupprogram.h"

#include "platform/msi/products.h"

#include "support/files.h"
#include "support/surroundings.h"
#include "support/xwindows.h"

#include <QProcess>

#include <gtest/gtest.h>

using installertest::SetupProgram;

TEST(InstallerScreen, APackageThatSchedulesARestartRestartsTheComputerAfterYes)
{
    msitest::Product restarting =
        installertest::product("{11111111-2222-3333-4444-000000000041}",
                               "{AAAAAAAA-BBBB-CCCC-DDDD-000000000041}", "Restarting");
    restarting.sequence = R"(<ScheduleReboot After="InstallFinalize"/>)";
    const SetupProgram setup({{"Restarting", restarting}});

    // SetupProgram::run() returns a finished run, but the question must be answered while the
    // program is still waiting, so the process is started directly.
    QProcess run;
    run.start(setup.path(), {"/SILENT=E", "/TARGET=" + support::root() + "/My Apps"});
    ASSERT_TRUE(run.waitForStarted());
    const QString question = support::waitForWindow("Restarting");
    ASSERT_FALSE(question.isEmpty()) << run.readAllStandardError().toStdString();
    support::saveScreen("installer-restart-question");
    // The key press has to come before the wait below, because the program does not end until the
    // question is answered.
    ASSERT_TRUE(support::pressKeys(question, {"Return"}));
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(platform::msi::queryProductState(restarting.productCode),
              platform::msi::InstallState::Local);
    EXPECT_TRUE(support::readFile(support::root() + "/actions.jsonl").contains("restartComputer"));
}
