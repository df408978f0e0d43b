#include "platform/resources/systemversion.h"

#include "platform/registry.h"

#include "support/printers.h"
#include "support/process.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace platform;

TEST(SystemVersion, ReadsTheTextsOfTheSetting)
{
    struct Case
    {
        const char* text;
        std::optional<SystemVersion> expected;
    };
    const Case cases[]{
        {"6.1.7601 Service Pack 1", SystemVersion{2, 6, 1, 7601, "Service Pack 1"}},
        {"5.1.2600", SystemVersion{2, 5, 1, 2600, ""}},
        {" Windows NT 6.0.6002 Service Pack 2 ", SystemVersion{2, 6, 0, 6002, "Service Pack 2"}},
        {"windows 4.10.2222 A", SystemVersion{1, 4, 10, 2222, "A"}},
        {"Win32s 3.1", SystemVersion{0, 3, 1, 0, ""}},
        {"", std::nullopt},
        {"six", std::nullopt},
        {"Windows XP", std::nullopt},
        {"6", std::nullopt},
        {"6.1.999999", std::nullopt},
    };
    for (const Case& test : cases) {
        const std::optional<SystemVersion> version = readSystemVersion(QString(test.text));
        EXPECT_EQ(version.has_value(), test.expected.has_value()) << test.text;
        if (version && test.expected) {
            EXPECT_EQ(*version, *test.expected) << test.text;
        }
    }
}

namespace {

/// The system version as a process started now reads it.
QByteArray readInANewProcess()
{
    const support::Finished reader = support::run(
        QCoreApplication::applicationDirPath() + "/platform_resourcesreader", {"version"});
    EXPECT_EQ(reader.exitCode, 0) << reader.errors.toStdString();
    return reader.output;
}

} // namespace

TEST(SystemVersion, IsTheTreesDefaultUntilKavrelRegSetsIt)
{
    EXPECT_EQ(systemVersion(), (SystemVersion{2, 6, 1, 7601, "Service Pack 1"}));
    EXPECT_EQ(readInANewProcess(), R"([2,6,1,7601,"Service Pack 1"])");

    const support::Finished set = support::run(
        "kavrel-reg", {"set", "HKLM\\Software\\Kavrel", "SystemVersion", "Windows 4.10.2222 A"});
    ASSERT_EQ(set.exitCode, 0) << set.errors.toStdString();
    EXPECT_EQ(readInANewProcess(), R"([1,4,10,2222,"A"])");
    EXPECT_EQ(systemVersion(), (SystemVersion{1, 4, 10, 2222, "A"}));

    ASSERT_TRUE(Registry::machine().setString("Software\\Kavrel", "SystemVersion", "no version"));
    EXPECT_EQ(systemVersion(), SystemVersion());
}
