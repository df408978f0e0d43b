// The tools that fill and dump the stand-ins answer a request for their help with their usage
// as output, and a call they do not know with the usage as an error.

#include "support/process.h"

#include <gtest/gtest.h>

namespace {

const char* const kTools[] = {"vmapi",     "vmail",        "vorganizer", "vwab",
                              "vcontacts", "vfeeds",       "vnotes",     "vphone",
                              "vbrowser",  "kavrel-logml", "kavrel-reg"};

TEST(ToolHelp, AskedForItIsTheOutputAndTheToolEndsWell)
{
    for (const char* tool : kTools) {
        for (const char* asked : {"--help", "-h"}) {
            const support::Finished help =
                support::run(QString::fromLatin1(tool), {QString::fromLatin1(asked)});
            EXPECT_EQ(help.exitCode, 0) << tool << ' ' << asked;
            EXPECT_FALSE(help.output.isEmpty()) << tool << ' ' << asked;
            EXPECT_TRUE(help.errors.isEmpty())
                << tool << ' ' << asked << ": " << help.errors.constData();
        }
    }
}

TEST(ToolHelp, ACallTheToolDoesNotKnowIsAnError)
{
    for (const char* tool : kTools) {
        const support::Finished wrong =
            support::run(QString::fromLatin1(tool), {QStringLiteral("no-such-command")});
        EXPECT_NE(wrong.exitCode, 0) << tool;
        EXPECT_FALSE(wrong.errors.isEmpty()) << tool;
        EXPECT_TRUE(wrong.output.isEmpty()) << tool << ": " << wrong.output.constData();
    }
}

} // namespace
