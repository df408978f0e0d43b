/*
 * Checks how a command line is split into arguments, by a table of lines with their expected
 * words, and then that a quoted argument survives the same splitting. The second test judges
 * quoteArgument through splitCommandLine, so a failure there may lie in either.
 */
#include "platform/commandline.h"

#include <gtest/gtest.h>

using platform::quoteArgument;
using platform::splitCommandLine;

TEST(SplitCommandLine, FollowsTheQuotingRulesOfTheOtherSystem)
{
    struct Case
    {
        QString line;
        QStringList arguments;
    };
    // Backslashes count only before a quote: b\\"c d" gives b\c d, as the pair becomes one
    // backslash and the quote opens, while b\"c d gives b"c and d, as the quote is literal and the
    // space splits.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"setup.exe", {"setup.exe"}},
        {R"("C:\Program Files\setup.exe" /s)", {R"(C:\Program Files\setup.exe)", "/s"}},
        {R"(setup.exe /f1"C:\my dir\setup.iss" /s)",
         {"setup.exe", R"(/f1C:\my dir\setup.iss)", "/s"}},
        {R"(a "x ""quoted"" y")", {"a", R"(x "quoted" y)"}},
        {R"(a b\\"c d" e)", {"a", R"(b\c d)", "e"}},
        {R"(a b\"c d)", {"a", R"(b"c)", "d"}},
        {R"(a C:\path\ "C:\trail\\")", {"a", R"(C:\path\)", R"(C:\trail\)"}},
        {"a\tb  c", {"a", "b", "c"}},
        {R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},
        {R"(MsiExec.exe /X{1111-2222})", {"MsiExec.exe", "/X{1111-2222}"}},
        {R"(a "unterminated tail)", {"a", "unterminated tail"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.arguments) << c.line.toStdString();
}

TEST(QuoteArgument, AnyArgumentReadsBackWhole)
{
    const QString arguments[] = {
        "",        "plain",           "/tmp/My Apps/setup.msi", R"(/tmp/a"b/setup.msi)",
        R"(a\"b)", R"(trailing\)",    R"(two\\ "" quotes)",     "tab\there",
        R"(\"\")", R"(C:\dir\x.msi)",
    };
    for (const QString& argument : arguments) {
        // Stands between fixed words, so that an empty argument that vanishes, or one that
        // swallows its neighbour, changes the list.
        const QString line = "msiexec /i " + quoteArgument(argument) + " /q";
        EXPECT_EQ(splitCommandLine(line), QStringList({"msiexec", "/i", argument, "/q"}))
            << line.toStdString();
    }
}
