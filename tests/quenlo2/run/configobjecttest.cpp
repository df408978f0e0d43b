// The automation object that carries the running task's configuration: one object behind its
// own interface id and IAutomation, with no members, that forgets the configuration without
// touching it.

#include "quenlo2/run/config.h"
#include "quenlo2/run/configuration.h"

#include <gtest/gtest.h>

using namespace quenlo2;

TEST(ConfigObject, AnswersItsInterfaceIdAsItsAutomationAndHasNoMembers)
{
    platform::ComponentPtr<CConfig> config = CConfig::Create();
    const platform::ComponentPtr<platform::IAutomation> automation =
        config.as<platform::IAutomation>();
    ASSERT_TRUE(automation);
    EXPECT_EQ(config->queryInterface(CConfig::kInterfaceId), automation.get());
    platform::Variant result;
    EXPECT_EQ(automation->invoke(1, {}, result), platform::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(config->queryInterface(platform::Guid::of("{00000000-0000-0000-0000-000000000001}")),
              nullptr);
}

TEST(ConfigObject, KeepsAndForgetsTheConfigurationWithoutOwningIt)
{
    CConfiguration configuration(u"/tmp/partnership.SML"_qs);
    {
        platform::ComponentPtr<CConfig> config = CConfig::Create();
        EXPECT_EQ(config->GetConfiguration(), nullptr);
        EXPECT_EQ(config->SetConfiguration(&configuration), 0);
        const platform::ComponentPtr<platform::IAutomation> client =
            config.as<platform::IAutomation>();
        config = {};
        // The client's reference keeps the object.
        EXPECT_EQ(static_cast<CConfig*>(client.get())->GetConfiguration(), &configuration);
        EXPECT_EQ(static_cast<CConfig*>(client.get())->Clear(), 0);
        EXPECT_EQ(static_cast<CConfig*>(client.get())->GetConfiguration(), nullptr);
        ASSERT_TRUE(static_cast<CConfig*>(client.get())->SetConfiguration(&configuration) == 0);
    }
    // The last release deleted the object and left the configuration as it was.
    EXPECT_EQ(configuration.SettingsFilePath(), u"/tmp/partnership.SML"_qs);
}
