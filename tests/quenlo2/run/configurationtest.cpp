// The base of a phone's partnership configuration: the log of its settings file, opened by the
// desktop when no log viewer is at hand.

#include "quenlo2/run/configuration.h"

#include "support/actions.h"
#include "support/files.h"

#include <gtest/gtest.h>

using namespace quenlo2;

TEST(Configuration, TheLogOfTheSettingsFileOpensOnTheDesktopAndAMissingOneIsNamed)
{
    const QString settings = support::writeFile(u"My Phone/Quenlo2.SML"_qs, "profile");
    CConfiguration configuration(settings);
    EXPECT_EQ(configuration.ShowLog(), syncmodel::E_FAIL);
    EXPECT_EQ(configuration.LastError(), 2) << "the log is missing";
    EXPECT_TRUE(support::recordedActions(u"open"_qs).isEmpty());

    support::writeFile(u"My Phone/Quenlo2.SML.lml"_qs, "<LogML/>");
    EXPECT_EQ(configuration.ShowLog(), 0);
    EXPECT_EQ(configuration.LastError(), 0);
    const auto opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][u"target"_qs].toString(), settings + u".lml"_qs);
}
