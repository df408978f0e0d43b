// The base of a partnership configuration: its log file, opened by the desktop, and what it
// answers before a derived configuration fills it in.

#include "syncmodel/task/configuration.h"

#include "support/actions.h"
#include "support/files.h"

#include <gtest/gtest.h>

using syncmodel::CConfiguration;

namespace {

class NamedConfiguration : public CConfiguration
{
public:
    explicit NamedConfiguration(const QString& name) { m_name = name; }
};

TEST(ConfigurationTest, TheLogIsTheNameWithItsExtensionAndOpensWithSpaces)
{
    const QString name = support::writeFile(u"My Phone/Phone Sync"_qs, "profile");
    support::writeFile(u"My Phone/Phone Sync.lml"_qs, "<LogML/>");
    NamedConfiguration configuration(name);
    EXPECT_EQ(configuration.GetLogFileName(), name + u".lml"_qs);
    EXPECT_TRUE(configuration.Exists());

    EXPECT_EQ(configuration.OpenLog(), 0);
    EXPECT_EQ(configuration.GetLastError(), 0);
    const auto opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][u"target"_qs].toString(), name + u".lml"_qs);
}

TEST(ConfigurationTest, AMissingLogIsAFailureWithItsReason)
{
    NamedConfiguration configuration(support::writeFile(u"Alone"_qs, "profile"));
    EXPECT_EQ(configuration.OpenLog(), std::int32_t(0x80004005u));
    EXPECT_EQ(configuration.GetLastError(), 2);
    EXPECT_TRUE(support::recordedActions(u"open"_qs).isEmpty());
    // Closing without a synchronizer succeeds and clears the error.
    EXPECT_EQ(configuration.Close(), 0);
    EXPECT_EQ(configuration.GetLastError(), 0);
}

TEST(ConfigurationTest, TheBaseOpensNothing)
{
    NamedConfiguration configuration(u"nowhere"_qs);
    EXPECT_FALSE(configuration.Exists());
    EXPECT_EQ(configuration.Reopen(u"label"_qs, 0), std::int32_t(0x80004001u));
    EXPECT_EQ(configuration.Open(u"label"_qs, 0, 0, 0), std::int32_t(0x80004001u));
}

} // namespace
