/*
 * Runs installer programs as child processes and judges them from outside: by exit code, error
 * output, files on disk, registry entries and the state of the products. Most tests build their
 * program with SetupProgram; some copy its payload tree beside a bare installer, as on a disc, and
 * some use the shipped setup. The steps within a test build on each other, since an installed
 * product stays until something removes it, so a failure that would make later steps meaningless
 * is an assertion. Changes to the environment reach the installer because child processes inherit
 * it.
 */
#include "setupprogram.h"
#include "textfiles.h"

#include "installer/payload/installerpayload.h"

#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/transformfile.h"
#include "support/wixlpackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

using installertest::product;
using installertest::SetupProgram;
using installertest::utf16;
using msitest::Product;

namespace {

/// The files below a folder, one a line.
std::string filesBelow(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, and callers compare the result with fixed text. A folder
    // that is empty or does not exist gives an empty string.
    files.sort();
    return files.join('\n').toStdString();
}

/// The files below a folder whose bytes differ from the same file below another.
QStringList filesThatDiffer(const QString& folder, const QString& other)
{
    QStringList differing;
    // Only the files below `folder` are visited, so a file that exists only below `other` goes
    // unnoticed. A caller that wants equal trees has to compare the lists of names as well.
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relative = QDir(folder).relativeFilePath(it.next());
        if (support::readFile(it.filePath()) != support::readFile(other + '/' + relative))
            differing.append(relative);
    }
    return differing;
}

} // namespace

// One silent run installs two packages into one target, and the program kept in the cache then
// removes both.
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
    // Both products bring shared.txt to the same place, so it is listed once.
    EXPECT_EQ(filesBelow(target), "Extra/readme.txt\nMain/readme.txt\nshared.txt");
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000002}"),
              platform::msi::InstallState::Local);

    // The cache folder is named by the product code of the main package, the first in the list.
    const QString cache = platform::knownFolder(platform::Folder::CommonAppData)
                          + "/Installations/{11111111-2222-3333-4444-000000000001}/KavrelSetup";
    ASSERT_TRUE(QFileInfo(cache).isExecutable());
    // The kept copy is started instead of the original program, which shows that a removal does
    // not need the original.
    const support::Finished removed = support::run(cache, {"/X", "/SILENT=1"});
    ASSERT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
    // An empty target shows that the second package went too, although only the first one's state
    // is queried below.
    EXPECT_EQ(filesBelow(target), "");
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000001}"),
              platform::msi::InstallState::Unknown);
}

// The transform travels in the payload beside its package. The test checks that its values reach
// the registry and the installer's kept database, and that the removal leaves no kept file behind.
TEST(Setup, APackageThatRequiresItsTransformInstallsWithItAndTheRemovalTakesItsKeptCopy)
{
    const QString code = "{11111111-2222-3333-4444-000000000001}";
    installertest::Package main = {"Main",
                                   product(code, "{AAAAAAAA-BBBB-CCCC-DDDD-000000000001}", "Main")};
    main.settings = "TRANSFORMSREQUIRED=1\n";
    const QString transform = support::scratchPath("1033.mst");
    // Two edits to the Property table: the existing ProductName row gets a new value in its one
    // changed column, and a row with two columns is added. The first proves that existing data is
    // changed, the second that new data arrives.
    ASSERT_TRUE(msitest::writeTransform(
        transform, {{"Property",
                     {{msitest::changesColumn(1), {QString("ProductName"), QString("Hauptteil")}},
                      {msitest::addsRow(2), {QString("KAVRELLANGUAGE"), QString("1033")}}}}}));
    // The transform joins the payload through `files`, in the folder where the constructor puts
    // the package itself.
    const SetupProgram setup({main}, {}, {},
                             {{"Packages/Main/Setup/1033.mst", support::readFile(transform)}});
    const support::Finished installed =
        setup.run({"/SILENT=1", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();

    const QString uninstall = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\)" + code;
    // The package was built with the name "Main", so "Hauptteil" can only come from the transform.
    EXPECT_EQ(platform::Registry::machine().string(uninstall, "DisplayName"), "Hauptteil");
    QString database;
    // The path has to be asked for while the product is installed; it is used again after the
    // removal to find the folder to search.
    ASSERT_EQ(platform::msi::productInfo(code, "LocalPackage", &database), 0u);
    // The export gives one row a line, with tabs between the columns and a carriage return before
    // each line feed, which is why the expected text is spelled out with them.
    const support::Finished properties = support::run("msiinfo", {"export", database, "Property"});
    EXPECT_TRUE(properties.output.contains("ProductName\tHauptteil\r\n"))
        << properties.output.toStdString();
    EXPECT_TRUE(properties.output.contains("KAVRELLANGUAGE\t1033\r\n"));

    const QString kept = platform::knownFolder(platform::Folder::CommonAppData) + "/Installations/"
                         + code + "/KavrelSetup";
    const support::Finished removed = support::run(kept, {"/X", "/SILENT=1"});
    ASSERT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
    // Files kept for the product start with its code, so the pattern finds the database as well as
    // anything stored next to it under that name.
    EXPECT_EQ(QDir(QFileInfo(database).path()).entryList({code + "*"}, QDir::Files), QStringList());
}

// Covers the command line with which a third-party package is opened: the quotes in the folder's
// name become part of the package's path and must not break it apart.
TEST(Setup, AThirdPartyPackageBesideAnInstallerInAFolderNamedWithAQuoteInstalls)
{
    const QString viewer = "{11111111-2222-3333-4444-000000000003}";
    // PKG2 is the second package in the list, Viewer, so only that one is treated as a third-party
    // package.
    const SetupProgram setup(
        {{"Main", product("{11111111-2222-3333-4444-000000000001}",
                          "{AAAAAAAA-BBBB-CCCC-DDDD-000000000001}", "Main")},
         {"Viewer", product(viewer, "{AAAAAAAA-BBBB-CCCC-DDDD-000000000003}", "Viewer")}},
        {}, "THIRDPARTYPACKAGES=PKG2\n");
    // The installer without its archive, beside its files, as a copied installation disc.
    const QString folder = support::scratchPath(R"(Disc "7")");
    QDir().mkpath(folder);
    // The "/." copies the contents of the tree, so that Installer and Packages lie directly beside
    // the program.
    ASSERT_EQ(support::run("cp", {"-a", setup.tree() + "/.", folder}).exitCode, 0);
    const QString program = folder + "/KavrelSetup";
    ASSERT_TRUE(QFile::copy(platform::findProgram("installer"), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // The system's installer command, as the machine's search path finds it.
    const QString command = platform::findProgram("msiexec");
    ASSERT_FALSE(command.isEmpty());
    // Put in front of the present search path, so that this command is found before any other of
    // its name.
    qputenv("PATH", (QFileInfo(command).path() + ':' + qEnvironmentVariable("PATH")).toUtf8());

    const QString target = support::root() + "/My Apps";
    const support::Finished installed = support::run(program, {"/SILENT=1", "/TARGET=" + target});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    EXPECT_EQ(platform::msi::queryProductState(viewer), platform::msi::InstallState::Local);
}

// The copy in the cache later runs from the very folder that holds its own files. The test checks
// that a repair started there neither loses nor adds any of them, and that the copy can still
// start afterwards.
TEST(Setup, TheCopyKeptByAnInstallFromADiscKeepsItsOwnFilesThroughARepairAndStartsAgain)
{
    const QString code = "{11111111-2222-3333-4444-000000000006}";
    // The licence is an extra file in a folder of its own, so the comparison below also covers a
    // folder that SetupProgram does not fill by itself.
    const SetupProgram setup(
        {{"Main", product(code, "{AAAAAAAA-BBBB-CCCC-DDDD-000000000006}", "Main")}}, {}, {},
        {{"Installer/Eula/Licence_eng-us.rtf", "{\\rtf1 Licence}"}});
    const QString disc = support::scratchPath("Disc");
    QDir().mkpath(disc);
    ASSERT_EQ(support::run("cp", {"-a", setup.tree() + "/.", disc}).exitCode, 0);
    const QString program = disc + "/KavrelSetup";
    ASSERT_TRUE(QFile::copy(platform::findProgram("installer"), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const support::Finished installed =
        support::run(program, {"/SILENT=1", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();

    const QString cache =
        platform::knownFolder(platform::Folder::CommonAppData) + "/Installations/" + code;
    // In the order of filesBelow(), which sorts by path. The packages are not in this list because
    // they lie outside the Installer folder.
    const std::string files = "Configuration.icf\nEula/Licence_eng-us.rtf\nGraphic/Skin.icf\n"
                              "Language/Installer_eng-us.txt";
    ASSERT_EQ(filesBelow(cache + "/Installer"), files);
    // Both rounds give the same command. The second would fail if the first had damaged the files
    // that the program reads when it starts.
    for (const char* run : {"repair", "the start after it"}) {
        SCOPED_TRACE(run);
        const support::Finished repaired = support::run(cache + "/KavrelSetup", {"/SILENT=1"});
        EXPECT_EQ(repaired.exitCode, 0) << repaired.errors.toStdString();
        EXPECT_EQ(filesBelow(cache + "/Installer"), files);
        EXPECT_EQ(platform::msi::queryProductState(code), platform::msi::InstallState::Local);
    }
}

// The skin names page.png, but the payload has no such file. A run with pages has to stop with a
// message that names the picture, while a silent run of the same program has to succeed.
TEST(Setup, AStartWhosePageBackgroundIsGoneSaysSoAndEndsWhereItShowedNoWindow)
{
    // The kept copy of an earlier fault: its texts read, its pictures gone.
    const SetupProgram setup(
        {{"Main", product("{11111111-2222-3333-4444-000000000007}",
                          "{AAAAAAAA-BBBB-CCCC-DDDD-000000000007}", "Main")}},
        {}, {}, {{"Installer/Graphic/Skin.icf", utf16("701 logo.png\n729 page.png\n")}});
    // Without /SILENT the program wants to show its pages.
    const support::Finished started = setup.run({});
    EXPECT_NE(started.exitCode, 0);
    // Any other failure code will do; -1 is kept apart because it would mean that the program did
    // not end by itself, for instance because it hung.
    EXPECT_NE(started.exitCode, -1) << "it ended by itself";
    EXPECT_TRUE(started.errors.contains("Installer/Graphic/page.png cannot be read"))
        << started.errors.toStdString();

    // A silent run shows no page and needs no picture.
    const support::Finished silent =
        setup.run({"/SILENT=1", "/TARGET=" + support::root() + "/Apps"});
    EXPECT_EQ(silent.exitCode, 0) << silent.errors.toStdString();
}

/// The search path without any folder that holds an installer command.
QByteArray searchPathWithoutTheInstallerCommand()
{
    QStringList kept;
    // Empty parts are dropped as well, since an empty entry in the search path stands for the
    // current folder, which could hold the command too.
    for (const QString& folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        if (!QFileInfo::exists(folder + "/msiexec"))
            kept.append(folder);
    }
    return kept.join(u':').toUtf8();
}

// Takes the installer command off the search path and offers it in one of two other places in
// turn. In both rounds the third-party package has to be installed.
TEST(Setup, AThirdPartyPackageIsOpenedWithTheSuitesOwnInstallerCommandOffTheSearchPath)
{
    // Looked up before the search path is cut down, as the links made below need the command's
    // real place.
    const QString command = platform::findProgram("msiexec");
    ASSERT_FALSE(command.isEmpty());
    const QByteArray searchPath = qgetenv("PATH");
    // Restores the search path on each way out, including the early return of a failed assertion,
    // so that later tests in this process find their programs.
    const auto restore = qScopeGuard([&] { qputenv("PATH", searchPath); });
    qputenv("PATH", searchPathWithoutTheInstallerCommand());

    // Where the suite keeps its command: beside the installer, or in the folder that the run
    // installs the suite to.
    struct Place
    {
        const char* name;
        bool besideTheInstaller;
        char digit; // of the products' codes, new for each place
    };
    // The products of the first round are still installed in the second, so the codes must differ.
    // With the digit 4 the viewer's code ends in 043, with 5 in 053.
    for (const Place& place : {Place{"beside", true, '4'}, Place{"target", false, '5'}}) {
        SCOPED_TRACE(place.name);
        const QString code = QString("-0000000000%1").arg(place.digit);
        const QString viewer = "{11111111-2222-3333-4444" + code + "3}";
        const SetupProgram setup(
            {{"Main", product("{11111111-2222-3333-4444" + code + "1}",
                              "{AAAAAAAA-BBBB-CCCC-DDDD" + code + "1}", "Main")},
             {"Viewer", product(viewer, "{AAAAAAAA-BBBB-CCCC-DDDD" + code + "3}", "Viewer")}},
            {}, "THIRDPARTYPACKAGES=PKG2\n");
        const QString folder = support::scratchPath(QString("disc-") + place.name);
        QDir().mkpath(folder);
        ASSERT_EQ(support::run("cp", {"-a", setup.tree() + "/.", folder}).exitCode, 0);
        const QString program = folder + "/KavrelSetup";
        ASSERT_TRUE(QFile::copy(platform::findProgram("installer"), program));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        const QString target = support::root() + "/Apps " + place.name;
        // The link goes to exactly one of the two places, so each round proves that this place
        // alone is enough.
        const QString home = place.besideTheInstaller ? folder : target;
        // For the target this creates the folder before the installer runs, because a link needs
        // an existing folder. The installer must therefore accept a target that is already there.
        QDir().mkpath(home);
        ASSERT_TRUE(QFile::link(command, home + "/msiexec"));

        const support::Finished installed =
            support::run(program, {"/SILENT=1", "/TARGET=" + target});
        EXPECT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
        EXPECT_EQ(platform::msi::queryProductState(viewer), platform::msi::InstallState::Local);
    }
}

TEST(Setup, ATargetFolderOfMoreThan260CharactersIsInstalledToWhole)
{
    const SetupProgram setup({{"Main", product("{11111111-2222-3333-4444-000000000001}",
                                               "{AAAAAAAA-BBBB-CCCC-DDDD-000000000001}", "Main")}});
    // The length is spread over two nested folders of 150 and 120 characters, because common file
    // systems refuse a single name of more than 255 bytes. The two names and the slash between
    // them already make 271 characters, whatever the root is.
    const QString target = support::root() + "/" + QString(150, u'a') + u'/' + QString(120, u'b');
    ASSERT_GT(target.size(), 260);
    const support::Finished installed = setup.run({"/SILENT=1", "/TARGET=" + target});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    // The full path is checked, so files that ended up in a shortened folder would not count.
    EXPECT_EQ(filesBelow(target), "Main/readme.txt\nshared.txt");
}

TEST(Setup, TheShippedSetupClearsOldProductsAwayFirstAndStillSucceeds)
{
    const QString oldUninstaller = support::writeFile(
        support::scratchPath("old/uninstall"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    QFile::setPermissions(oldUninstaller, QFile::permissions(oldUninstaller) | QFile::ExeOwner);
    const QString oldEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Harvane 6";
    const platform::Registry machine = platform::Registry::machine();
    machine.setString(oldEntry, "DisplayName", "Kavrel Harvane");
    machine.setString(oldEntry, "DisplayVersion", "6.5");
    // The command is stored in quotes and without arguments, so the "/s" found later must have
    // been added by the caller.
    machine.setString(oldEntry, "UninstallString", '"' + oldUninstaller + '"');
    machine.setNumber("Software\\Kavrel\\Uninstall", "ClosingPause", 0);

    const support::Finished installed =
        support::run(SUITE_SETUP_PROGRAM, {"/SILENT=1", "/TARGET=" + support::root() + "/My Apps"});

    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    // The uninstallers' traces go to the installer's log, not the terminal.
    const QString installations =
        platform::knownFolder(platform::Folder::CommonAppData) + "/Installations/";
    const QStringList caches = QDir(installations).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The cache is named by the product code of the shipped main package, which is not known here.
    // With exactly one folder present, its name can be taken from the listing.
    ASSERT_EQ(caches.size(), 1);
    const QByteArray log = support::readFile(installations + caches.first() + "/CustomActions.log");
    // Each trace is looked for in both places: it must be in the log and must not be in the error
    // output.
    for (const char* last : {"Dunmore::Closing up", "QuarnUninstaller::Closing up"}) {
        EXPECT_TRUE(log.contains(last)) << last;
        EXPECT_FALSE(installed.errors.contains(last)) << last;
    }
    // Compared whole, so a further argument or a second line would fail the test.
    EXPECT_EQ(support::readFile(oldUninstaller + ".args"), "/s\n");
    // The run asks for a restart by this key and still ends with exit code 0.
    EXPECT_TRUE(machine.hasKey("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\Reboot"));
    EXPECT_TRUE(QFileInfo::exists(support::root() + "/My Apps/Harvane"));
}

// The archive lies behind the installer's own code in the program file. Two independent readers
// have to find it there and unpack the same tree that went into it.
TEST(Setup, TheShippedProgramFileOpensWholeAsAnArchiveIn7zAndLibarchive)
{
    struct Reader
    {
        QString folder;
        QString program;
        QStringList arguments;
    };
    const QString sevenZip = support::scratchPath("7z");
    const QString libarchive = support::scratchPath("bsdtar");
    // bsdtar changes into the folder given with -C, so it must exist; 7z creates its output folder
    // itself.
    QDir().mkpath(libarchive);
    const std::vector<Reader> readers = {
        {sevenZip, "7z", {"x", "-o" + sevenZip, SUITE_SETUP_PROGRAM}},
        {libarchive, "bsdtar", {"-xf", SUITE_SETUP_PROGRAM, "-C", libarchive}},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.program.toStdString());
        const QString& folder = reader.folder;
        const support::Finished extracted = support::run(reader.program, reader.arguments);
        ASSERT_EQ(extracted.exitCode, 0)
            << extracted.output.toStdString() << extracted.errors.toStdString();
        // The names are compared first, which finds missing and extra files in either direction;
        // the next check then compares the bytes of each unpacked file.
        EXPECT_EQ(filesBelow(folder), filesBelow(SUITE_SETUP_PAYLOAD));
        EXPECT_EQ(filesThatDiffer(folder, SUITE_SETUP_PAYLOAD), QStringList());
    }
}

// Three packages in a row, of which the second cannot be installed. The first has to stay, the
// second has to leave nothing, and the third must not be started.
TEST(Setup, APackageThatFailsStopsTheRunAndLeavesTheOnesBeforeIt)
{
    Product broken = product("{11111111-2222-3333-4444-000000000012}",
                             "{AAAAAAAA-BBBB-CCCC-DDDD-000000000012}", "Broken");
    // The directory below must be "Broken", the one name for which SetupProgram leaves out the
    // separate cabinet.
    broken.embedCabinet = false; // and its cabinet is not in the payload
    const SetupProgram setup(
        {{"Main", product("{11111111-2222-3333-4444-000000000011}",
                          "{AAAAAAAA-BBBB-CCCC-DDDD-000000000011}", "Main")},
         {"Broken", broken},
         {"Third", product("{11111111-2222-3333-4444-000000000013}",
                           "{AAAAAAAA-BBBB-CCCC-DDDD-000000000013}", "Third")}});
    const QString target = support::root() + "/My Apps";
    // With /SILENT=E messages are still given, and without a screen they go to the error output,
    // where the test can read them.
    const support::Finished run = setup.run({"/SILENT=E", "/TARGET=" + target});
    EXPECT_NE(run.exitCode, 0);
    // The first sentence is text 1708 from the language file that SetupProgram writes.
    EXPECT_TRUE(run.errors.contains("The installation failed.\n\nA step of the installation "
                                    "failed. What it had changed on this computer was put back."))
        << run.errors.toStdString();
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000011}"),
              platform::msi::InstallState::Local);
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000012}"),
              platform::msi::InstallState::Unknown);
    EXPECT_EQ(platform::msi::queryProductState("{11111111-2222-3333-4444-000000000013}"),
              platform::msi::InstallState::Unknown);
    // Exactly the files of Main: nothing that Broken had begun to copy is left, and shared.txt,
    // which Broken has too, survives its rollback.
    EXPECT_EQ(filesBelow(target), "Main/readme.txt\nshared.txt");
}

// Two refusals, one for a product that is absent and one for a product that is present. Each is
// followed by checks that neither the target nor the product's state has changed.
TEST(Setup, AMissingRequiredOrAnInstalledBlockingProductStopsTheRunBeforeAnythingIsWritten)
{
    const Product main = product("{11111111-2222-3333-4444-000000000031}",
                                 "{AAAAAAAA-BBBB-CCCC-DDDD-000000000031}", "Main");
    Product blocker = product("{11111111-2222-3333-4444-000000000032}",
                              "{AAAAAAAA-BBBB-CCCC-DDDD-000000000032}", "Blocker");
    blocker.folder = "Blocker";
    const QString target = support::root() + "/My Apps";
    const QString programs = platform::knownFolder(platform::Folder::ProgramFiles);

    // No product with this upgrade code is installed here, so the requirement fails whatever
    // version it allows.
    const SetupProgram needing(
        {{"Main", main}}, "[REQUIRED PRODUCT]\nUPGRADECODE={AAAAAAAA-BBBB-CCCC-DDDD-000000000099}\n"
                          "VERSIONMAX=9\n");
    // This program has to run before `blocked` is made, because both objects build under the same
    // scratch names.
    EXPECT_NE(needing.run({"/SILENT=1", "/TARGET=" + target}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(platform::msi::queryProductState(main.productCode),
              platform::msi::InstallState::Unknown);

    // Installed directly through the platform's functions and not by a setup program, so that the
    // target folder still does not exist afterwards.
    ASSERT_EQ(platform::msi::installProduct(msitest::makePackage(blocker, "blocker"), {}),
              platform::msi::kSuccess);
    // Taken after the blocker is in place, so that its own files do not count as a change.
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

// Runs one setup for each start-up check, with the shipped language file in place of the short one
// that SetupProgram writes, and compares the message with the full sentence a user would read.
TEST(Setup, EachStartUpCheckThatStopsTheRunSaysWhyInTheShippedWords)
{
    const QMap<QString, QByteArray> shippedTexts = {
        {"Installer/Language/Installer_eng-us.txt",
         support::readFile(SUITE_SETUP_PAYLOAD "/Installer/Language/Installer_eng-us.txt")}};
    const Product main = product("{11111111-2222-3333-4444-000000000041}",
                                 "{AAAAAAAA-BBBB-CCCC-DDDD-000000000041}", "Main");
    const Product blocker = product("{11111111-2222-3333-4444-000000000042}",
                                    "{AAAAAAAA-BBBB-CCCC-DDDD-000000000042}", "Blocker");
    struct Case
    {
        const char* check;
        int megabytes;
        QString rules;
        const char* said;
    };
    // Each row fails one check and leaves the others satisfied. The first asks for 100000000 MB,
    // about 100 terabytes, which SetupProgram writes as the required disk space and the message
    // repeats. The other two ask for 1 MB and fail by their rule alone.
    const Case cases[] = {
        {"disk space",
         100000000,
         {},
         "There is not enough free disk space to install Main. It needs 100000000 MB."},
        {"required product", 1,
         "[REQUIRED PRODUCT]\nUPGRADECODE={AAAAAAAA-BBBB-CCCC-DDDD-000000000099}\n",
         "Main needs a product that is not installed. Install that product first, then start the "
         "installation of Main again."},
        {"blocking product", 1,
         "[BLOCKING PRODUCT]\nUPGRADECODE={AAAAAAAA-BBBB-CCCC-DDDD-000000000042}\n",
         "Blocker must be removed before Main can be installed. Main cannot continue while Blocker "
         "is installed."},
    };
    // The blocker is installed through all three cases, though only the last has a rule against
    // it. The first two messages thus also show that an installed product without such a rule is
    // no obstacle.
    ASSERT_EQ(platform::msi::installProduct(msitest::makePackage(blocker, "blocker"), {}),
              platform::msi::kSuccess);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.check);
        const SetupProgram setup({{"Main", main, "1033", test.megabytes}}, test.rules, {},
                                 shippedTexts);
        // Only the messages are shown, and without a screen they are written out.
        const support::Finished run =
            setup.run({"/SILENT=E", "/TARGET=" + support::root() + "/My Apps"});
        EXPECT_NE(run.exitCode, 0);
        // The names in the sentences come from the products, Main and Blocker, so this also checks
        // that they are filled in the right way round.
        EXPECT_TRUE(run.errors.contains(test.said)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(support::root() + "/My Apps"));
        // A run that stopped before it did anything leaves no cache of itself.
        EXPECT_FALSE(QFileInfo::exists(platform::knownFolderPath(platform::Folder::CommonAppData)
                                       + "/Installations"));
    }
}

// Unpacks a setup program without installing it, then tries the same with an installer that
// carries no archive.
TEST(Setup, UnpackingGivesTheArchivesTreeAndAFaultyProgramSaysWhy)
{
    const SetupProgram setup({{"Main", product("{11111111-2222-3333-4444-000000000021}",
                                               "{AAAAAAAA-BBBB-CCCC-DDDD-000000000021}", "Main")}});
    const QString folder = support::scratchPath("unpacked");
    const support::Finished unpacked = setup.run({"/UNPACK=" + folder});
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.errors.toStdString();
    EXPECT_TRUE(unpacked.output.contains("Unpacking started. Please wait."));
    // Compares the paths only, against the tree from which the archive was packed.
    EXPECT_EQ(filesBelow(folder), filesBelow(setup.tree()));

    // The bare installer, with neither marker nor archive behind it. It has to report that there
    // is nothing to unpack and end with an error, not succeed with an empty folder.
    const QString plain = support::writeFile(support::scratchPath("plain/KavrelSetup"),
                                             support::readFile(platform::findProgram("installer")));
    QFile::setPermissions(plain, QFile::permissions(plain) | QFile::ExeOwner);
    const support::Finished nothing =
        support::run(plain, {"/UNPACK=" + support::scratchPath("nothing")});
    EXPECT_NE(nothing.exitCode, 0);
    EXPECT_TRUE(nothing.errors.contains("Unpacking failed. Nothing to unpack."))
        << nothing.errors.toStdString();
}
