/*
 * Tests the installer's configuration from the bytes of the file up to the finished records:
 * splitting into lines, headers and keys, linking packages, variants and product rules, fonts, the
 * update description, command-line options, writing the configuration back, registry entries and
 * version numbers. Most tests pass a short text to parse(), which encodes it as UTF-16 and runs it
 * through CLineReader and CInstallerConfig::Parse(), and then ask the configuration for results.
 * The registry tests change the shared user and machine registry, and the run-once test starts a
 * real program.
 */
#include "setupprogram.h"
#include "textfiles.h"

#include "installer/config/commandlinetokenizer.h"
#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/services/installermsi.h"

#include "platform/folders.h"
#include "platform/registry.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace installer;
using installertest::utf16;

namespace {

// The text goes through utf16() first, because the reader works on encoded bytes and the
// configuration expects a mark in front of them.
std::unique_ptr<CInstallerConfig> parse(const QString& text)
{
    auto config = std::make_unique<CInstallerConfig>(nullptr);
    CLineReader reader(utf16(text));
    config->Parse(reader);
    return config;
}

// Returns the lines that ReadLine() gives, each with its line number behind "@", so that one
// comparison checks both text and counting.
QStringList readAll(const QByteArray& bytes)
{
    CLineReader reader(bytes);
    // Passes over the mark that utf16() puts in front; otherwise it would become part of the first
    // line.
    reader.SkipCharacters(1);
    QStringList lines;
    QString line;
    while (reader.ReadLine(line, 260))
        lines.append(line + "@" + QString::number(reader.GetLine()));
    return lines;
}

// The pointer belongs to the configuration and must not be used after it is gone. An index that is
// not found is reported as a failure and gives null.
PackageRecord* package(const CInstallerConfig& config, int index)
{
    PackageRecord* found = nullptr;
    EXPECT_TRUE(config.GetPackage(index, found));
    return found;
}

} // namespace

TEST(LineReader, CutsLongLinesDropsCarriageReturnsAndCountsEveryLine)
{
    const QString longLine = QString(259, 'a') + "XY" + "rest";
    EXPECT_EQ(readAll(utf16("one  \r\n\r\n two\n" + longLine + "\n")),
              QStringList({"one@1", " two@3", QString(259, 'a') + "@4", "Yrest@5"}));
    // A carriage return without a line feed also ends the line, and the character after it is
    // swallowed: "KEY=1" arrives as "EY=1". The last line needs no line end.
    EXPECT_EQ(readAll(utf16("[GENERAL]\rKEY=1\rNEXT=2")),
              QStringList({"[GENERAL]@1", "EY=1@2", "EXT=2@3"}));

    CLineReader reader(utf16("first\nsecond\n"));
    reader.SkipCharacters(1);
    QString line;
    ASSERT_TRUE(reader.ReadLine(line));
    ASSERT_TRUE(reader.ReadLine(line));
    // Taking the line back also lowers the line count from 2 to 1, so the next read gives "second"
    // again with its right number.
    reader.UnreadLine();
    EXPECT_EQ(reader.GetLine(), 1u);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST(ConfigLexis, HeadersKeysAndColoursReadAsTheFileFormatSays)
{
    struct Header
    {
        QString line;
        bool header;
        QString name;
        int first;
        int second;
    };
    // Names must be in capitals and the bracket must be the first character, while text behind the
    // closing bracket is ignored. A zero takes no place among the numbers: "0-2" gives 2 as the
    // first number and 0 as the second, whereas "2-1" gives 2 and 1.
    const Header headers[] = {
        {"[PKG 3]", true, "PKG", 3, 0},
        {"[PKG3]", true, "PKG", 3, 0},
        {"[ PKG 3 ]", true, "PKG", 3, 0},
        {"[VARIANT 2-1]", true, "VARIANT", 2, 1},
        {"[VARIANT 0-2]", true, "VARIANT", 2, 0},
        {"[Pkg 3]", false, "", 0, 0},
        {" [PKG 1]", false, "", 0, 0},
        {"[PKG 1] // a comment", true, "PKG", 1, 0},
        {"[BLOCKING PRODUCT]", true, "BLOCKING PRODUCT", 0, 0},
        {QString::fromUtf8("[PKG \u0663]"), false, "", 0, 0}, // a digit of another script
    };
    for (const Header& h : headers) {
        QString name;
        // Starting at -1 shows that the call sets both numbers itself, even to 0 where the header
        // has none.
        int first = -1;
        int second = -1;
        EXPECT_EQ(CInstallerConfig::ParseSectionHeader(h.line, name, first, second), h.header)
            << h.line.toStdString();
        if (h.header) {
            EXPECT_EQ(name, h.name);
            EXPECT_EQ(first, h.first) << h.line.toStdString();
            EXPECT_EQ(second, h.second) << h.line.toStdString();
        }
    }

    QString key;
    QString value;
    // The key is turned into capitals but blanks around the equals sign stay, so "PACKAGENAME = x"
    // gives a key with a blank at its end, which differs from "PACKAGENAME". A line with nothing
    // behind the sign is refused.
    EXPECT_TRUE(CInstallerConfig::SplitKeyValue("packagename=x", key, value));
    EXPECT_EQ(key, "PACKAGENAME");
    EXPECT_TRUE(CInstallerConfig::SplitKeyValue("PACKAGENAME = x", key, value));
    EXPECT_EQ(key, "PACKAGENAME ");
    EXPECT_EQ(value, " x");
    EXPECT_FALSE(CInstallerConfig::SplitKeyValue("CUSTOMACTIONPRE=", key, value));

    // Red is the lowest byte: "1,2,3" becomes 0x030201. A part above 255 keeps its low byte, so
    // 300 gives 300 - 256 = 44. Of 1000 only the first three digits count, giving 100; the low
    // byte of 1000 would be 232.
    const std::pair<QString, ColorRef> colors[] = {
        {"0, 0,255", 0xFF0000},
        {"300,0,0", 44},
        {"1000,0,0", 100},
        {"1,2,3", 0x030201},
    };
    for (const auto& [text, expected] : colors) {
        ColorRef color = 0;
        CInstallerConfig::ParseColor(color, text);
        EXPECT_EQ(color, expected) << text.toStdString();
    }
}

TEST(ConfigPackages, KindsOrderVariantsAndRulesAreLinkedAsTheyAreRead)
{
    const auto config = parse(
        "[REQUIRED PRODUCT]\nUPGRADECODE=AAAA\nVERSIONMAX=2\n"
        "[GENERAL]\nMAINPACKAGE=PKG2\nADDONPACKAGES=PKG3, PKG4\nTHIRDPARTYPACKAGES=PKG4,PKG5\n"
        "[VARIANT 2-1]\nVARIANTNAME=early.msi\n"
        "[PKG 1]\nPACKAGENAME=hidden.msi\nEXETIMEOUT=0\nUNINSTALLMODE=always\n"
        "[PKG 5]\nPACKAGENAME=other.exe\nTARGETOSS=winxp, Win7, WIN99\n"
        "[PKG 2]\nPACKAGENAME=main.msi\nPRODUCTGUID={11111111-2222-3333-4444-555555555555}\n"
        "[VARIANT 2-1]\nSELECTINGLANGUAGES=1031,1036\nVARIANTNAME=german.msi\n"
        "[PKG 3]\nPACKAGENAME=addon.msi\n"
        "[BLOCKING PRODUCT]\nUPGRADECODE={BBBB}\n"
        "[PKG 4]\nPACKAGENAME=both.msi\n");
    ASSERT_EQ(config->GetPackageCount(), 5u);
    QStringList order;
    for (int index = 0; index < 5; ++index)
        order.append(package(*config, index)->packageName + ":"
                     + QString::number(package(*config, index)->kind));
    // The packages are sorted by kind and not by their place in the file: hidden (3), main (1),
    // add-on (2), third party (4). The first is hidden because GENERAL does not name it. PKG4 is
    // in both lists and counts as an add-on.
    EXPECT_EQ(order, QStringList({"hidden.msi:3", "main.msi:1", "addon.msi:2", "both.msi:2",
                                  "other.exe:4"}));
    EXPECT_EQ(config->GetMainPackageIndex(), 1);

    PackageRecord* hidden = package(*config, 0);
    EXPECT_EQ(hidden->exeTimeout, 0);
    EXPECT_EQ(hidden->uninstallMode, 0);
    // A product rule without AFFECTEDPKGS goes to the package read next after it. The required
    // product stands before PKG 1 and lands there, and the blocking product stands before PKG 4
    // and lands at index 3. Missing braces are added to the upgrade code.
    EXPECT_EQ(hidden->requiredProducts.size(), 1u);
    EXPECT_EQ(hidden->requiredProducts.front()->upgradeCode, "{AAAA}");
    EXPECT_TRUE(hidden->blockingProducts.empty());
    EXPECT_EQ(package(*config, 3)->blockingProducts.size(), 1u);
    // Systems are recognised in any case, and the unknown WIN99 is dropped from the set.
    EXPECT_EQ(package(*config, 4)->targetOss, (OsSet{2, 4}));
    // A package without EXETIMEOUT gets 600000, while the explicit 0 of the first package is kept
    // as 0.
    EXPECT_EQ(package(*config, 4)->exeTimeout, 600000);
    // The variant that stands before its package is dropped, because there is no PKG 2 yet to
    // attach it to; only the later one remains.
    ASSERT_EQ(package(*config, 1)->variants.size(), 1u);
    EXPECT_EQ(package(*config, 1)->variants.front()->variantName, "german.msi");

    // Removing the main package takes it out of the list but keeps its record, which is still
    // reached with the index -1, the same value that GetMainPackageIndex() now returns.
    ASSERT_TRUE(config->RemovePackageAt(1, false));
    EXPECT_EQ(config->GetMainPackageIndex(), -1);
    EXPECT_EQ(package(*config, -1)->packageName, "main.msi");

    // The reference "pkg2" in small letters is not recognised, so the package stays hidden instead
    // of becoming the main one.
    const auto first = parse("[GENERAL]\nMAINPACKAGE=pkg2\n[PKG 2]\nPACKAGENAME=a\n");
    EXPECT_EQ(package(*first, 0)->kind, kHiddenPackage);
}

TEST(ConfigGeneral, LoggingTeasersAndTheEmptyFile)
{
    // The letters are read in either case, but the option must start with a slash: "-L*" sets
    // nothing. The star gives 0xFDF, "v" adds 0x1000, and "+" turns on appending without changing
    // the mode.
    const std::tuple<QString, std::uint32_t, bool> logs[] = {
        {"/l*v log.txt", 0x1FDF, false}, {"/L+*", 0xFDF, true}, {"-L*", 0, false}};
    for (const auto& [value, mode, append] : logs) {
        const auto config = parse("[GENERAL]\nLOGGINGSTRING=" + value + "\n");
        EXPECT_EQ(config->GetLogSettings().mode, mode) << value.toStdString();
        EXPECT_EQ(config->GetLogSettings().append, append) << value.toStdString();
    }
    const auto twice = parse("[GENERAL]\nLOGGINGSTRING=/L+*\n[GENERAL]\nLOGGINGSTRING=/lv\n");
    EXPECT_EQ(twice->GetLogSettings().mode, 0x1000u) << "the later value replaces the earlier";
    EXPECT_FALSE(twice->GetLogSettings().append);
    // The value is compared with its case: "recurring" is not recognised and gives 1, "RECURRING"
    // gives 2.
    EXPECT_EQ(parse("[GENERAL]\nTEASERSHOWTYPE=recurring\n")->GetTeaserShowType(), 1);
    EXPECT_EQ(parse("[GENERAL]\nTEASERSHOWTYPE=RECURRING\n")->GetTeaserShowType(), 2);

    QPalette palette = QGuiApplication::palette();
    const QPalette before = palette;
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
    // The palette is changed only around the parsing and put back before the checks. The colour
    // found below therefore shows that the configuration took it over while it was being built,
    // not when it was asked for.
    QGuiApplication::setPalette(palette);
    const auto empty = parse("");
    QGuiApplication::setPalette(before);
    EXPECT_EQ(empty->GetPackageCount(), 0u);
    EXPECT_EQ(empty->GetCaptionTextColor(), 0xF5F5F5u);
    EXPECT_EQ(empty->GetDimmedTextColor(), 0x030201u) << "the desktop's colour of disabled text";
    EXPECT_TRUE(empty->GetShowSplash() == false);

    auto unmarked = std::make_unique<CInstallerConfig>(nullptr);
    // The second argument leaves out the mark at the start. The same text then yields no
    // manufacturer.
    CLineReader reader(utf16("[GENERAL]\nMANUFACTURER=Kavrel\n", false));
    unmarked->Parse(reader);
    EXPECT_EQ(unmarked->GetManufacturer(), "");
}

TEST(ConfigAuxiliary, FontsByNumberAndLanguageAndTheUpdateDescription)
{
    const auto config = parse("[FONT 5]\nTYPEFACENAME=First\nLANGUAGES=1031\n"
                              "[FONT 7]\nTYPEFACENAME="
                              + QString(32, 'x')
                              + "\n"
                                "[FONT 9]\nTYPEFACENAME=Second\n"
                                "[OSSUPPORT]\nTARGETOS=WINXP\n"
                                "[WEB UPDATE]\nSERVER=https://example.invalid\n");
    FontRecord font;
    // The number is a place in the list counted from 1, not the number in the section's header.
    // The font with a name of 32 characters is dropped, so the second place goes to [FONT 9].
    EXPECT_TRUE(config->FindFont(font, 2, 0, false));
    EXPECT_EQ(font.typefaceName, "Second");
    // There is no third font, so the search falls back to the language, and 1031 finds the font
    // made for it. With the number 0 and language 1049, the font without LANGUAGES serves instead.
    EXPECT_TRUE(config->FindFont(font, 3, 1031, false));
    EXPECT_EQ(font.typefaceName, "First");
    EXPECT_TRUE(config->FindFont(font, 0, 1049, false));
    EXPECT_EQ(font.typefaceName, "Second");
    // With the last argument true, the font at the given place must also serve the language. The
    // first one serves only 1031, and no other is taken in its stead.
    EXPECT_FALSE(config->FindFont(font, 1, 1049, true));
    // A system without TARGETSYSTEM is not counted, and a web update section that gives only a
    // server is not enabled.
    EXPECT_EQ(config->GetOsSupportCount(), 0u);
    WebUpdateRecord web;
    EXPECT_FALSE(config->GetWebUpdate(web));
    EXPECT_FALSE(web.enabled);

    // For a localised update the key with the language's suffix comes first and the plain key
    // stands in for it: "ger" has its own server and hash, while "fin" has neither and gets the
    // general ones. The file name is built from name, language and extension.
    const QString description = "LOCALISED=1\nFILE=Setup\nEXTENSION=exe\nSERVER=a\nSERVER_ger=b\n"
                                "SHA256=aaaa\nSHA256_ger=bbbb\n";
    UpdateRecord update;
    ASSERT_TRUE(config->ParseUpdateDescription(utf16(description), "ger", update));
    EXPECT_EQ(update.server, "b");
    EXPECT_EQ(update.fileName, "Setup_ger.exe");
    EXPECT_EQ(update.sha256, "bbbb");
    ASSERT_TRUE(config->ParseUpdateDescription(utf16(description), "fin", update));
    EXPECT_EQ(update.server, "a");
    EXPECT_EQ(update.fileName, "Setup_fin.exe");
    EXPECT_EQ(update.sha256, "aaaa");
    ASSERT_TRUE(config->ParseUpdateDescription(
        utf16(QString(description).replace("LOCALISED=1", "LOCALISED=0")), "ger", update));
    // Without localisation the file name is taken as it stands, with neither language nor
    // extension added.
    EXPECT_EQ(update.fileName, "Setup");
}

TEST(ConfigCommandLine, OptionsKeepTheirValuesAndTheirCase)
{
    // FromArguments() rebuilds one command line from separate arguments. Each value is put in
    // quotes, so blanks survive, and quotes inside are escaped. Only the first equals sign parts
    // name and value, so "/O=NAME=…" keeps the second one. An argument without a slash is left
    // out.
    const QString text = CCommandLineTokenizer::FromArguments(
        {"/SILENT=sgw", "/TARGET=/home/me/My Apps", "/EXCLUDE=A;;B", R"(/O=NAME="x")", "stray"});
    EXPECT_EQ(text, R"(/SILENT="sgw" /TARGET="/home/me/My Apps" /EXCLUDE="A;;B" /O="NAME=\"x\"")");

    CCommandLineTokenizer tokenizer(text + R"( /TARGET=C:\Apps /LOG="OFF")");
    QString name;
    QStringList values;
    // The result is the number of values, so "A;;B" gives 2 because its empty part is skipped.
    // Negative results are errors.
    EXPECT_EQ(tokenizer.NextOption(name, values), 1);
    EXPECT_EQ(name, "SILENT");
    EXPECT_EQ(values, QStringList{"sgw"});
    EXPECT_EQ(tokenizer.NextOption(name, values), 1);
    EXPECT_EQ(values, QStringList{"/home/me/My Apps"});
    EXPECT_EQ(tokenizer.NextOption(name, values), 2);
    EXPECT_EQ(values, QStringList({"A", "B"}));
    EXPECT_EQ(tokenizer.NextOption(name, values), 1);
    EXPECT_EQ(values, QStringList{R"(NAME="x")"});
    // The unquoted value also ends the reading before /LOG, although that option is well formed.
    EXPECT_EQ(tokenizer.NextOption(name, values), -1); // a value list without its quote ends it

    // Eleven values in one option give the error -2 instead of a shortened list.
    QString eleven;
    for (int index = 0; index < 11; ++index)
        eleven += QString("V%1;").arg(index);
    CCommandLineTokenizer tooMany("/EXCLUDE=\"" + eleven + "\"");
    EXPECT_EQ(tooMany.NextOption(name, values), -2);

    // The file's settings come first and the command line is applied on top of them. The silent
    // mode ends as "SGW" in capitals, the custom options are added to those of the file with a
    // blank between, and the excluded package is taken out of the list. Six of the seven options
    // count; a maintenance value of "X" requests nothing.
    const auto config = parse("[GENERAL]\nSILENTMODE=W\nCOMMONCUSTOMOPTIONS=A=1\nMAINPACKAGE=PKG1\n"
                              "[PKG 1]\nPACKAGENAME=main.msi\n[PKG 2]\nPACKAGENAME=contacts.msi\n");
    EXPECT_EQ(
        config->ParseCommandLine(
            R"(/SILENT="SGX" /S="sgw" /O="ALLUSERS=1" /P="fix.msp" /EXCLUDE="contacts.msi" /D="autorun" /MAINTENANCE="X")"),
        6);
    EXPECT_EQ(config->GetSilentMode(), "SGW");
    EXPECT_EQ(config->GetCommonCustomOptions(), "A=1 ALLUSERS=1");
    EXPECT_EQ(config->GetPackageCount(), 1u);
    EXPECT_EQ(package(*config, 0)->patches, std::vector<QString>{"fix.msp"});
    EXPECT_TRUE(config->IsAutorunDisabled());
    EXPECT_FALSE(config->IsMaintenanceRequested());
    EXPECT_FALSE(config->ParseOption("SILENT", {}));
    // A relative folder makes the option fail, yet the request to unpack is remembered, so a
    // caller has to look at both.
    EXPECT_TRUE(config->ParseOption("UNPACK", {"relative/folder"}) == false
                && config->IsUnpackRequested());
}

TEST(ConfigPackages, DiskSpaceOfPackagesThatNameNoneIsNone)
{
    const auto config =
        parse("[GENERAL]\nMAINPACKAGE=PKG1\n[PKG 1]\nPACKAGENAME=a\nREQUIREDDISKSPACE=5\n"
              "[PKG 2]\nPACKAGENAME=b\n[PKG 3]\nPACKAGENAME=c\nREQUIREDDISKSPACE=7\n");
    // The package without a figure adds nothing: 5 + 0 + 7 = 12.
    EXPECT_EQ(config->GetTotalRequiredDiskSpace(nullptr, 1033), 12u);
}

TEST(ConfigWriter, AWrittenConfigurationReadsBackWithTheSameLinks)
{
    const auto config =
        parse("[GENERAL]\nMAINPACKAGE=PKG7\nADDONPACKAGES=PKG3\nLANGUAGES=1033,1031\n"
              "MANUFACTURER=Kavrel\nTEXTCOLOR=1,2,3\n"
              "[BLOCKING PRODUCT]\nUPGRADECODE={BBBB}\nAFFECTEDPKGS=PKG3\nVERSIONMIN=1\n"
              "[PKG 3]\nPACKAGENAME=addon.msi\nPACKAGETYPE=MSI\nVERSION=1.0\n"
              "[PKG 7]\nPACKAGENAME=main.msi\nPACKAGETYPE=MSI\nVERSION=7.0\n"
              "[VARIANT 7-1]\nSELECTINGLANGUAGES=1031\nVARIANTNAME=de.msi\nREQUIREDDISKSPACE=3\n");
    QString text;
    QTextStream stream(&text);
    config->WriteAll(stream);
    stream.flush();
    const auto again = parse(text);
    ASSERT_EQ(again->GetPackageCount(), 2u);
    // Packages are looked up by their role or file name and not by section number, so the test
    // holds even if the writer numbers the sections differently.
    EXPECT_EQ(package(*again, again->GetMainPackageIndex())->packageName, "main.msi");
    EXPECT_EQ(package(*again, again->GetMainPackageIndex())->variants.front()->requiredDiskSpace,
              3);
    PackageRecord* addon = nullptr;
    ASSERT_TRUE(again->FindPackage("addon.msi", addon));
    EXPECT_EQ(addon->kind, kAddOnPackage);
    // The link from the blocking product to PKG3 has to survive the writing: the rule must come
    // back on the add-on and not on the main package.
    ASSERT_EQ(addon->blockingProducts.size(), 1u);
    EXPECT_EQ(addon->blockingProducts.front()->versionMin, "1");
    EXPECT_EQ(again->GetLanguages(), (std::vector<int>{1033, 1031}));
    EXPECT_EQ(again->GetTextColor(), 0x030201u);
}

TEST(ConfigRegistry, TheProductRecordAndItsEmptyParentsGoTogether)
{
    const auto config = parse("[GENERAL]\nMANUFACTURER=Kavrel\n");
    const QString code = "{11111111-2222-3333-4444-555555555555}";
    const QString other = "{21111111-2222-3333-4444-555555555555}";
    // An empty folder is refused before anything is written, so not even the parent key appears.
    EXPECT_FALSE(config->SetRegTargetFolder(code, ""));
    EXPECT_FALSE(platform::Registry::machine().hasKey(R"(SOFTWARE\Kavrel\Installer)"));
    ASSERT_TRUE(config->SetRegLangID(code, 1031));
    ASSERT_TRUE(config->SetRegLangID(other, 1033));
    int language = 0;
    EXPECT_EQ(config->GetRegLangID(code, language), 1031);
    EXPECT_TRUE(platform::Registry::machine().hasKey(R"(SOFTWARE\Kavrel\Installer\)" + code));
    // The parent key stays as long as the other product has an entry below it. Deleting the second
    // product leaves it empty, and it goes too. Asking for a deleted product's language then gives
    // -1.
    EXPECT_TRUE(config->DeleteProductKey(code));
    EXPECT_TRUE(platform::Registry::machine().hasKey(R"(SOFTWARE\Kavrel\Installer)"));
    EXPECT_TRUE(config->DeleteProductKey(other));
    EXPECT_FALSE(platform::Registry::machine().hasKey(R"(SOFTWARE\Kavrel\Installer)"));
    EXPECT_EQ(config->GetRegLangID(code, language), -1);

    // The value is named after the program's file, "agent", and the path is put in quotes because
    // it contains a blank.
    ASSERT_TRUE(CInstallerConfig::AddRunOnceEntry("/opt/My Suite/agent", "-tray"));
    EXPECT_EQ(platform::Registry::user().string(
                  R"(Software\Microsoft\Windows\CurrentVersion\RunOnce)", "agent"),
              R"("/opt/My Suite/agent" -tray)");
}

TEST(ConfigRegistry, ARunOnceProgramStartsAtTheNextLogInOnlyAndItsValueGoes)
{
    const QString record = support::scratchPath("agent ran");
    const QString agent = support::writeFile(support::scratchPath("My Suite/agent"),
                                             installertest::argumentRecorder(record));
    // The recorder is written as a plain file and can be started only once its owner may execute
    // it.
    QFile::setPermissions(agent, QFile::permissions(agent) | QFile::ExeOwner);
    // The arguments are read by the rules of the start right after the installation.
    ASSERT_TRUE(CInstallerConfig::AddRunOnceEntry(agent, R"(-tray "two words" "say \"hi\"")"));
    // Besides the registry value, the call writes a desktop entry to the user's autostart folder,
    // named after the program's file.
    const QString entry = platform::knownFolder(platform::Folder::DesktopConfig)
                          + "/autostart/Kavrel.RunOnce.agent.desktop";
    ASSERT_TRUE(QFile::exists(entry));

    // Launching the entry with gio stands in for the desktop's start at log-in, without needing a
    // session.
    const support::Finished launched = support::run("gio", {"launch", entry});
    ASSERT_EQ(launched.exitCode, 0) << launched.errors.toStdString();
    // gio does not wait for the program it launches, so the record has to be polled for. It holds
    // one argument on each line, which shows that the quoted words stayed together.
    ASSERT_TRUE(support::waitUntil([&] { return QFile::exists(record); }));
    EXPECT_EQ(support::readFile(record), "-tray\ntwo words\nsay \"hi\"\n");
    // The entry and the registry value must both be gone after the run, or the program would start
    // again at the next log-in.
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(support::waitUntil([] {
        return !platform::Registry::user().string(
            R"(Software\Microsoft\Windows\CurrentVersion\RunOnce)", "agent");
    }));
}

TEST(Versions, AreFourNumbersSplitAtAnyOtherCharacter)
{
    int parts[4];
    // The "a" ends the third number and begins a fourth part that has no digits and counts as 0.
    // In the same way the two dots in "1..2" enclose an empty part, giving 1, 0, 2, 0.
    ParseVersion("6.81.12a", parts);
    EXPECT_EQ(std::vector<int>(parts, parts + 4), (std::vector<int>{6, 81, 12, 0}));
    ParseVersion("1..2", parts);
    EXPECT_EQ(std::vector<int>(parts, parts + 4), (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(CompareVersions("6.81", "6.80.0.9"), 1);
    EXPECT_EQ(CompareVersions("7", "7.0.0.0"), 0);
    EXPECT_EQ(CompareVersions("6.9", "7.0"), -1);
}
