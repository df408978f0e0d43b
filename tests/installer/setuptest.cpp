#include "textfiles.h"

#include "installer/payload/installerpayload.h"

#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/resolver.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wixlpackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using installertest::utf16;
using msitest::Product;

namespace {

struct Package
{
    QString directory;
    Product product;
};

/// An installer program with a payload: its configuration, texts and the packages that wixl made.
class SetupProgram
{
public:
    explicit SetupProgram(const QList<Package>& packages, const QString& rules = {})
    {
        m_tree = support::scratchPath("payload");
        QDir(m_tree).removeRecursively();
        QString configuration =
            "[GENERAL]\nCONFIGFILEVERSION=2.0\nTARGETFOLDER=Tests\nMANUFACTURER=Kavrel\n"
            "MAINPACKAGE=PKG1\nLANGUAGES=1033\nDEFAULTLANGUAGE=1033\n";
        configuration += rules;
        int number = 1;
        for (const Package& package : packages) {
            const QString msi = msitest::makePackage(package.product, package.directory);
            put("Packages/" + package.directory + "/Setup/" + package.directory + ".msi",
                support::readFile(msi));
            if (!package.product.embedCabinet && package.directory != "Broken")
                put("Packages/" + package.directory + "/Setup/data.cab",
                    support::readFile(QFileInfo(msi).path() + "/data.cab"));
            put("Packages/" + package.directory + "/Language/" + package.directory + "1033.txt",
                utf16("1 " + package.product.name + "\n"));
            configuration +=
                QString(
                    "[PKG "
                    "%1]\nPACKAGENAME=%2.msi\nPACKAGETYPE=MSI\nPACKAGEDIRECTORY=%2\nVERSION=%3\n"
                    "UPGRADECODE=%4\nPRODUCTGUID=%5\nLANGFILEPREFIX=%2\nPKGLANGUAGES=1033\n"
                    "REQUIREDDISKSPACE=1\n")
                    .arg(number++)
                    .arg(package.directory, package.product.version, package.product.upgradeCode,
                         package.product.productCode);
        }
        put("Installer/Configuration.icf", utf16(configuration));
        put("Installer/Graphic/Skin.icf", utf16("701 logo.png\n"));
        put("Installer/Language/Installer_eng-us.txt",
            utf16("1708 The installation failed.\n20123 Not an administrator.\n"));

        const QString archive = support::scratchPath("payload.7z");
        QFile::remove(archive);
        EXPECT_EQ(support::run("7z", {"a", "-ms=off", "-bd", archive, m_tree + "/."}).exitCode, 0);
        QByteArray program = support::readFile(platform::findProgram("installer"));
        program += installer::payloadMarker() + support::readFile(archive);
        m_path = support::writeFile(support::scratchPath("setup/KavrelSetup"), program);
        QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::ExeOwner);
    }

    QString path() const { return m_path; }
    QString tree() const { return m_tree; }

    support::Finished run(const QStringList& arguments) const
    {
        return support::run(m_path, arguments);
    }

private:
    void put(const QString& relative, const QByteArray& content) const
    {
        support::writeFile(m_tree + "/" + relative, content);
    }

    QString m_tree;
    QString m_path;
};

Product product(const QString& code, const QString& upgrade, const QString& name)
{
    Product made;
    made.productCode = code;
    made.upgradeCode = upgrade;
    made.name = name;
    made.files = {{name + "/readme.txt", name.toUtf8() + "\n"}, {"shared.txt", "shared\n"}};
    return made;
}

/// The files below a folder, one a line.
std::string filesBelow(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files.join('\n').toStdString();
}

} // namespace

TEST(Setup, ASilentRunInstallsEveryPackageAndRemovesThemFromTheCache)
{
    const SetupProgram setup(
        {{"Main", product("{11111111-2222-3333-4444-000000000001}",
                          "{AAAAAAAA-BBBB-CCCC-DDDD-000000000001}", "Main")},
         {"Extra", product("{11111111-2222-3333-4444-000000000002}",
                           "{AAAAAAAA-BBBB-CCCC-DDDD-000000000002}", "Extra")}});
    const QString target = support::root() + "/My Apps";
    const support::Finished installed = setup.run({"/SILENT=1", "/TARGET=" + target});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    EXPECT_EQ(filesBelow(target), "Extra/readme.txt\nMain/readme.txt\nshared.txt");
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000002}"),
              platform::msi::InstallState::Local);

    const QString cache = platform::knownFolder(platform::Folder::CommonAppData)
                          + "/Installations/{11111111-2222-3333-4444-000000000001}/KavrelSetup";
    ASSERT_TRUE(QFileInfo(cache).isExecutable());
    const support::Finished removed = support::run(cache, {"/X", "/SILENT=1"});
    ASSERT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
    EXPECT_EQ(filesBelow(target), "");
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000001}"),
              platform::msi::InstallState::Unknown);
}

TEST(Setup, APackageThatFailsStopsTheRunAndLeavesTheOnesBeforeIt)
{
    Product broken = product("{11111111-2222-3333-4444-000000000012}",
                             "{AAAAAAAA-BBBB-CCCC-DDDD-000000000012}", "Broken");
    broken.embedCabinet = false; // and its cabinet is not in the payload
    const SetupProgram setup(
        {{"Main", product("{11111111-2222-3333-4444-000000000011}",
                          "{AAAAAAAA-BBBB-CCCC-DDDD-000000000011}", "Main")},
         {"Broken", broken},
         {"Third", product("{11111111-2222-3333-4444-000000000013}",
                           "{AAAAAAAA-BBBB-CCCC-DDDD-000000000013}", "Third")}});
    const QString target = support::root() + "/My Apps";
    const support::Finished run = setup.run({"/SILENT=1", "/TARGET=" + target});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000011}"),
              platform::msi::InstallState::Local);
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000012}"),
              platform::msi::InstallState::Unknown);
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000013}"),
              platform::msi::InstallState::Unknown);
    EXPECT_EQ(filesBelow(target), "Main/readme.txt\nshared.txt");
}

TEST(Setup, AMissingRequiredOrAnInstalledBlockingProductStopsTheRunBeforeAnythingIsWritten)
{
    const Product main = product("{11111111-2222-3333-4444-000000000031}",
                                 "{AAAAAAAA-BBBB-CCCC-DDDD-000000000031}", "Main");
    Product blocker = product("{11111111-2222-3333-4444-000000000032}",
                              "{AAAAAAAA-BBBB-CCCC-DDDD-000000000032}", "Blocker");
    blocker.folder = "Blocker";
    const QString target = support::root() + "/My Apps";
    const QString programs = platform::knownFolder(platform::Folder::ProgramFiles);

    const SetupProgram needing(
        {{"Main", main}}, "[REQUIRED PRODUCT]\nUPGRADECODE={AAAAAAAA-BBBB-CCCC-DDDD-000000000099}\n"
                          "VERSIONMAX=9\n");
    EXPECT_NE(needing.run({"/SILENT=1", "/TARGET=" + target}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(platform::msi::queryProductState(main.productCode),
              platform::msi::InstallState::Unknown);

    ASSERT_EQ(platform::msi::installProduct(msitest::makePackage(blocker, "blocker"), {}),
              platform::msi::kSuccess);
    const std::string before = filesBelow(programs);
    const SetupProgram blocked(
        {{"Main", main}},
        "[BLOCKING PRODUCT]\nUPGRADECODE={AAAAAAAA-BBBB-CCCC-DDDD-000000000032}\n");
    EXPECT_NE(blocked.run({"/SILENT=1", "/TARGET=" + target}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(filesBelow(programs), before);
    EXPECT_EQ(platform::msi::queryProductState(main.productCode),
              platform::msi::InstallState::Unknown);
}

TEST(Setup, UnpackingGivesTheArchivesTreeAndAFaultyProgramSaysWhy)
{
    const SetupProgram setup({{"Main", product("{11111111-2222-3333-4444-000000000021}",
                                               "{AAAAAAAA-BBBB-CCCC-DDDD-000000000021}", "Main")}});
    const QString folder = support::scratchPath("unpacked");
    const support::Finished unpacked = setup.run({"/UNPACK=" + folder});
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.errors.toStdString();
    EXPECT_TRUE(unpacked.output.contains("Unpacking started. Please wait."));
    EXPECT_EQ(filesBelow(folder), filesBelow(setup.tree()));

    const QString plain = support::writeFile(support::scratchPath("plain/KavrelSetup"),
                                             support::readFile(platform::findProgram("installer")));
    QFile::setPermissions(plain, QFile::permissions(plain) | QFile::ExeOwner);
    const support::Finished nothing =
        support::run(plain, {"/UNPACK=" + support::scratchPath("nothing")});
    EXPECT_NE(nothing.exitCode, 0);
    EXPECT_TRUE(nothing.errors.contains("Unpacking failed. Nothing to unpack."))
        << nothing.errors.toStdString();
}
