/*
 * Checks the rules behind the file dialogs on plain values, without showing a dialog. Inputs are
 * set against fixed results in small tables. The test of temporary names also writes real files,
 * because the next free name depends on those already there.
 */
#include "corbane/filedialogs/commonfiledialog.h"
#include "corbane/filedialogs/tree/filefilter.h"
#include "platform/folders.h"
#include "support/files.h"
#include "support/printers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Dialog = CCommonFileDialog;

TEST(FileDialogRules, NormalisesTheMode)
{
    // Zero and 0x00F end up the same, 0x18A gains only the bit 0x10, and 0x0FA loses only 0x40. A
    // failure prints the mode in decimal, so 0x18A appears as 394.
    const std::pair<int, int> cases[] = {{0x000, 0x01A}, {0x00F, 0x01A}, {0x18A, 0x19A},
                                         {0x1C6, 0x056}, {0x1E5, 0x025}, {0x0FA, 0x0BA}};
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(Dialog(nullptr, {}, given).flags(), expected) << given;
}

TEST(FileDialogRules, RecognisesPhonePaths)
{
    for (const char* path : {"//123456789012345", R"(\\123456789012345\C:)", "//123456789012345/a"})
        EXPECT_TRUE(Dialog::isPhonePath(path)) << path;
    // Fourteen or sixteen digits, a letter straight after the fifteenth, and a single leading
    // slash each rule a path out.
    for (const char* path :
         {"//12345678901234", "//1234567890123456", "//123456789012345a", "/1234567890123456/", ""})
        EXPECT_FALSE(Dialog::isPhonePath(path)) << path;
}

TEST(FileDialogRules, FindsFreeTemporaryNames)
{
    const QString folder = platform::knownFolder(platform::Folder::Temporary);
    for (const char* expected : {"/report.txt", "/report(1).txt", "/report(2).txt"}) {
        EXPECT_EQ(Dialog::GetUniqueTempFileName("report", ".txt"), folder + expected);
        // Asking for a name reserves nothing, so both calls get the same one, and only the file
        // written here moves the next round on to the next number. The suffix works with or
        // without its dot.
        support::writeFile(Dialog::GetUniqueTempFileName("report", "txt"), "x");
    }
    EXPECT_EQ(Dialog::GetUniqueTempFileName("", "txt"), "");
    EXPECT_EQ(Dialog::GetUniqueTempFileName("../a", "txt"), "");
    EXPECT_EQ(Dialog::GetUniqueTempFileName("a", "t:t"), "");
    EXPECT_LE(QFileInfo(Dialog::GetUniqueTempFileName(QString(400, 'a'), {})).fileName().size(),
              160);
}

TEST(FileDialogRules, ParsesFilters)
{
    const auto filters = corbane::parseFileFilters(
        "Text (*.txt);;Images (*.jpg *.png);None;Bad (txt *.a:b);Code (*.c++);All (*.*)");
    // "None" has no pattern in brackets and "Bad" no usable one, so both are dropped and "Code"
    // becomes entry 2.
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[0].defaultSuffix, "txt");
    EXPECT_EQ(filters[1].defaultSuffix, "");
    EXPECT_EQ(filters[3].defaultSuffix, "");

    const std::tuple<int, QString, bool> cases[] = {
        {0, "A.TXT", true}, {0, "a.txt2", false}, {0, "atxt", false}, {1, "a.png", true},
        {2, "a.c++", true}, {2, "a.cc", false},   {3, "README", true}};
    for (const auto& [entry, name, matches] : cases)
        EXPECT_EQ(name.contains(filters[entry].regExp), matches) << qPrintable(name);
    EXPECT_EQ(corbane::parseFileFilters(")nothing(").first().text, "All Files (*.*)");
}

} // namespace
