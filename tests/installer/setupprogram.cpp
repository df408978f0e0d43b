/*
 * Builds a complete setup program for a test. The constructor writes a payload tree of packages,
 * texts and configuration, packs it with 7z, and appends a marker and the archive to the bytes of
 * the installer program. The result is a single executable that run() starts, while the tree stays
 * on disk for tests that copy or compare it.
 */
#include "setupprogram.h"

#include "textfiles.h"

#include "installer/payload/installerpayload.h"

#include "platform/resolver.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace installertest {

SetupProgram::SetupProgram(const QList<Package>& packages, const QString& rules,
                           const QString& general, const QMap<QString, QByteArray>& files)
{
    m_tree = support::scratchPath("payload");
    // The scratch names are fixed, so a tree from an earlier object must go first, or its files
    // would be packed as well.
    QDir(m_tree).removeRecursively();
    // `general` follows straight after the GENERAL lines and so belongs to that section. It has to
    // end with a line break, or the next section's header would run on from its last line.
    QString configuration =
        "[GENERAL]\nCONFIGFILEVERSION=2.0\nTARGETFOLDER=Tests\nMANUFACTURER=Kavrel\n"
        "MAINPACKAGE=PKG1\nLANGUAGES=1033\nDEFAULTLANGUAGE=1033\n"
        + general;
    configuration += rules;
    int number = 1;
    // The position in the list gives the section number: the first package becomes PKG 1, which
    // MAINPACKAGE names.
    for (const Package& package : packages) {
        const QString msi = msitest::makePackage(package.product, package.directory);
        put("Packages/" + package.directory + "/Setup/" + package.directory + ".msi",
            support::readFile(msi));
        // A cabinet outside the package has to travel beside it. The directory name "Broken" is
        // the exception: its cabinet is left out so that its installation fails.
        if (!package.product.embedCabinet && package.directory != "Broken")
            put("Packages/" + package.directory + "/Setup/data.cab",
                support::readFile(QFileInfo(msi).path() + "/data.cab"));
        put("Packages/" + package.directory + "/Language/" + package.directory + "1033.txt",
            utf16("1 " + package.product.name + "\n"));
        // The calls fill the lowest numbers left: %1 first, then %2 to %6 together, then %7. The
        // package's own settings are added afterwards, so a percent sign in them is not taken for
        // a placeholder.
        configuration +=
            QString(
                "[PKG %1]\nPACKAGENAME=%2.msi\nPACKAGETYPE=MSI\nPACKAGEDIRECTORY=%2\nVERSION=%3\n"
                "UPGRADECODE=%4\nPRODUCTGUID=%5\nLANGFILEPREFIX=%2\nPKGLANGUAGES=%6\n"
                "REQUIREDDISKSPACE=%7\n")
                .arg(number++)
                .arg(package.directory, package.product.version, package.product.upgradeCode,
                     package.product.productCode, package.languages)
                .arg(package.megabytes)
            + package.settings;
    }
    put("Installer/Configuration.icf", utf16(configuration));
    put("Installer/Graphic/Skin.icf", utf16("701 logo.png\n"));
    put("Installer/Language/Installer_eng-us.txt",
        utf16(
            "1708 The installation failed.\n20123 Not an administrator.\n"
            "20128 Your computer must be restarted to complete the installation. Restart now?\n"));
    // Written last, so that a file with the path of one written above replaces it.
    for (auto file = files.begin(); file != files.end(); ++file)
        put(file.key(), file.value());

    const QString archive = support::scratchPath("payload.7z");
    // The 7z command "a" adds to an archive that exists, which would keep old entries.
    QFile::remove(archive);
    // An expectation, because googletest's fatal assertions cannot be used in a constructor. The
    // "/." packs the contents of the tree without a folder around them.
    EXPECT_EQ(support::run("7z", {"a", "-ms=off", "-bd", archive, m_tree + "/."}).exitCode, 0);
    QByteArray program = support::readFile(platform::findProgram("installer"));
    program += installer::payloadMarker() + support::readFile(archive);
    m_path = support::writeFile(support::scratchPath("setup/KavrelSetup"), program);
    // The program was written as plain data, so its owner needs the right to execute it.
    QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::ExeOwner);
}

void SetupProgram::put(const QString& relative, const QByteArray& content) const
{
    support::writeFile(m_tree + "/" + relative, content);
}

// The second file has the same path and content in each product made here. Products "Main" and
// "Extra" in one target therefore leave three files, not four.
msitest::Product product(const QString& code, const QString& upgrade, const QString& name)
{
    msitest::Product made;
    made.productCode = code;
    made.upgradeCode = upgrade;
    made.name = name;
    made.files = {{name + "/readme.txt", name.toUtf8() + "\n"}, {"shared.txt", "shared\n"}};
    return made;
}

// Quoting "$@" keeps an argument with spaces on one line. The path stands between single quotes in
// the script, so it may contain spaces but no single quote. The rename happens only if the writing
// succeeded.
QByteArray argumentRecorder(const QString& record)
{
    const QByteArray path = record.toUtf8();
    return "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + path + ".part' && mv '" + path
           + ".part' '" + path + "'\n";
}

} // namespace installertest
