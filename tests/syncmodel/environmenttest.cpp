// The environment control: identity in templates, the logging level, named events, the system
// version and the language module.

#include "syncmodel/environment/environmentcontrol.h"

#include "platform/event.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

using namespace syncmodel;

TEST(EnvironmentControl, ExpandsTheIdentityIntoTemplates)
{
    CEnvironmentControl environment;
    const QString company = environment.GetCompanyName();
    ASSERT_FALSE(company.isEmpty());
    EXPECT_EQ(environment.ExpandProgID(u"%COMPANY%.%PRODUCT%.Synch.Control"_qs),
              company + u".Quenlo.Synch.Control"_qs);
    EXPECT_EQ(environment.ExpandProgID(u"..%PRODUCT%..Synch"_qs), u"Quenlo.Synch"_qs);
    EXPECT_EQ(environment.GetSettingsKey(), u"SOFTWARE\\"_qs + company + u"\\Quenlo\\Settings"_qs);
    const QString variant = environment.GetVariant();
    EXPECT_EQ(variant.size(), 4);
    EXPECT_NE(variant, u"0000"_qs);
    EXPECT_FALSE(environment.GetCLSID(u"{7EFFAA0D-%VARIANT%-4e90-AA86-1450874294CD}"_qs).isNull());
}

TEST(EnvironmentControl, CachesTheLoggingLevelAndReadsZeroAsThree)
{
    CEnvironmentControl environment;
    const platform::Registry user = platform::Registry::user();
    user.setValue(environment.GetSettingsKey(), u"LoggingLevel"_qs, 0);
    EXPECT_EQ(environment.GetLoggingLevel(), 3);
    user.setValue(environment.GetSettingsKey(), u"LoggingLevel"_qs, 0x4003);
    EXPECT_EQ(environment.GetLoggingLevel(false), 3);
    EXPECT_EQ(environment.GetLoggingLevel(true), 0x4003);
}

TEST(EnvironmentControl, SignalsOnlyEventsThatExist)
{
    CEnvironmentControl environment;
    const QString name = u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs;
    EXPECT_EQ(environment.OpenNamedEvent(name), nullptr);
    SignalNamedEvent(environment, name, true);
    EXPECT_EQ(environment.OpenNamedEvent(name), nullptr);

    std::unique_ptr<platform::NamedEvent> held = environment.CreateNamedEvent(name);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->isSet());
    SignalNamedEvent(environment, name, true);
    EXPECT_TRUE(held->isSet());
    SignalNamedEvent(environment, name, false);
    EXPECT_FALSE(held->isSet());
}

TEST(EnvironmentControl, MapsTheSystemVersionAndReportsAMissingLanguageModule)
{
    EXPECT_EQ(GetOSVersionCode(), 8);
    CEnvironmentControl environment;
    QString shown;
    int type = 0;
    environment.SetMessageBoxHook([&](const QString& text, const QString& caption, int boxType) {
        shown = caption + u": "_qs + text;
        type = boxType;
        return 1;
    });
    EXPECT_EQ(environment.LoadLanguageResources(u"NoSuchModule"_qs), nullptr);
    EXPECT_TRUE(shown.startsWith(u"Resource Error: Unable to load resources:\n\n"_qs))
        << shown.toStdString();
    EXPECT_EQ(type & 0xFF, 0x30);
}
