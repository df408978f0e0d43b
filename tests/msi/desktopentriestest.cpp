/*
 * Checks that removing a product also takes away the file association and log-in start that its
 * program set up for itself, while the user's choices for other programs stay. The test installs a
 * package, plays the program's part and then the user's, removes the product and looks at the
 * desktop files, the defaults list and the registry. It then installs again to see that the
 * program can register anew beside the user's kept choice.
 */
#include "support/wixlpackage.h"

#include "platform/autostart.h"
#include "platform/fileassociations.h"
#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/registry.h"

#include "support/files.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform::msi;

namespace {

QString installedProgram()
{
    return platform::knownFolder(platform::Folder::ProgramFiles) + "/Test/bin/hello";
}

QString desktopFile(const QString& name)
{
    return platform::knownFolder(platform::Folder::DesktopData) + "/applications/" + name;
}

// Read afresh from disk at each call, so an expectation sees what the last step left there.
QString defaultsList()
{
    return QString::fromUtf8(support::readFile(
        platform::knownFolder(platform::Folder::DesktopConfig) + "/mimeapps.list"));
}

/// What the installed program writes for itself, as the suite's programs do: MP4 files open with
/// it, and it starts at log-in.
void registerAsTheProgramDoes()
{
    // The extension names a class and the class names the command, so both values are needed
    // before the type opens with the program. Mirroring comes after them because it carries what
    // the registry says over to the desktop's own files.
    const platform::Registry user = platform::Registry::user();
    user.setString(R"(Software\Classes\.mp4)", {}, "Test.mp4");
    user.setString(R"(Software\Classes\Test.mp4\shell\Open\Command)", {},
                   '"' + installedProgram() + "\" \"%1\"");
    platform::mirrorFileAssociations();
    platform::setStartAtLogin("Test.Hello", true, {installedProgram(), "-tray"});
}

/// The user's own choices, for other programs.
void chooseAsTheUserDoes()
{
    support::writeFile(desktopFile("viewer.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n");
    platform::setStartAtLogin("Mine", true, {"/usr/bin/true"});
    // The user's line is put in right behind the section's heading. Without that heading the
    // replacement changes nothing, so this has to run after the program's registration has filled
    // the list.
    QString list = defaultsList();
    list.replace("[Default Applications]\n",
                 "[Default Applications]\nvideo/x-matroska=viewer.desktop;\n");
    support::writeFile(platform::knownFolder(platform::Folder::DesktopConfig) + "/mimeapps.list",
                       list.toUtf8());
}

} // namespace

TEST(MsiDesktop, ARemovalTakesAwayWhatItsProgramsRegisteredWhichTheyRegisterAgainOnceReinstalled)
{
    msitest::Product product;
    const QString package = msitest::makePackage(product);
    ASSERT_EQ(installProduct(package, ""), kSuccess);
    registerAsTheProgramDoes();
    chooseAsTheUserDoes();
    // These make sure that the registration took effect; otherwise the checks after the removal
    // would pass with nothing to remove.
    ASSERT_TRUE(QFileInfo::exists(desktopFile("kavrel-open-mp4.desktop")));
    ASSERT_TRUE(defaultsList().contains("video/mp4=kavrel-open-mp4.desktop;"));
    ASSERT_TRUE(platform::startsAtLogin("Test.Hello"));

    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
    EXPECT_FALSE(QFileInfo::exists(desktopFile("kavrel-open-mp4.desktop")));
    EXPECT_FALSE(defaultsList().contains("kavrel-open-mp4.desktop"))
        << defaultsList().toStdString();
    EXPECT_FALSE(platform::startsAtLogin("Test.Hello"));
    // The type is looked up in two ways, so that neither a leftover desktop entry nor a leftover
    // registry value can go unseen.
    EXPECT_TRUE(platform::programOpening(".mp4").isEmpty());
    EXPECT_TRUE(platform::openCommandFor(".mp4").isEmpty()) << "the registry kept the type";
    EXPECT_FALSE(QFileInfo::exists(platform::knownFolder(platform::Folder::DesktopData)
                                   + "/mime/packages/kavrel.xml"));
    // The user's own choices for other programs stay as they were.
    EXPECT_TRUE(defaultsList().contains("video/x-matroska=viewer.desktop;"));
    EXPECT_TRUE(QFileInfo::exists(desktopFile("viewer.desktop")));
    EXPECT_TRUE(platform::startsAtLogin("Mine"));

    ASSERT_EQ(installProduct(package, ""), kSuccess);
    // Only the program registers again here. The user's line checked at the end is therefore the
    // one that outlived both the removal and the new registration.
    registerAsTheProgramDoes();
    EXPECT_TRUE(QFileInfo::exists(desktopFile("kavrel-open-mp4.desktop")));
    EXPECT_TRUE(defaultsList().contains("video/mp4=kavrel-open-mp4.desktop;"));
    EXPECT_EQ(platform::programOpening(".mp4"), installedProgram());
    EXPECT_TRUE(defaultsList().contains("video/x-matroska=viewer.desktop;"));
}
