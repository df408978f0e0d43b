/*
 * Tests the checker that reports broken rules in an installer's configuration and skin. check()
 * runs the same steps for any folder: it attaches one checker to the configuration and to the
 * resources, parses the configuration file, has the skin's images looked up, and reads back what
 * the report wrote to a temporary stream. One test expects no errors for the shipped files; the
 * other writes broken files and looks for the exact messages, including line numbers.
 */
#include "installer/checker/configchecker.h"
#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/resources/installerresources.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace installer;

namespace {

/// What a checker wrote, and the checker's verdicts, for the configuration and skin of a folder.
struct Checked
{
    QString lines;
    int errors = 0;
};

// The folder is passed without a slash at its end, since one is added here. It must hold
// Installer/Configuration.icf and Installer/Graphic/Skin.icf.
Checked check(const QString& folder)
{
    std::FILE* stream = std::tmpfile();
    CConfigReport report(stream);
    CConfigChecker checker(report, folder + "/");
    CInstallerConfig config(nullptr);
    // The checker has to be attached before Parse(), because it reports on keys and sections while
    // the lines are read.
    config.SetChecker(&checker);
    CLineReader reader(support::readFile(folder + "/Installer/Configuration.icf"));
    config.Parse(reader);

    CInstallerResources resources(nullptr);
    resources.SetChecker(&checker);
    // Only the file names of the skin matter here. Each is checked against the graphics folder,
    // given with Windows separators as in the configuration's own paths.
    for (const auto& [id, file] : CInstallerResources::ParseTextFile(
             support::readFile(folder + "/Installer/Graphic/Skin.icf")))
        checker.CheckImageFile("Installer\\Graphic\\", file);

    // The stream was written last, and C requires a repositioning before it may be read. The
    // rewind also goes back to the first message.
    std::rewind(stream);
    QByteArray written;
    char block[4096];
    while (const std::size_t read = std::fread(block, 1, sizeof block, stream))
        written.append(block, qsizetype(read));
    // Closing a stream from tmpfile() also deletes its file.
    std::fclose(stream);
    return {QString::fromUtf8(written), report.errors()};
}

QByteArray utf16(const QString& text)
{
    // The text is put out as 16-bit units in the machine's byte order behind the mark FF FE, so
    // the result is right on little-endian machines. The length is given as 2 for the mark and as
    // two bytes for each unit of the text.
    return QByteArray("\xFF\xFE", 2)
           + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

TEST(ConfigChecker, TheShippedConfigurationAndSkinBreakNoRule)
{
    const Checked shipped = check(SUITE_SETUP_PAYLOAD);
    EXPECT_EQ(shipped.errors, 0) << shipped.lines.toStdString();
    EXPECT_FALSE(shipped.lines.contains("ERROR:")) << shipped.lines.toStdString();
}

TEST(ConfigChecker, ReportsTheRulesThatAConfigurationBreaks)
{
    const QString folder = support::scratchPath("broken");
    support::writeFile(
        folder + "/Installer/Configuration.icf",
        utf16("[GENERAL]\nMAINPACKAGE=PKG\nLANGUAGES=1033\nTEASERSHOWTYPE=recurring\n"
              "[TEASER]\nGRAPHICID=9999\nTEXTID=1\nFONTCOLOR=1,2,3\nFONTID=FONT1\n"
              "[FONT]\nTYPEFACENAME="
              + QString(33, 'x')
              + "\n"
                "[PKG 1]\nPACKAGENAME=a.exe\nPACKAGETYPE=MSI\nVERSION=1\n"
                "[VARIANT 1-1]\nSELECTINGLANGUAGES=1031\nVARIANTNAME=de.msi\n"
                "[GENERAL]\nADDONPACKAGES=PKG8\n"
                "[BLOCKING PRODUCT]\nUPGRADECODE={B}\nAFFECTEDPKGS=PKG9\n"
                "[OSSUPPORT]\nTARGETOS=WINXP\nTARGETSYSTEM=32\n"
                "[OSSUPPORT]\nTARGETOS=winxp\nTARGETSYSTEM=32\n"
                "[FONT]\nTYPEFACENAME=Second\n[FONT]\nTYPEFACENAME=Third\n"));
    support::writeFile(folder + "/Installer/Graphic/Skin.icf", utf16("701 missing.png\n"));
    const Checked broken = check(folder);
    // The messages are searched for as parts of the output, so some stop before a path or a length
    // that follows. Errors and warnings both go to the same output.
    for (const char* expected :
         {"ERROR: Key MAINPACKAGE in line 2 names no package or font: PKG.",
          "ERROR: Key TEASERSHOWTYPE in line 4 has the value recurring; allowed are RECURRING, "
          "ONCE.",
          "ERROR: Key GRAPHICID in line 6 has a value out of range: 9999.",
          "ERROR: The face name in FONT (line 11) is too long:",
          "ERROR: Key CONFIGFILEVERSION is missing in section GENERAL.",
          "WARNING: Package a.exe (PKG1) is of type MSI, but its name does not say so.",
          "ERROR: Image missing.png is missing in",
          "ERROR: ADDONPACKAGES names package 8, which is missing.",
          "ERROR: The blocking product {B} names package 9, which is missing.",
          "ERROR: WINXP 32 is listed twice in OSSUPPORT.",
          "ERROR: More than one FONT section serves every language.",
          "ERROR: Language 1031 of a variant of package a.exe is not one of LANGUAGES."})
        EXPECT_TRUE(broken.lines.contains(expected)) << expected << "\n"
                                                     << broken.lines.toStdString();
    // A second folder is needed because the first has fonts without LANGUAGES, which serve every
    // language. Here there is no FONT section at all, and each of the two languages gets its own
    // error.
    const QString fontless = support::scratchPath("fontless");
    support::writeFile(fontless + "/Installer/Configuration.icf",
                       utf16("[GENERAL]\nCONFIGFILEVERSION=2.0\nLANGUAGES=1033,1031\n"));
    support::writeFile(fontless + "/Installer/Graphic/Skin.icf", utf16(""));
    const Checked withoutFonts = check(fontless);
    for (const char* expected : {"ERROR: No FONT section serves language 1033.",
                                 "ERROR: No FONT section serves language 1031."})
        EXPECT_TRUE(withoutFonts.lines.contains(expected)) << expected << "\n"
                                                           << withoutFonts.lines.toStdString();

    // The whole configuration's rules report in their order: the systems before the fonts.
    EXPECT_LT(broken.lines.indexOf("listed twice in OSSUPPORT"),
              broken.lines.indexOf("More than one FONT section"));
}
