/*
 * Walks the wizard of the shipped setup program three times by key presses alone: it installs,
 * then repairs, then removes. Each walk relies on what the one before left on the machine, so
 * their order is fixed. Each sits in its own block, which ends its SetupWalk before the next one
 * starts the program again.
 */
#include "platform/folders.h"

#include "support/files.h"
#include "support/setupwalk.h"
#include "support/surroundings.h"
#include "support/xwindows.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString installed()
{
    return platform::knownFolder(platform::Folder::ProgramFiles) + QStringLiteral("/Kavrel");
}

} // namespace

TEST(InstallerWizard, TheKeyboardAloneInstallsRepairsAndRemovesTheSuite)
{
    {
        support::SetupWalk walk(QStringLiteral(SUITE_SETUP_PROGRAM));
        const QString language = walk.next("installer-language-dialog");
        walk.press(language, {"Return"});
        const QString welcome = walk.next("installer-welcome");
        walk.press(welcome, {"Return"});
        const QString licence = walk.next("installer-licence");
        // Next waits for the agreement: Alt+Right on the declined licence stays.
        walk.press(licence, {"alt+Right"});
        // Up moves the choice from declined to agreed, so the same Alt+Right that did nothing
        // before now leads on to the destination page.
        walk.press(licence, {"Up"});
        support::saveScreen("installer-licence-accepted");
        walk.press(licence, {"alt+Right"});
        const QString start = walk.next("installer-destination");
        walk.press(start, {"Return"});
        const QString selection = walk.next("installer-selection");
        walk.press(selection, {"Return"});
        walk.next("installer-progress");
        const QString complete = walk.nextOnceDone("installer-complete");
        walk.press(complete, {"Return"});
        // An assertion rather than an expectation: without a finished installation the next start
        // would not offer maintenance.
        ASSERT_EQ(walk.finish(), 0);
    }
    EXPECT_TRUE(QFileInfo(installed() + "/Harvane").isExecutable());
    // Damages the installation on purpose, so that the check after the second walk can only pass
    // if the repair put the file back.
    QFile::remove(installed() + "/Flickwell");

    {
        support::SetupWalk walk(QStringLiteral(SUITE_SETUP_PROGRAM));
        const QString maintenance = walk.next("installer-maintenance");
        walk.press(maintenance, {"Return"});
        walk.next("installer-repair-progress");
        const QString complete = walk.nextOnceDone("installer-repair-complete");
        walk.press(complete, {"Return"});
        ASSERT_EQ(walk.finish(), 0);
    }
    EXPECT_TRUE(QFileInfo(installed() + "/Flickwell").isExecutable());

    {
        support::SetupWalk walk(QStringLiteral(SUITE_SETUP_PROGRAM));
        const QString maintenance = walk.next("installer-maintenance-remove");
        // Return alone chose the repair in the walk above; Tab first moves to the removal.
        walk.press(maintenance, {"Tab", "Return"});
        walk.next("installer-remove-progress");
        const QString complete = walk.nextOnceDone("installer-remove-complete");
        walk.press(complete, {"Return"});
        ASSERT_EQ(walk.finish(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(installed() + "/Harvane"));
}
