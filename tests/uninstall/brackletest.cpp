/*
 * Runs the Brackle program over uninstall entries written to the registry and checks which of
 * their uninstallers it starts, with which arguments and answers. The entries' commands are
 * recording uninstallers, each with a label, and after the run the arguments and the response file
 * it got are read back by that label. An uninstaller that was not started reads back as an empty
 * list. Entries, locks and shortened waits have to be in place before the program starts. The
 * version and name rules are also tested directly, without a run.
 */
#include "fixtures.h"

#include "uninstall/brackle/brackle.h"
#include "uninstall/brackle/oldproducts.h"

#include "platform/folders.h"
#include "platform/namedlock.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstalltest;

namespace {

// The key name matters as much as the values, since the product code is taken from it. It is
// joined to kUninstallKey as it stands, with no separator added.
void addEntry(const QString& keyName, const QString& displayName, const QString& version,
              const QString& uninstallString)
{
    const platform::Registry machine = platform::Registry::machine();
    machine.setString(kUninstallKey + keyName, "DisplayName", displayName);
    machine.setString(kUninstallKey + keyName, "DisplayVersion", version);
    machine.setString(kUninstallKey + keyName, "UninstallString", uninstallString);
}

} // namespace

TEST(BrackleRules, VersionsBelowTheSuiteAndProductCodes)
{
    // The major number is compared as a number, so 10.0 is not below although its text sorts
    // before 6. The minor part goes digit by digit: 6.5 is below 6.70, but 6.8 is not, since 8
    // comes after 7. A missing minor part, as in "6", counts as below.
    const struct
    {
        const char* version;
        bool below;
    } cases[] = {
        {"6.5", true},   {"6.69.9", true}, {"5.90", true},  {"6", true},
        {"6.70", false}, {"6.8", false},   {"10.0", false}, {"7.0.0", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(isBelowSuiteVersion(test.version), test.below) << test.version;

    EXPECT_TRUE(isOldProduct("Kavrel Harvane 6", "6.5"));
    EXPECT_TRUE(isOldProduct("The Kavrel Phone Manager", "6.5"));
    // An old version alone is not enough; the name has to be one of the old products too.
    EXPECT_FALSE(isOldProduct("Kavrel Suite", "6.5"));
    // The prefix is cut off and the braces stay. A key name without a code gives an empty string.
    EXPECT_EQ(productCodeOf("InstallShield_{14400818-FDDF-45D1-9C69-B4EEAA785F95}"),
              "{14400818-FDDF-45D1-9C69-B4EEAA785F95}");
    EXPECT_EQ(productCodeOf("NoCode"), "");
    // A product code that belongs to no known group has no dialogs to answer.
    EXPECT_FALSE(responseDialogsFor("{00000000-0000-0000-0000-000000000000}"));
}

TEST(Brackle, RunsEachOldUninstallerWithItsAnswersAndLeavesNoResponseFile)
{
    shortenWaits();
    // The codes stand for groups with different dialogs. Groups C and D expect the same answers,
    // which differ only in the code written into them.
    const QString groupA = "{14400818-FDDF-45D1-9C69-B4EEAA785F95}";
    const QString groupB = "{8862949D-A611-4D1A-9475-01DF8A47480A}";
    const QString groupC = "{E9886CC0-4E5D-43B7-B47A-92E33001803F}";
    const QString groupD = "{0D09E359-0C98-4D93-B6F9-1FF68ED4B27C}";
    // Asked of the program's own class, so the entry below uses the very code that is handled by a
    // switch instead of a response file.
    const QString special = Brackle::silentSwitchProduct();
    addEntry("InstallShield_" + groupA, "Kavrel Harvane", "6.5", recordingUninstaller("a"));
    addEntry(groupB, "Kavrel PC Suite", "6.5", recordingUninstaller("b"));
    addEntry(groupC, "Kavrel Phone Manager", "6.5", recordingUninstaller("c"));
    addEntry(groupD, "Kavrel Cable Connect", "6.5", recordingUninstaller("d"));
    addEntry(special, "Kavrel Harvane", "6.5", recordingUninstaller("special"));
    // No product code in the key name, so no answers can be chosen and only the silent switch is
    // passed.
    addEntry("Harvane Classic", "Kavrel Harvane", "6.5", recordingUninstaller("no group"));
    addEntry("{22222222-0000-0000-0000-000000000000}", "Kavrel Harvane", "6.5",
             recordingUninstaller("MsiExec.exe") + " /X{22222222-0000-0000-0000-000000000000}");
    // Has an old name and a product code, but 6.8 is not below the suite's version, so it has to
    // stay. The same holds for 10.0.
    addEntry("InstallShield_{726ED350-EBE3-41A6-A2D2-4D5D7316D614}", "Kavrel Harvane", "6.8",
             recordingUninstaller("six eight"));
    addEntry("InstallShield_{3901EE03-636E-43EC-8640-C347B847465F}", "Kavrel Harvane", "10.0",
             recordingUninstaller("ten"));
    addEntry("Other", "Someone Else", "1.0", recordingUninstaller("other"));

    // The name that the response file once had, with a link planted under it.
    const QString victim = plantLinkToVictim("harvane.iss");

    const Traced brackle = runUninstaller("Brackle");

    EXPECT_EQ(brackle.exitCode, 0);
    EXPECT_TRUE(answeredByResponseFile(recordedArguments("a"), "harvane"));
    // Compared byte for byte. Two dialogs are listed, so Count is 2, and each has a section of its
    // own with its result.
    EXPECT_EQ(recordedResponse("a"),
              ("[" + groupA + "-DlgOrder]\nDlg0=" + groupA + "-SprintfBox-0\nCount=2\nDlg1="
               + groupA + "-SdFinishReboot-0\n[" + groupA + "-SprintfBox-0]\nResult=1\n[" + groupA
               + "-SdFinishReboot-0]\nResult=1\nBootOption=0\n")
                  .toUtf8());
    EXPECT_TRUE(answeredByResponseFile(recordedArguments("b"), "harvane"));
    // This group has a welcome dialog ahead of the other two, so Count is 3 and the later dialogs
    // move up to Dlg1 and Dlg2.
    EXPECT_EQ(recordedResponse("b"),
              ("[" + groupB + "-DlgOrder]\nDlg0=" + groupB + "-SdWelcomeMaint-0\nCount=3\nDlg1="
               + groupB + "-SprintfBox-0\nDlg2=" + groupB + "-SdFinishReboot-0\n[" + groupB
               + "-SdWelcomeMaint-0]\nResult=303\n[" + groupB + "-SprintfBox-0]\nResult=1\n["
               + groupB + "-SdFinishReboot-0]\nResult=1\nBootOption=0\n")
                  .toUtf8());
    for (const auto& [name, code] : {std::pair{"c", groupC}, std::pair{"d", groupD}}) {
        EXPECT_TRUE(answeredByResponseFile(recordedArguments(name), "harvane"));
        EXPECT_EQ(recordedResponse(name),
                  ("[" + code + "-DlgOrder]\nDlg0=" + code + "-SprintfBox-0\nCount=2\nDlg1=" + code
                   + "-AfterUninstallDialog-0\n[" + code + "-SprintfBox-0]\nResult=1\n[" + code
                   + "-AfterUninstallDialog-0]\nResult=2\n")
                      .toUtf8());
    }
    EXPECT_EQ(recordedArguments("special"), (QStringList{"/s", "/Z", "SILENT"}));
    EXPECT_EQ(recordedArguments("no group"), QStringList{"/s"});
    // Left alone for different reasons: a command that runs MsiExec.exe, two versions that are not
    // below the suite's, and a foreign product name.
    for (const char* untouched : {"MsiExec.exe", "six eight", "ten", "other"})
        EXPECT_EQ(recordedArguments(untouched), QStringList()) << untouched;
    EXPECT_EQ(support::readFile(victim), kVictimBytes);
    // Left behind once uninstallers have run; the next test expects no such key when none was
    // started.
    EXPECT_TRUE(platform::Registry::machine().hasKey(kRunOnceKey + "\\Reboot"));
}

TEST(Brackle, StartsNothingWhileTheInstallerRuns)
{
    shortenWaits(2);
    addEntry("Harvane Classic", "Kavrel Harvane", "6.5", recordingUninstaller("no group"));
    // This is the mutex that Windows Installer holds during an installation. The test takes it
    // before the run and keeps it to the end of the scope, so the program's wait for it cannot
    // succeed.
    platform::NamedLock installing(QStringLiteral("Global\\_MSIExecute"));
    installing.lock();

    // Giving up is not reported as an error: the exit code is still 0.
    EXPECT_EQ(runUninstaller("Brackle").exitCode, 0);
    EXPECT_EQ(recordedArguments("no group"), QStringList());
    EXPECT_FALSE(platform::Registry::machine().hasKey(kRunOnceKey + "\\Reboot"));
}

TEST(Brackle, RunFromAFolderWithoutTheSuiteDefaultsLeavesTheMachineDefaults)
{
    const platform::Registry machine = platform::Registry::machine();
    const auto helpPath = machine.string("Software\\Kavrel", "CommonHelpPath");
    // Without this check a value missing both before and after the run would compare equal and
    // prove nothing.
    ASSERT_TRUE(helpPath);
    // The installer starts it from its cache, where the suite's list of defaults is not.
    const QString cached = support::scratchPath("cache/Brackle");
    // QFile::copy does not overwrite, so this also fails if a file of that name is already there.
    ASSERT_TRUE(QFile::copy(platform::findProgram("Brackle"), cached));

    EXPECT_EQ(runUninstaller(cached).exitCode, 0);
    EXPECT_EQ(machine.string("Software\\Kavrel", "CommonHelpPath"), helpPath);
}
