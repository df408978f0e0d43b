/*
 * Checks the Dunmore uninstaller at two levels: the upgrade list parser and the version comparison
 * are called in process, while removal, waiting and the form of the trace are judged from a run of
 * the program itself. That program and the tests share the registry, the installed products and
 * named locks, so whatever a test needs of these is set up before the run: waits first, then
 * products, then a lock where one is wanted. Afterwards the exit code, the trace, the products
 * left and the restart key tell what happened.
 */
#include "fixtures.h"

#include "uninstall/dunmore/dunmore.h"
#include "uninstall/dunmore/upgradelist.h"

#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/namedlock.h"
#include "platform/registry.h"

#include "support/files.h"
#include "support/process.h"
#include "support/wixlpackage.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstalltest;
namespace msi = platform::msi;

namespace {

const QString kFirstUpgradeCode = QStringLiteral("{E434B84E-1AFB-4BE2-943F-1D76565A4A3D}");

QString programs()
{
    return platform::knownFolder(platform::Folder::ProgramFiles);
}

/// Installs a product of the given version under the upgrade code, in a folder of its own.
msitest::Product install(const QString& productCode, const QString& upgradeCode,
                         const QString& version)
{
    msitest::Product product;
    product.productCode = productCode;
    product.upgradeCode = upgradeCode;
    product.version = version;
    product.name = "Product " + version;
    product.folder = "Product " + version;
    // Several versions under one upgrade code must stay installed side by side; a major upgrade
    // could take the older ones away before Dunmore runs.
    product.majorUpgrade = false;
    // EXPECT rather than ASSERT, which cannot leave a function that returns a value: a failed
    // install is reported and the test goes on.
    EXPECT_EQ(msi::installProduct(msitest::makePackage(product, version), ""), msi::kSuccess);
    return product;
}

} // namespace

TEST(DunmoreList, ReadsCodesVersionsAndTheSilentSwitch)
{
    const UpgradeList builtIn = parseUpgradeList(Dunmore::builtInList());
    ASSERT_EQ(builtIn.status, UpgradeList::Valid);
    // Ends the test on a wrong count, since the indexing below would otherwise read past the
    // entries.
    ASSERT_EQ(builtIn.entries.size(), 3u);
    EXPECT_EQ(builtIn.entries[0].upgradeCode, kFirstUpgradeCode);
    EXPECT_EQ(builtIn.entries[0].highestVersion, "6.81.0.0");
    EXPECT_EQ(builtIn.entries[2].highestVersion, "6.80.0.0");
    EXPECT_FALSE(builtIn.silent);

    const UpgradeList silent = parseUpgradeList("/q {2C05C1CD-9297-4C42-B82E-9F3226718B8C} x");
    EXPECT_EQ(silent.status, UpgradeList::Valid);
    EXPECT_TRUE(silent.silent);
    ASSERT_EQ(silent.entries.size(), 1u);
    EXPECT_EQ(silent.entries[0].highestVersion, "");

    // Each invalid row breaks the form in its own way: text before the brace, a last group of 11
    // digits instead of 12, no space after the code, nothing after it, no closing brace. An
    // unknown switch such as "/x" does not spoil the list.
    const struct
    {
        const char* text;
        UpgradeList::Status status;
    } cases[] = {
        {"", UpgradeList::Empty},
        {"x{2C05C1CD-9297-4C42-B82E-9F3226718B8C} ", UpgradeList::Invalid},
        {"{2C05C1CD-9297-4C42-B82E-9F3226718B8} V1", UpgradeList::Invalid},
        {"{2C05C1CD-9297-4C42-B82E-9F3226718B8C}V1", UpgradeList::Invalid},
        {"{2C05C1CD-9297-4C42-B82E-9F3226718B8C}", UpgradeList::Invalid},
        {"{2C05C1CD-9297-4C42-B82E-9F3226718B8C", UpgradeList::Invalid},
        {"/x", UpgradeList::Valid},
    };
    for (const auto& test : cases)
        EXPECT_EQ(parseUpgradeList(test.text).status, test.status) << test.text;
}

TEST(DunmoreList, ComparesVersionsNumberByNumber)
{
    const struct
    {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"6.81.0.0", "6.81.0.0", 0},
        {"6.81.0.0", "6.82", -1},
        {"6.81.0.0", "6.80.0.0", 1},
        {"6.81", "6.81.0.0", 0},
        {"", "9.9", 0},
        {"6.9", "6.10", -1},
        {"6. 81", "6.81", 0},
        {"1.2.3.4.5", "1.2.3.4", 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(compareVersions(test.a, test.b), test.order) << test.a << " " << test.b;
}

TEST(Dunmore, RemovesEveryOlderProductOfTheCodeAndMarksARestart)
{
    shortenWaits();
    install("{10000000-0000-0000-0000-000000000680}", kFirstUpgradeCode, "6.80.0.0");
    install("{10000000-0000-0000-0000-000000000681}", kFirstUpgradeCode, "6.81.0.0");
    install("{10000000-0000-0000-0000-000000000682}", kFirstUpgradeCode, "6.82");
    install("{10000000-0000-0000-0000-000000000700}", "{9A4E1C27-3B85-4F62-A0D9-6E17C5B83F21}",
            "7.0.0");
    // Without this the later checks for absent folders would also pass if nothing had been
    // installed.
    ASSERT_TRUE(QFileInfo::exists(programs() + "/Product 6.80.0.0/readme.txt"));

    const Traced dunmore = runUninstaller("Dunmore");

    EXPECT_EQ(dunmore.exitCode, 0);
    EXPECT_EQ(msi::relatedProducts(kFirstUpgradeCode),
              QStringList{"{10000000-0000-0000-0000-000000000682}"});
    EXPECT_FALSE(QFileInfo::exists(programs() + "/Product 6.80.0.0"));
    EXPECT_FALSE(QFileInfo::exists(programs() + "/Product 6.81.0.0"));
    EXPECT_TRUE(QFileInfo::exists(programs() + "/Product 6.82/readme.txt"));
    EXPECT_TRUE(QFileInfo::exists(programs() + "/Product 7.0.0/readme.txt"));
    EXPECT_TRUE(platform::Registry::machine().hasKey(kRunOnceKey + "\\Reboot"));
    EXPECT_TRUE(dunmore.trace.contains(
        "Dunmore::Version 6.81.0.0 is less than installed version(6.82), skipping..."));
    // One line for each of the two products removed; the restart is marked after each removal, not
    // once at the end.
    EXPECT_EQ(dunmore.trace.filter("Uninstalling Product").size(), 2);
    EXPECT_EQ(dunmore.trace.filter("Pending reboot set").size(), 2);
    EXPECT_EQ(dunmore.trace.last(), "Dunmore::Closing up");
}

TEST(Dunmore, RemovesNothingWhileTheInstallerRunsOrAnotherDunmoreDoes)
{
    shortenWaits(3);
    install("{10000000-0000-0000-0000-000000000680}", kFirstUpgradeCode, "6.80.0.0");

    {
        // Holding the installer's own lock makes the program believe that an installation is
        // running. The block ends the hold, so the second half meets only the guard lock.
        platform::NamedLock installing(msi::executeLockName());
        installing.lock();
        const Traced dunmore = runUninstaller("Dunmore");
        EXPECT_EQ(dunmore.exitCode, 0);
        // One line for each of the three tries set above, after which the program gives up yet
        // still exits with 0.
        EXPECT_EQ(dunmore.trace.filter("Windows Installer is already running.").size(), 3);
        EXPECT_EQ(
            dunmore.trace.mid(dunmore.trace.size() - 2),
            (QStringList{"Dunmore::Windows Installer is still running.", "Dunmore::Closing up"}));
    }
    {
        platform::NamedLock running(Dunmore::guardName());
        running.lock();
        const Traced second = runUninstaller("Dunmore");
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_TRUE(second.trace.contains("Dunmore::Another instance is already running."));
    }
    EXPECT_EQ(msi::relatedProducts(kFirstUpgradeCode).size(), 1);
    EXPECT_FALSE(platform::Registry::machine().hasKey(kRunOnceKey + "\\Reboot"));
}

TEST(Dunmore, TracesEndWithCarriageReturnAndLineFeed)
{
    shortenWaits();
    // Uses the raw output, because runUninstaller() strips the very line ends that are examined
    // here.
    const support::Finished finished = support::run("Dunmore", {});
    ASSERT_FALSE(finished.errors.isEmpty());
    // Equal counts mean that no line feed stands without a carriage return before it. The check
    // above rules out 0 equal to 0 on an empty trace.
    EXPECT_EQ(finished.errors.count("\r\n"), finished.errors.count('\n'));
    EXPECT_FALSE(finished.errors.contains(" \r\n"));
}
