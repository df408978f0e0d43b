/*
 * Installs, upgrades, repairs and removes small packages made on the spot, and checks the result
 * codes together with what is left on the machine. machineState and registryState turn files and
 * registry values into text, so a test can take them before a step and compare them after it to
 * prove that a refusal, rollback or removal left nothing behind. Most tests call the installer
 * directly; the msiexec program is started where an exit code, its error output or a killed
 * process matters. A handler set with setExternalUi stays in force until it is replaced, so the
 * tests that set one clear it again.
 */
#include "support/wixlpackage.h"

#include "platform/componentfactory.h"
#include "platform/fileassociations.h"
#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/namedlock.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/settings.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

using namespace platform::msi;
using msitest::makePackage;
using msitest::Product;

namespace {

// Ends in a backslash so that a product code can be appended directly.
const QString kUninstall = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\)";

QString programs()
{
    return platform::knownFolder(platform::Folder::ProgramFiles);
}

QString menuEntry(const QString& name)
{
    return platform::knownFolder(platform::Folder::DesktopData) + "/applications/" + name
           + ".desktop";
}

/// Every file and folder below the root that an install may touch, with each file's content,
/// one a line.
std::string machineState()
{
    QStringList state;
    for (const QString& top :
         {programs(), platform::knownFolder(platform::Folder::DesktopData),
          platform::knownFolder(platform::Folder::CommonAppData) + "/Installer/Packages"}) {
        for (QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            // Hex keeps a file's content on one line even when it holds line breaks or zero bytes.
            state.append(path + " " + QString::fromLatin1(support::readFile(path).toHex()));
        }
    }
    // QDirIterator promises no order, so without sorting two equal states could give different
    // text.
    state.sort();
    return state.join('\n').toStdString();
}

// Calls itself for each subkey and looks in both parts at every level, so keys that only one of
// them has are reached as well. Only values make lines: a key without values does not show in the
// result.
QStringList registryValues(const QString& key)
{
    QStringList state;
    for (const platform::Registry registry :
         {platform::Registry::machine(), platform::Registry::user()}) {
        for (const QString& name : registry.valueNames(key))
            state.append(key + "\\" + name + "=" + registry.value(key, name).toString());
        for (const QString& sub : registry.subkeys(key))
            state += registryValues(key + "\\" + sub);
    }
    return state;
}

/// Every value of both parts of the registry, one a line.
std::string registryState()
{
    return registryValues("Software").join('\n').toStdString();
}

} // namespace

TEST(MsiInstall, WritesWhatTheExtractorFindsAndRemovesOnlyWhatItWrote)
{
    Product product;
    const QString package = makePackage(product);
    // Taken before the installation, so that values already there are not blamed on the product.
    const std::string registryBefore = registryState();
    ASSERT_EQ(installProduct(package, "EXTUI=1"), kSuccess);

    // A separate extraction of the same package gives the expected content, so the installer is
    // not measured against itself.
    const QStringList extracted =
        msitest::extractedFiles(package, support::scratchPath("extracted"));
    ASSERT_EQ(extracted.size(), 2);
    for (const QString& file : extracted) {
        // Drops the first folder of the extracted path, since programs() already stands for it:
        // "Program Files/Test/readme.txt" becomes "Test/readme.txt".
        const QString below = file.section('/', 1); // below "Program Files"
        EXPECT_EQ(support::readFile(programs() + "/" + below),
                  support::readFile(support::scratchPath("extracted") + "/" + file))
            << below.toStdString();
    }
    // Of the two files only the program may be made executable.
    EXPECT_TRUE(QFileInfo(programs() + "/Test/bin/hello").isExecutable());
    EXPECT_FALSE(QFileInfo(programs() + "/Test/readme.txt").isExecutable());
    EXPECT_EQ(support::run("desktop-file-validate", {menuEntry("Test Product")}).exitCode, 0);

    const platform::Registry machine = platform::Registry::machine();
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "UninstallString"),
              "MsiExec.exe /X" + product.productCode);
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayVersion"), "7.0.0");
    EXPECT_EQ(machine.string(R"(Software\Kavrel\Tests\Test Product)", "Folder"),
              programs() + "/Test/");
    EXPECT_EQ(relatedProducts(product.upgradeCode), QStringList{product.productCode});
    QString version;
    EXPECT_EQ(productInfo(product.productCode, "VersionString", &version), kSuccess);
    EXPECT_EQ(version, "7.0.0");
    // An unknown property of a known product and an unknown product have different results, and
    // callers can tell them apart.
    EXPECT_EQ(productInfo(product.productCode, "Nonsense", &version), kUnknownProperty);
    EXPECT_EQ(productInfo("{00000000-0000-0000-0000-000000000000}", "VersionString", &version),
              kUnknownProduct);

    // A file the installer did not write has to survive, and it keeps its folder alive too.
    support::writeFile(programs() + "/Test/mine.txt", "the user's own");
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, "EXTUI=1"), kSuccess);
    // The expected text is the folder's line, with nothing after the space, and the line of the
    // user's file. A menu entry or a stored package left behind would add lines and fail the
    // comparison.
    EXPECT_EQ(machineState(), (programs() + "/Test \n" + programs() + "/Test/mine.txt "
                               + QByteArray("the user's own").toHex())
                                  .toStdString());
    EXPECT_EQ(registryState(), registryBefore);
    EXPECT_EQ(queryProductState(product.productCode), InstallState::Unknown);
    // The first removal also took away the record of the product, so a second one finds nothing to
    // remove.
    EXPECT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kUnknownProduct);
}

TEST(MsiInstall, AnUpgradeReplacesTheOlderVersionAndAnOlderOneChangesNothing)
{
    Product old;
    Product newer;
    // A new product code with the same upgrade code and a higher version makes this an upgrade and
    // not a second product.
    newer.productCode = "{22222222-2222-3333-4444-555555555555}";
    newer.version = "7.1.0";
    newer.files.append(std::pair<QString, QByteArray>("added.txt", "new in 7.1\n"));
    const QString oldPackage = makePackage(old, "old");
    const QString newPackage = makePackage(newer, "new");

    ASSERT_EQ(installProduct(oldPackage, ""), kSuccess);
    ASSERT_EQ(installProduct(newPackage, ""), kSuccess);
    // The upgrade code now leads to the newer product alone, so the older one was removed and does
    // not stand beside it.
    EXPECT_EQ(relatedProducts(old.upgradeCode), QStringList{newer.productCode});
    EXPECT_TRUE(QFileInfo::exists(programs() + "/Test/added.txt"));
    EXPECT_FALSE(platform::Registry::machine().hasKey(kUninstall + old.productCode));

    const std::string files = machineState();
    const std::string values = registryState();
    // Only failure is asked for here, not a certain code. What counts is that files and registry
    // match the state taken just before.
    EXPECT_NE(installProduct(oldPackage, ""), kSuccess);
    EXPECT_EQ(machineState(), files);
    EXPECT_EQ(registryState(), values);
}

TEST(MsiInstall, AFolderThatAnUpgradeFoundSharedGoesWithTheLastProductThatUsesIt)
{
    // The suite and its stand-ins share their folder: when the suite is upgraded, the older
    // version has to leave the folder to the stand-ins, and the newer one did not make it.
    Product old;
    // The copy shares the upgrade code and the folder with the older version; only the product
    // code and the version change.
    Product newer = old;
    newer.productCode = "{22222222-2222-3333-4444-555555555555}";
    newer.version = "7.1.0";
    Product neighbour;
    neighbour.productCode = "{33333333-2222-3333-4444-555555555555}";
    // Its own upgrade code keeps the neighbour from being replaced by the upgrade, while it still
    // installs into the same folder.
    neighbour.upgradeCode = "{BBBBBBBB-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
    neighbour.name = "Neighbour";
    neighbour.files = {{"neighbour.txt", "beside the product\n"}};
    const std::string before = machineState();

    // The order is the point. The old version makes the folder, the neighbour joins it, and the
    // upgrade then removes the old version while the neighbour still needs the folder. The newer
    // version leaves last, so it has to remove a folder that it found already there.
    ASSERT_EQ(installProduct(makePackage(old, "old"), ""), kSuccess);
    ASSERT_EQ(installProduct(makePackage(neighbour, "neighbour"), ""), kSuccess);
    ASSERT_EQ(installProduct(makePackage(newer, "new"), ""), kSuccess);
    ASSERT_EQ(configureProduct(neighbour.productCode, 0, InstallState::Absent, ""), kSuccess);
    ASSERT_EQ(configureProduct(newer.productCode, 0, InstallState::Absent, ""), kSuccess);
    EXPECT_FALSE(QFileInfo::exists(programs() + "/Test"));
    EXPECT_EQ(machineState(), before);
}

TEST(MsiInstall, RefusesWhatItCannotCarryOutBeforeWritingAnything)
{
    struct Case
    {
        const char* what;
        QString extra;
        QString commandLine;
        std::uint32_t result;
    };
    // The first three rows spoil the package, the others only the command line of a good package.
    // In the third, &gt;= is the XML spelling of >=.
    const Case cases[] = {
        {"a launch condition on a property that is not set",
         R"(<Condition Message="Needs the dongle.">DONGLE</Condition>)", "", kInstallFailure},
        {"a custom action", R"(<CustomAction Id="Run" Property="X" Value="1"/>)", "",
         kPackageInvalid},
        {"a condition that cannot be decided",
         R"(<Condition Message="Old.">VersionNT &gt;= 600</Condition>)", "", kPackageInvalid},
        {"a transform that is not there", "", "TRANSFORMS=1031.mst", kTransformFailure},
        {"a patch", "", "PATCH=fix.msp", kPatchOpenFailed},
        {"a command line that is no list of properties", "", "/qn", kInvalidCommandLine},
    };
    const std::string registryBefore = registryState();
    for (const Case& c : cases) {
        Product product;
        product.extra = c.extra;
        // The extra text only defines the action; this schedules it. The row is found by its
        // description, so changing that text in the table alone would leave the action out of the
        // sequence.
        if (QString(c.what) == "a custom action")
            product.sequence = R"(<Custom Action="Run" After="InstallFiles"/>)";
        const QString package = makePackage(product);
        EXPECT_EQ(installProduct(package, c.commandLine), c.result) << c.what;
        // An empty state means that not even a folder or a stored copy of the package was left.
        // Nothing is installed between the rows, so this holds for each of them.
        EXPECT_EQ(machineState(), "") << c.what;
        EXPECT_EQ(registryState(), registryBefore) << c.what;
    }

    // The same condition passes once the command line sets the property, which shows that the
    // first row failed for the missing property and not for its form.
    Product needs;
    needs.extra = R"(<Condition Message="Needs the dongle.">DONGLE</Condition>)";
    EXPECT_EQ(installProduct(makePackage(needs), "DONGLE=1"), kSuccess);
}

TEST(MsiInstall, ACutCabinetOrACancelLeavesTheMachineAsItWas)
{
    // A product that is already there gives the rollback something to preserve: it must undo its
    // own work and leave this one untouched.
    Product first;
    ASSERT_EQ(installProduct(makePackage(first, "first"), ""), kSuccess);
    const std::string files = machineState();
    const std::string values = registryState();

    Product cut;
    cut.productCode = "{33333333-2222-3333-4444-555555555555}";
    cut.upgradeCode = "{BBBBBBBB-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
    cut.folder = "Cut";
    // Puts the cabinet beside the package as data.cab, where the test can shorten it without
    // damaging the package itself.
    cut.embedCabinet = false;
    // Each file is filled with its own letter, from 'a' for 0 to 't' for 19.
    for (int index = 0; index < 20; ++index)
        cut.files.append(std::pair<QString, QByteArray>(QString("data/%1.bin").arg(index),
                                                        QByteArray(20000, char(0x61 + index))));
    const QString package = makePackage(cut, "cut");
    const QString cabinet = QFileInfo(package).path() + "/data.cab";
    QFile file(cabinet);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Half of the cabinet is gone while the package still opens, so the fault lies in the files'
    // data and not in the package's description of them.
    file.resize(file.size() / 2);
    file.close();
    EXPECT_EQ(installProduct(package, ""), kInstallFailure);
    EXPECT_EQ(machineState(), files);
    EXPECT_EQ(registryState(), values);

    Product cancelled = cut;
    // With the cabinet inside the package its data is whole again, so only the cancel can end this
    // installation.
    cancelled.embedCabinet = true;
    int progressMessages = 0;
    setExternalUi(
        [&](std::uint32_t type, const QString&) {
            // The top byte of the type tells the kind of message. The counter is raised only for
            // progress messages, so the first 30 get no answer and the 31st is the first to be
            // cancelled.
            return (type & 0xFF000000) == kProgress && ++progressMessages > 30 ? kCancel
                                                                               : kNoAnswer;
        },
        filterBit(kProgress));
    EXPECT_EQ(installProduct(makePackage(cancelled, "cancelled"), ""), kUserExit);
    // The handler refers to a local counter, so it has to be taken away before the test ends.
    setExternalUi({}, 0);
    EXPECT_EQ(machineState(), files);
    EXPECT_EQ(registryState(), values);
}

TEST(MsiInstall, ReportsItsProgressInTwoPhasesAndNamesItsActions)
{
    QStringList messages;
    setExternalUi(
        [&](std::uint32_t type, const QString& text) {
            // Writes the kind as a hex digit and keeps the first eight words of the text. A
            // progress text such as "1: 0 2: 30 3: 0 4: 0" is exactly eight words, so it is kept
            // whole.
            messages.append(QString::number(type >> 24, 16) + " " + text.section(' ', 0, 7));
            return kNoAnswer;
        },
        filterBit(kProgress) | filterBit(kActionStart) | filterBit(kInitialize)
            | filterBit(kTerminate));
    Product product;
    ASSERT_EQ(installProduct(makePackage(product), ""), kSuccess);
    setExternalUi({}, 0);

    ASSERT_FALSE(messages.isEmpty());
    // The digits are the kinds asked for above: c opens the run, d closes it, a is progress and 8
    // is the start of an action. The first and last messages carry no text, so only the space
    // remains.
    EXPECT_EQ(messages.first(), "c ");
    EXPECT_EQ(messages.last(), "d ");
    // Both phases begin with a reset that gives a total after "2:"; the field after "4:" is 1
    // while the script is made and 0 while it is carried out.
    const qsizetype script = messages.indexOf(QRegularExpression("^a 1: 0 2: \\d+ 3: 0 4: 1$"));
    const qsizetype execution = messages.indexOf(QRegularExpression("^a 1: 0 2: 30 3: 0 4: 0$"));
    // indexOf gives -1 when nothing matches, so the first position is checked by itself; otherwise
    // a missing script phase would still let the comparison below it pass.
    EXPECT_GE(script, 0);
    EXPECT_GT(execution, script);
    // The action is announced once in the whole run, not once in each phase.
    EXPECT_TRUE(messages.filter(QRegularExpression("^8 Action .*InstallFiles")).size() == 1);
}

TEST(MsiInstall, AnotherRunningInstallationIsWaitedForASecondThenRefused)
{
    // Takes the lock under the very name the installer uses, so to the installer it looks as if
    // another installation were running.
    platform::NamedLock running(executeLockName());
    running.lock();
    EXPECT_EQ(installProduct(makePackage(Product()), ""), kAlreadyRunning);
    running.unlock();
}

TEST(MsiInstall, ARepairRewritesADeletedFileFromTheInstallSource)
{
    Product product;
    const QString package = makePackage(product);
    ASSERT_EQ(installProduct(package, ""), kSuccess);
    // Keeps the installed content, since the repair has to bring back the same bytes and not
    // merely a file of that name.
    const QByteArray readme = support::readFile(programs() + "/Test/readme.txt");
    QFile::remove(programs() + "/Test/readme.txt");

    EXPECT_EQ(configureProduct(product.productCode, 0, InstallState::Local, "REINSTALL=ALL"),
              kSuccess);
    EXPECT_EQ(support::readFile(programs() + "/Test/readme.txt"), readme);
    // A repair goes over the product's registration again, and this must not list it a second
    // time.
    EXPECT_EQ(relatedProducts(product.upgradeCode).size(), 1);

    // The package is the install source, so without it the request fails even though the product
    // itself is still installed.
    QFile::remove(package);
    EXPECT_EQ(configureProduct(product.productCode, 0, InstallState::Local, ""), kSourceAbsent);
}

TEST(MsiInstall, AValueThatWasThereWithTheSameDataStaysThroughARepairAndTheRemoval)
{
    Product product;
    const QString key = R"(Software\Kavrel\Tests\Test Product)";
    const platform::Registry machine = platform::Registry::machine();
    // What the suite's own list of machine values gives, as the package writes it too.
    ASSERT_TRUE(machine.setString(key, "Folder", programs() + "/Test/"));
    const QString package = makePackage(product);
    ASSERT_EQ(installProduct(package, ""), kSuccess);
    // The repair meets the value while the product is installed. It must not count it as the
    // product's from then on, or the removal below would take it away.
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Local, "REINSTALL=ALL"),
              kSuccess);

    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
    EXPECT_EQ(machine.string(key, "Folder"), programs() + "/Test/");
    // The counterpart: a value that the product did write goes, so the removal does not simply
    // leave the registry alone.
    EXPECT_FALSE(platform::Registry::user().value(key, "Menu").isValid())
        << "the value that the product wrote stayed";
}

TEST(MsiInstall, AMenuEntryShowsThePictureItsPackageCarriesUntilTheProductIsRemoved)
{
    Product product;
    // Starts with the eight bytes that open a PNG file, followed by plain text. No picture could
    // be drawn from it, so the test depends on the bytes being copied and not on their being
    // decoded.
    product.icon = QByteArray("\x89PNG\r\n\x1a\n", 8) + "the picture";
    const QString package = makePackage(product);
    ASSERT_EQ(installProduct(package, "EXTUI=1"), kSuccess);

    const QString entry = QString::fromUtf8(support::readFile(menuEntry("Test Product")));
    // The multiline option lets ^ and $ match at each line of the entry and not only at its two
    // ends.
    const QRegularExpressionMatch iconLine =
        QRegularExpression("^Icon=(.+)$", QRegularExpression::MultilineOption).match(entry);
    ASSERT_TRUE(iconLine.hasMatch()) << entry.toStdString();
    const QString icon = iconLine.captured(1);
    // The path has to be absolute, because the test then opens it directly, from whatever folder
    // it runs in.
    EXPECT_TRUE(QDir::isAbsolutePath(icon)) << icon.toStdString();
    EXPECT_EQ(support::readFile(icon), product.icon);
    EXPECT_EQ(support::run("desktop-file-validate", {menuEntry("Test Product")}).exitCode, 0);

    // The path read from the entry is used again after the repair, so the picture has to return to
    // the same place.
    QFile::remove(icon);
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Local, "REINSTALL=ALL"),
              kSuccess);
    EXPECT_EQ(support::readFile(icon), product.icon) << "a repair did not bring the picture back";

    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, "EXTUI=1"), kSuccess);
    EXPECT_FALSE(QFileInfo::exists(icon));
    // The folder was made for this product's picture, so removing only the picture is not enough.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(icon).path()))
        << "the product's picture folder stayed";
}

TEST(MsiInstall, ScheduleRebootAsksForARestart)
{
    Product product;
    product.sequence = R"(<ScheduleReboot After="InstallFinalize"/>)";
    // The installation does its work, but its result is the request for a restart in place of
    // plain success.
    EXPECT_EQ(installProduct(makePackage(product), ""), kRebootRequired);
}

TEST(MsiProducts, TheBytesFormAsksForALargerBufferAndTheCodesArePacked)
{
    Product product;
    ASSERT_EQ(installProduct(makePackage(product), ""), kSuccess);
    const QByteArray code = product.productCode.toUtf8();
    // A size of 0 leaves no room even for the terminator, so the call only reports the length
    // needed.
    std::uint32_t size = 0;
    char empty[1] = {'x'};
    EXPECT_EQ(productInfo(code.constData(), "InstalledProductName", empty, &size), kMoreData);
    // "Test Product" has 12 characters and the reported size leaves out the terminator, so a
    // buffer of 12 + 1 = 13 bytes is needed. The size passed in, by contrast, is that of the whole
    // buffer.
    EXPECT_EQ(size, 12u);
    char buffer[13];
    size = sizeof buffer;
    EXPECT_EQ(productInfo(code.constData(), "InstalledProductName", buffer, &size), kSuccess);
    EXPECT_STREQ(buffer, "Test Product");

    QString first;
    EXPECT_EQ(enumRelatedProducts(product.upgradeCode, 0, &first), kSuccess);
    EXPECT_EQ(first, product.productCode);
    // Index 0 gave the only related product, so index 1 is past the end. Callers count upwards
    // until they get this result.
    EXPECT_EQ(enumRelatedProducts(product.upgradeCode, 1, &first), kNoMoreItems);
    EXPECT_EQ(enumRelatedProducts("nonsense", 0, &first), kInvalidParameter);
    // The first three groups are reversed as a whole, so 9ABC becomes CBA9. In the last two the
    // digits are swapped in pairs, so 1234 becomes 2143. Braces and dashes drop out.
    EXPECT_EQ(packedCode("{12345678-9ABC-DEF0-1234-56789ABCDEF0}"),
              "87654321CBA90FED21436587A9CBED0F");
    EXPECT_TRUE(platform::Registry::machine().hasKey(
        R"(Software\Microsoft\Windows\CurrentVersion\Installer\UpgradeCodes\)"
        + packedCode(product.upgradeCode)));
}

TEST(MsiInstall, TheNextCallRollsBackAnInstallationThatWasKilled)
{
    Product first;
    ASSERT_EQ(installProduct(makePackage(first, "first"), ""), kSuccess);
    const std::string files = machineState();
    const std::string values = registryState();

    Product large;
    large.productCode = "{44444444-2222-3333-4444-555555555555}";
    large.upgradeCode = "{CCCCCCCC-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
    large.folder = "Large";
    // Many small files make the installation long enough to be caught in the middle.
    for (int index = 0; index < 1500; ++index)
        large.files.append(std::pair<QString, QByteArray>(QString("data/%1.txt").arg(index),
                                                          QByteArray(2000, 'x')));
    const QString package = makePackage(large, "large");

    // The installation runs as a process of its own, because killing one inside the test would end
    // the test as well.
    QProcess installation;
    installation.start(platform::findProgram("msiexec"), {"/i", package, "/q"});
    ASSERT_TRUE(installation.waitForStarted());
    const QString journal =
        platform::knownFolder(platform::Folder::CommonAppData) + "/Installer/Journal/journal";
    // More than 200 journal lines mean that the work is well under way. SIGKILL cannot be caught,
    // so the process gets no chance to tidy up after itself.
    ASSERT_TRUE(support::waitUntil([&] { return support::readFile(journal).count('\n') > 200; }));
    ::kill(pid_t(installation.processId()), SIGKILL);
    installation.waitForFinished();
    // Makes sure that the kill left traces; an installation stopped too early would give the
    // rollback nothing to prove.
    ASSERT_NE(machineState(), files);

    // The call is for the product that was never finished. It rolls the dead installation back
    // first, and the product is then unknown. The journal goes as well, so the same work is not
    // undone twice.
    EXPECT_EQ(configureProduct(large.productCode, 0, InstallState::Absent, ""), kUnknownProduct);
    EXPECT_EQ(machineState(), files);
    EXPECT_EQ(registryState(), values);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

TEST(MsiExec, APackageThatCannotBeOpenedIsNamedWithWhatIsWrongUnlessQuiet)
{
    const QString damaged =
        support::writeFile(support::scratchPath("damaged.msi"), QByteArray(3000, '\x5a'));
    const QString empty = support::writeFile(support::scratchPath("empty.msi"), "");
    const QString missing = support::scratchPath("missing.msi");
    const struct
    {
        QStringList arguments;
        QString told;
    } cases[] = {
        {{"/i", damaged}, damaged + ": The installation package cannot be opened: it is damaged"},
        {{"/i", empty}, empty + ": The installation package cannot be opened: it is empty."},
        {{"/i", missing},
         missing + ": The installation package cannot be opened: there is no such"},
        {{"/x", damaged}, damaged + ": The installation package cannot be opened: it is damaged"},
        {{"/i", damaged, "/q"}, {}},
    };
    for (const auto& [arguments, told] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const support::Finished msiexec = support::run("msiexec", arguments);
        // A process's exit status keeps only the low eight bits, so the installer's code is cut
        // down in the same way. The quiet run still returns it.
        EXPECT_EQ(msiexec.exitCode, int(platform::msi::kPackageOpenFailed & 0xFF));
        if (told.isEmpty()) {
            EXPECT_EQ(msiexec.errors, "");
        } else {
            EXPECT_TRUE(QString::fromUtf8(msiexec.errors).contains(told)) << msiexec.errors.data();
        }
    }
}

TEST(MsiInstall, ARemovalTakesAwayWhatItsProgramsRegisteredAndLeavesTheUsersOwnByteForByte)
{
    Product product;
    ASSERT_EQ(installProduct(makePackage(product), "EXTUI=1"), kSuccess);
    const QString program = programs() + "/Test/bin/hello";
    ASSERT_TRUE(QFileInfo(program).isExecutable());

    // The user's own: a class of another program, and default programs in the user's form.
    platform::Settings classes("HKCR");
    classes.setValue("Users.Thing/shell/Open/Command/.", "/usr/bin/true \"%1\"");
    const QString list = platform::knownFolder(platform::Folder::DesktopConfig) + "/mimeapps.list";
    // The comment, the missing semicolon and the spaces around the equals sign are deliberate: a
    // removal that rewrote the list in its own style would change them. MP4 already has the user's
    // default, while 3gp, registered below, has none.
    const QByteArray usersList = "# mine\n[Default Applications]\nvideo/mp4=usermovie.desktop\n"
                                 "text/plain = editor.desktop ;\n\n[Added Associations]\n"
                                 "video/mp4=usermovie.desktop;\n";
    support::writeFile(list, usersList);
    // Taken with what the installation wrote, which the removal takes away with the rest.
    const std::string registryBefore = registryState();

    // What the program registers for itself as it runs: file types, a protocol, an application
    // key and an automation class.
    for (const char* suffix : {"mp4", "3gp"}) {
        classes.setValue(QStringLiteral(".%1/.").arg(suffix),
                         QStringLiteral("Test.%1").arg(suffix));
        classes.setValue(QStringLiteral("Test.%1/DefaultIcon/.").arg(suffix), '"' + program + '"');
        classes.setValue(QStringLiteral("Test.%1/shell/Open/Command/.").arg(suffix),
                         '"' + program + "\" \"%1\"");
    }
    classes.setValue("tst/.", "URL:Test Protocol");
    classes.setValue("tst/URL Protocol", "");
    classes.setValue("tst/shell/open/command/.", '"' + program + "\" \"%1\"");
    classes.setValue("Applications/hello.exe/.", "Test Product");
    ASSERT_TRUE(platform::registerClass(
        {.classId = platform::Guid::of("{6D2F3A10-0101-4C5B-9E77-1A2B3C4D5E6F}"),
         .progId = "Test.Automation",
         .program = program,
         .arguments = {"/Automation"}}));
    ASSERT_TRUE(platform::mirrorFileAssociations());
    // Registering has to change the list, or finding the user's bytes in it at the end would prove
    // nothing.
    ASSERT_NE(support::readFile(list), usersList);

    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, "EXTUI=1"), kSuccess);
    const auto linesOf = [](const std::string& state) {
        return QString::fromStdString(state).split('\n');
    };
    QStringList stayed = linesOf(registryState());
    // Drops the lines that were there before the program registered. The two states cannot simply
    // be compared, because the removal also takes away the installation's own values. What is left
    // over can only come from the program.
    stayed.removeIf([&](const QString& line) { return linesOf(registryBefore).contains(line); });
    EXPECT_EQ(stayed.join('\n').toStdString(), "") << "what the program registered stayed";
    // The other program's class lies beside the removed ones and must still be there.
    EXPECT_EQ(classes.value("Users.Thing/shell/Open/Command/.").toString(), "/usr/bin/true \"%1\"");
    // The user's MP4 default has to come back exactly as it was, not merely lose the program's
    // entry.
    EXPECT_EQ(support::readFile(list).toStdString(), usersList.toStdString());
    const QString applications =
        platform::knownFolder(platform::Folder::DesktopData) + "/applications";
    EXPECT_EQ(QDir(applications).entryList(QDir::Files), QStringList());
}
