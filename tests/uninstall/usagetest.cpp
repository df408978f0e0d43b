/*
 * Runs the three uninstallers with help switches and unknown options, and checks that they only
 * print their usage. An old product that could be removed is registered beforehand, so that a
 * program which went on to its removal would leave a record, a trace or a restart key behind.
 */
#include "fixtures.h"

#include "platform/registry.h"

#include "support/process.h"

#include <gtest/gtest.h>

using namespace uninstalltest;

TEST(Uninstallers, AskedForHelpOrGivenAnUnknownOptionTheyTellTheirUsageAndChangeNothing)
{
    shortenWaits();
    // What Brackle would remove, were it to run its search.
    platform::Registry::machine().setString(kUninstallKey + "Harvane Classic", "DisplayName",
                                            "Kavrel Harvane");
    platform::Registry::machine().setString(kUninstallKey + "Harvane Classic", "DisplayVersion",
                                            "6.5");
    platform::Registry::machine().setString(kUninstallKey + "Harvane Classic", "UninstallString",
                                            recordingUninstaller("old"));
    // Help that was asked for is a success and goes to the output; an unknown option exits with 2
    // and puts the usage on the error stream.
    const struct
    {
        const char* argument;
        int exitCode;
        bool usageOnOutput;
    } cases[] = {
        {"--help", 0, true},    {"-h", 0, true},  {"/?", 0, true},
        {"--silent", 2, false}, {"/X", 2, false},
    };
    for (const char* program : {"Dunmore", "Brackle", "Ridgeout"}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(program) + ' ' + test.argument);
            const support::Finished finished = support::run(program, {test.argument});

            EXPECT_EQ(finished.exitCode, test.exitCode);
            const QByteArray usage = "Usage: " + QByteArray(program) + '\n';
            // Compares two truth values, so it also fails when a refused option prints its usage
            // on the output.
            EXPECT_EQ(finished.output.startsWith(usage), test.usageOnOutput);
            if (test.usageOnOutput) {
                EXPECT_EQ(finished.errors, QByteArray());
            } else {
                EXPECT_TRUE(finished.errors.startsWith(program + QByteArray(": unknown option '")
                                                       + test.argument + "'\n"));
                EXPECT_TRUE(finished.errors.contains(usage));
            }
            // Trace lines have the form "Dunmore::Closing up", so a double colon betrays that the
            // program went beyond its arguments.
            EXPECT_FALSE(finished.errors.contains("::")) << "a trace of the removal search";
            EXPECT_EQ(recordedArguments("old"), QStringList());
            EXPECT_FALSE(platform::Registry::machine().hasKey(kRunOnceKey + "\\Reboot"));
        }
    }
}
