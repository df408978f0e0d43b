#include "platform/resolver.h"

#include "support/files.h"
#include "support/printers.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform;

TEST(FindPath, FindsEveryPathInAnyLetterCaseAndWithBackslashes)
{
    const QString module = support::writeFile("Suite/Lang/Quenlo2_eng.zrl", "module");
    const QString suite = QFileInfo(module).dir().path().chopped(5);
    const QString windowsForm = QDir::toNativeSeparators(suite).toUpper().replace('/', '\\');

    for (const QString& path :
         {module, suite + "/lang/QUENLO2_ENG.ZRL", windowsForm + "\\LANG\\Quenlo2_eng.zrl",
          suite + "//Lang/./../Lang/quenlo2_eng.zrl"})
        EXPECT_EQ(findPath(path), module) << path.toStdString();
    EXPECT_EQ(findPath(windowsForm + "\\LANG"), suite + "/Lang");

    EXPECT_EQ(findPath(suite + "/Lang/Quenlo2_deu.zrl"), "");
    EXPECT_EQ(findPath(""), "");
}

TEST(FindPath, PrefersTheExactSpellingAndStartsRelativePathsAtTheSuite)
{
    const QString upper = support::writeFile("Twins/FILE.txt", "upper");
    const QString lower = support::writeFile("Twins/file.txt", "lower");
    EXPECT_EQ(findPath(upper), upper);
    EXPECT_EQ(findPath(lower), lower);

    const QString library = suiteFolder() + "/libKavrelPlatform.so";
    EXPECT_EQ(findPath("LIBKAVRELPLATFORM.SO"), library);
    EXPECT_EQ(findPath(".\\libkavrelplatform.so"), library);
}

TEST(FindPath, LeadsProgramsAndLibrariesInFoldersOfAnyLetterCase)
{
    const QString library =
        support::writeFile("Suite/Components/QuenloComponents/libSarvel.so", "");
    const QString program = support::writeFile("Suite/Components/Quenlo2", "");
    const QString upper = QFileInfo(library).path().toUpper();
    EXPECT_EQ(findLibrary(upper + "\\SARVEL.DLL"), library);
    EXPECT_EQ(findProgram(upper + "\\..\\QUENLO2.EXE"), program);
    EXPECT_EQ(findLibrary(upper + "\\Missing\\Sarvel.dll"), "");
}
