/*
 * Checks how Ridgeout removes the cable driver's previous product: which answers or switches it
 * hands to the old uninstaller, how it judges the outcome and when it marks a restart.
 * installDriverProduct() sets up a real installed product plus a registry entry that points to a
 * recording script; the test then calls removePreviousProduct() in process or runs the whole
 * program. The script records what it was given and, through removal(), may take the product away.
 * Success is read from both sides, the recorded files and the state of the product.
 */
#include "fixtures.h"

#include "uninstall/ridgeout/ridgeout.h"

#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/namedlock.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include "support/files.h"
#include "support/wixlpackage.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstalltest;
namespace msi = platform::msi;

namespace {

const QString kUpgradeCode = QStringLiteral("{00F668A7-7A0B-4ED4-89FE-C05646B5D96A}");
const QString kAnsweredProduct = QStringLiteral("{3AE7A860-41B5-46CC-ABA8-C29EC4C80B79}");
const QString kOtherProduct = QStringLiteral("{44444444-0000-0000-0000-000000000000}");

/// The cable-driver product at `version`, with an InstallShield entry whose uninstaller records
/// what it was given and then runs `then`.
void installDriverProduct(const QString& productCode, const QString& version, const QString& then)
{
    msitest::Product product;
    product.productCode = productCode;
    product.upgradeCode = kUpgradeCode;
    product.version = version;
    product.name = "Cable Driver";
    product.folder = "Cable Driver";
    product.majorUpgrade = false;
    // ASSERT leaves only this helper, not the test that called it. The second argument joins code
    // and version, so that versions of one product differ in it.
    ASSERT_EQ(msi::installProduct(msitest::makePackage(product, productCode + version), ""),
              msi::kSuccess);
    // Written under the product code, which is how the removal finds the command. The script is
    // named "driver" for every product, so a later call replaces the earlier script.
    platform::Registry::machine().setString(kUninstallKey + "InstallShield_" + productCode,
                                            "UninstallString",
                                            recordingUninstaller("driver", then));
}

/// What the recording uninstaller runs to take the product away, as the real one would.
QString removal(const QString& productCode)
{
    // The quotes keep the program's path in one piece for the shell that runs this line; "/x"
    // removes the product and "/qn" shows no windows.
    return '"' + platform::findProgram("msiexec") + "\" /x" + productCode + " /qn";
}

void placeDriverFile()
{
    support::writeFile(Ridgeout::driverFilePath(), "driver");
}

// Builds the expected response file for byte by byte comparison. With AskYesNo-0 and
// AfterUninstallDialog-0 the first section reads Dlg0, Count=2, Dlg1, and then each dialog has a
// section of its own with its answer. There must be at least as many answers as dialogs.
QByteArray dialogSet(const QString& code, const QStringList& dialogs, const QStringList& answers)
{
    QStringList lines{"[" + code + "-DlgOrder]"};
    for (qsizetype index = 0; index < dialogs.size(); ++index) {
        lines.append(QStringLiteral("Dlg%1=%2-%3").arg(index).arg(code, dialogs[index]));
        // The count stands after the first dialog, not at the head or the end of the section; the
        // order matters because the bytes are compared.
        if (index == 0)
            lines.append(QStringLiteral("Count=%1").arg(dialogs.size()));
    }
    for (qsizetype index = 0; index < dialogs.size(); ++index)
        lines << "[" + code + "-" + dialogs[index] + "]" << answers[index];
    return (lines.join('\n') + '\n').toUtf8();
}

} // namespace

TEST(Ridgeout, WritesTheDialogSetForTheVersionAndTheDriverFile)
{
    // The five dialogs are wanted only for 1.00.135 with the driver file present. The neighbours
    // 1.00.134 and 1.00.136, and 1.00.135 without the file, show that each has a short set, and
    // that 1.00.134 opens with another dialog.
    const struct
    {
        const char* version;
        bool driver;
        QStringList dialogs;
        QStringList answers;
    } cases[] = {
        {"1.00.135",
         true,
         {"MessageBox-0", "MessageBox-1", "MessageBox-2", "SprintfBox-0", "AfterUninstallDialog-0"},
         {"Result=1", "Result=1", "Result=1", "Result=1", "Result=2"}},
        {"1.00.134", true, {"AskYesNo-0", "AfterUninstallDialog-0"}, {"Result=1", "Result=2"}},
        {"1.00.135", false, {"SprintfBox-0", "AfterUninstallDialog-0"}, {"Result=1", "Result=2"}},
        {"1.00.136", true, {"SprintfBox-0", "AfterUninstallDialog-0"}, {"Result=1", "Result=2"}},
    };
    shortenWaits();
    // The name that the response file once had, with a link planted under it.
    const QString victim = plantLinkToVictim("setup.iss");
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.version) + (test.driver ? " with the driver" : ""));
        // The file of the case before would otherwise linger and choose the wrong dialog set for a
        // case without the driver.
        QFile::remove(Ridgeout::driverFilePath());
        if (test.driver)
            placeDriverFile();
        installDriverProduct(kAnsweredProduct, test.version, removal(kAnsweredProduct));

        EXPECT_EQ(Ridgeout(Waits::read(milliseconds(20))).removePreviousProduct(kAnsweredProduct),
                  msi::kSuccess);
        EXPECT_TRUE(answeredByResponseFile(recordedArguments("driver"), "setup"));
        // The response file is gone by now, so its content comes from the copy that the script
        // took while it ran.
        EXPECT_EQ(recordedResponse("driver"),
                  dialogSet(kAnsweredProduct, test.dialogs, test.answers));
        // The link planted as "setup.iss" must not have been written through; the file really used
        // has a longer name starting with "setup-".
        EXPECT_EQ(support::readFile(victim), kVictimBytes);
        // Also a condition for the next round, which installs the same product code at another
        // version.
        EXPECT_EQ(msi::queryProductState(kAnsweredProduct), msi::InstallState::Unknown);
    }
}

TEST(Ridgeout, AnotherProductGetsTheSilentSwitchesAndARestartMark)
{
    shortenWaits();
    installDriverProduct(kOtherProduct, "1.00.135", removal(kOtherProduct));

    const Traced ridgeout = runUninstaller("Ridgeout");

    EXPECT_EQ(ridgeout.exitCode, 0);
    // One argument in all: the semicolons must not split it, and there is no "/f1", which is why
    // no response is recorded below.
    EXPECT_EQ(recordedArguments("driver"), (QStringList{"/zSilent;NoOSCheck;NoReboot"}));
    EXPECT_EQ(recordedResponse("driver"), QByteArray());
    EXPECT_EQ(msi::queryProductState(kOtherProduct), msi::InstallState::Unknown);
    EXPECT_TRUE(platform::Registry::machine().hasKey(kRunOnceKey + "\\QuarnReboot"));
    EXPECT_EQ(ridgeout.trace.last(), "QuarnUninstaller::Closing up");
}

TEST(Ridgeout, WithoutAProductRunsNothingAndMarksNothing)
{
    shortenWaits();
    const Traced ridgeout = runUninstaller("Ridgeout");

    EXPECT_EQ(ridgeout.exitCode, 0);
    // An exit code of 0 alone would not tell "nothing to do" from a removal, so the trace and the
    // restart key are checked too.
    EXPECT_EQ(ridgeout.trace.filter("Uninstalling").size(), 0);
    EXPECT_FALSE(platform::Registry::machine().hasKey(kRunOnceKey + "\\QuarnReboot"));
}

TEST(Ridgeout, AnUninstallerThatOutlastsTheWaitOrLeavesTheProductHasFailed)
{
    shortenWaits(3, 200);
    // The script sleeps for 1000 ms against a limit of 200 ms, so the wait runs out first.
    installDriverProduct(kOtherProduct, "1.00.135", "sleep 1");
    EXPECT_EQ(Ridgeout(Waits::read(milliseconds(20))).removePreviousProduct(kOtherProduct),
              msi::kInstallFailure);

    // This uninstaller ends at once and reports success but leaves the product installed; the
    // state of the product decides, not the exit code.
    installDriverProduct(kAnsweredProduct, "1.00.134", "exit 0");
    EXPECT_EQ(Ridgeout(Waits::read(milliseconds(20))).removePreviousProduct(kAnsweredProduct),
              msi::kInstallFailure);
    // The response file must be deleted after a failed removal as well.
    EXPECT_TRUE(QDir(platform::knownFolder(platform::Folder::Temporary))
                    .entryList({"setup-*.iss"}, QDir::Files)
                    .isEmpty());

    // The product is still installed, but without its entry there is no command to run. The last
    // call names a code that was never installed; both count as failures.
    platform::Registry::machine().removeKey(kUninstallKey + "InstallShield_" + kAnsweredProduct);
    EXPECT_EQ(Ridgeout(Waits::read(milliseconds(20))).removePreviousProduct(kAnsweredProduct),
              msi::kInstallFailure);
    EXPECT_EQ(Ridgeout(Waits::read(milliseconds(20)))
                  .removePreviousProduct("{55555555-0000-0000-0000-000000000000}"),
              msi::kInstallFailure);
}

TEST(Ridgeout, ALongUninstallCommandIsStartedWhole)
{
    shortenWaits();
    installDriverProduct(kOtherProduct, "1.00.135", removal(kOtherProduct));
    // The name alone has 120 + 1 + 120 + 7 = 248 characters; "uninstallers/" and the two quotes
    // bring it to 263 even before the scratch folder is added, so the length check below holds
    // wherever that folder lies.
    const QString deep = QString(120, u'd') + '/' + QString(120, u'e') + "/driver";
    const QString uninstallString = recordingUninstaller(deep, removal(kOtherProduct));
    ASSERT_GT(uninstallString.size(), 259);
    // Replaces the command that the helper registered, so the short script is not the one started.
    platform::Registry::machine().setString(kUninstallKey + "InstallShield_" + kOtherProduct,
                                            "UninstallString", uninstallString);

    EXPECT_EQ(Ridgeout(Waits::read(milliseconds(20))).removePreviousProduct(kOtherProduct),
              msi::kSuccess);
    // Read under the long name: a command cut short would have left no record here.
    EXPECT_EQ(recordedArguments(deep), (QStringList{"/zSilent;NoOSCheck;NoReboot"}));
}

TEST(Ridgeout, RunsNothingWhileTheInstallerRuns)
{
    shortenWaits(2);
    installDriverProduct(kOtherProduct, "1.00.135", removal(kOtherProduct));
    platform::NamedLock installing(msi::executeLockName());
    installing.lock();

    const Traced ridgeout = runUninstaller("Ridgeout");

    EXPECT_EQ(ridgeout.exitCode, 0);
    // Two tries give two lines. The whole trace is compared, so any further step would show; on
    // this path the closing line starts with "Dunmore", while a finished run closes with
    // "QuarnUninstaller".
    EXPECT_EQ(ridgeout.trace,
              (QStringList{"Dunmore::Windows Installer is already running.",
                           "Dunmore::Windows Installer is already running.",
                           "Dunmore::Windows Installer is still running.", "Dunmore::Closing up"}));
    EXPECT_EQ(recordedArguments("driver"), QStringList());
    // Still installed, which together with the empty record shows that the old uninstaller was not
    // started.
    EXPECT_EQ(msi::queryProductState(kOtherProduct), msi::InstallState::Local);
    EXPECT_FALSE(platform::Registry::machine().hasKey(kRunOnceKey + "\\QuarnReboot"));
}
