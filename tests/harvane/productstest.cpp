/*
 * Checks how QellUtil finds installed programs and reads registry values. Each test writes the
 * machine's registry, and files under Program Files where a lookup needs them, then compares what
 * the lookups return. The steps within a test build on each other: the state for a "nothing found"
 * check is tested before the entries or folders that would satisfy it exist, so the order of the
 * calls matters.
 */
#include "platform/msi/products.h"
#include "harvane/base/util.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

const QString kLauncherKey = u"Software\\Kavrel\\Harvane"_qs;
const QString kMusicUpgradeCode = u"{5A1C2E4B-7D3F-4C6A-9B8E-1F2D3C4B5A69}"_qs;
// Ends in a backslash so that a product code can be appended directly.
const QString kUninstall = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"_qs;

// mkpath also makes missing parents, so a nested name such as "Kavrel/Kavrel Quarrell" works in
// one call.
QString folderOf(const QString& name)
{
    const QString folder = platform::knownFolder(platform::Folder::ProgramFiles) + u'/' + name;
    QDir().mkpath(folder);
    return folder;
}

/// Records a product under the music programs' upgrade code, as the installer layer does.
void installMusicPackage(const QString& product, const QString& location)
{
    const platform::Registry machine = platform::Registry::machine();
    // The upgrade code is packed in the key and the product is packed as the value's name, while
    // the data holds the product's plain form, which also names the key written next.
    machine.setString(u"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\"_qs
                          + platform::msi::packedCode(kMusicUpgradeCode),
                      platform::msi::packedCode(product), product);
    machine.setString(u"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\Products\\"_qs
                          + product,
                      u"InstallLocation"_qs, location);
}

} // namespace

TEST(InstalledProducts, TheMusicProgramsAreWhereTheirPackageWasInstalled)
{
    platform::Registry::machine().setString(kLauncherKey, u"LyrrinUpgradeCode"_qs,
                                            kMusicUpgradeCode);
    // Starts with text so that a lookup that leaves it alone can be told from one that clears it.
    QString note = u"not installed"_qs;
    EXPECT_TRUE(QellUtil::lyrrinPath(note).isEmpty());
    EXPECT_TRUE(QellUtil::brollaPlayerPath(note).isEmpty());
    EXPECT_EQ(note, u"not installed"_qs) << "only a found location clears the note";

    const QString folder = folderOf(u"Music"_qs);
    installMusicPackage(u"{0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}"_qs, folder);
    // No Lyrrin.exe was written, so the recorded location alone decides this path.
    EXPECT_EQ(QellUtil::lyrrinPath(note), folder + u"/Lyrrin.exe"_qs);
    EXPECT_TRUE(note.isEmpty());
    // Without either program file, the second name is the answer.
    EXPECT_EQ(QellUtil::brollaPlayerPath(note), folder + u"/KavrelBrollaPlayer.exe"_qs);
    support::writeFile(folder + u"/BrollaPlayer.exe"_qs, "#!/bin/sh\n");
    EXPECT_EQ(QellUtil::brollaPlayerPath(note), folder + u"/BrollaPlayer.exe"_qs);
}

TEST(InstalledProducts, TheMapProgramIsTheFirstOfItsProductsWhoseProgramFileExists)
{
    // The launcher is told of the first three only; the fourth has a location and a program file
    // but must never be chosen.
    const QStringList products = {
        u"{0C3B9E21-4A5D-4F6E-8B7C-2D1E0F9A8B71}"_qs, u"{6E2F1A3C-5B4D-4E7F-9A8B-3C2D1E0F9A82}"_qs,
        u"{9A8B7C6D-1E2F-4A3B-8C9D-4E5F6A7B8C93}"_qs, u"{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D}"_qs};
    const platform::Registry machine = platform::Registry::machine();
    machine.setString(kLauncherKey, u"QuarrellProductCodes"_qs, products.mid(0, 3).join(u','));
    EXPECT_TRUE(QellUtil::quarrellPath().isEmpty());

    const QString empty = folderOf(u"Empty"_qs);
    const QString second = folderOf(u"Second"_qs);
    const QString third = folderOf(u"Third"_qs);
    const QString fourth = folderOf(u"Fourth"_qs);
    for (const QString& folder : {second, third, fourth})
        support::writeFile(folder + u"/Quarrell.exe"_qs, "#!/bin/sh\n");
    // The first has no location, the second's location lost its program file.
    machine.setString(kUninstall + products[0], u"InstallLocation"_qs, QString());
    machine.setString(kUninstall + products[1], u"InstallLocation"_qs, empty);
    machine.setString(kUninstall + products[2], u"InstallLocation"_qs, third);
    // A product that is not one of the map program's is not looked at.
    machine.setString(kUninstall + products[3], u"InstallLocation"_qs, fourth);
    // The first product's location is empty and the second's folder lacks Quarrell.exe, so the
    // third answers.
    EXPECT_EQ(QellUtil::quarrellPath(), third + u"/Quarrell.exe"_qs);

    // The third stays valid, but the second comes earlier in the list and now wins.
    machine.setString(kUninstall + products[1], u"InstallLocation"_qs, second);
    EXPECT_EQ(QellUtil::quarrellPath(), second + u"/Quarrell.exe"_qs);

    // Without a product that knows its place, the package's standard folder.
    machine.setString(kLauncherKey, u"QuarrellProductCodes"_qs, products[0]);
    // Must run before the standard folder is made below, or the fallback would already answer.
    EXPECT_TRUE(QellUtil::quarrellPath().isEmpty());
    const QString standard = folderOf(u"Kavrel/Kavrel Quarrell"_qs) + u"/Quarrell.exe"_qs;
    support::writeFile(standard, "#!/bin/sh\n");
    EXPECT_EQ(QellUtil::quarrellPath(), standard);
}

TEST(InstalledProducts, RegistryValuesReadAsTextAndMissingOnesAsNothing)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString key = u"Software\\Kavrel\\Products test"_qs;
    machine.setNumber(key, u"Number"_qs, 0x2A);
    // All 32 bits set read as a signed number, hence -1 and not 4294967295.
    machine.setNumber(key, u"AllBits"_qs, 0xFFFFFFFF);
    machine.setString(key, u"Path"_qs, u"%ProgramFiles%\\Kavrel"_qs);
    // The explicit size keeps the embedded zeros; without it the array would end after "h". Taken
    // as 16-bit little-endian units, the first four bytes give "hi" and the unpaired fifth is
    // dropped.
    machine.setBinary(key, u"Bytes"_qs, QByteArray("h\0i\0!", 5));
    EXPECT_EQ(QellUtil::readRegistryValue(key, u"Number"_qs), u"42"_qs);
    EXPECT_EQ(QellUtil::readRegistryValue(key, u"AllBits"_qs), u"-1"_qs);
    EXPECT_EQ(QellUtil::readRegistryValue(key, u"Path"_qs), u"%ProgramFiles%\\Kavrel"_qs);
    EXPECT_EQ(QellUtil::readRegistryValue(key, u"Bytes"_qs), u"hi"_qs);
    EXPECT_TRUE(QellUtil::readRegistryValue(key, u"Missing"_qs).isEmpty());
    EXPECT_TRUE(QellUtil::readRegistryValue(key + u"\\Missing"_qs, u"Number"_qs).isEmpty());

    QStringList names = QellUtil::registryValueNames(key);
    // Sorted so that the comparison doesn't depend on the order in which the registry lists names.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, QStringList({u"AllBits"_qs, u"Bytes"_qs, u"Number"_qs, u"Path"_qs}));
    EXPECT_TRUE(QellUtil::registryValueNames(key + u"\\Missing"_qs).isEmpty());
}
