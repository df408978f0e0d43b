// The environment control: identity in templates, the logging level, named events, the system
// version and the language module.

#include "syncmodel/environment/environmentcontrol.h"

#include "platform/autostart.h"
#include "platform/event.h"
#include "platform/registry.h"
#include "platform/resources/resourcemodule.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace syncmodel;

TEST(EnvironmentControl, ExpandsTheIdentityIntoTemplates)
{
    CEnvironmentControl environment;
    const QString company = environment.GetCompanyName();
    ASSERT_FALSE(company.isEmpty());
    // The company name is taken from the control, not written out, so the test holds for whatever
    // name is configured. The product name is fixed.
    EXPECT_EQ(environment.ExpandProgID(u"%COMPANY%.%PRODUCT%.Synch.Control"_qs),
              company + u".Quenlo.Synch.Control"_qs);
    // Leading dots are dropped and a run of dots becomes one, so an empty part of a template
    // leaves no gap in the ProgID.
    EXPECT_EQ(environment.ExpandProgID(u"..%PRODUCT%..Synch"_qs), u"Quenlo.Synch"_qs);
    EXPECT_EQ(environment.GetSettingsKey(), u"SOFTWARE\\"_qs + company + u"\\Quenlo\\Settings"_qs);
    const QString variant = environment.GetVariant();
    EXPECT_EQ(variant.size(), 4);
    EXPECT_NE(variant, u"0000"_qs);
    // The variant fills the second group of the class ID, which needs exactly four hex digits.
    // With another length the text would not parse and the ID would be null.
    EXPECT_FALSE(environment.GetCLSID(u"{7EFFAA0D-%VARIANT%-4e90-AA86-1450874294CD}"_qs).isNull());
}

TEST(EnvironmentControl, ExpandsTheVariablesOfTheEnvironment)
{
    qputenv("KAVREL_TEST_FOLDER", "/opt/wab");
    // Removes a value that the test might have inherited from the shell that started it.
    qunsetenv("KAVREL_TEST_UNSET");
    EXPECT_EQ(CEnvironmentControl::ExpandEnvironment(u"%KAVREL_TEST_FOLDER%/WAB32.dll"_qs),
              u"/opt/wab/WAB32.dll"_qs);
    // A variable that is not set, a lone "%" and a value holding "%" stay as they are.
    EXPECT_EQ(CEnvironmentControl::ExpandEnvironment(u"%KAVREL_TEST_UNSET%/a%b"_qs),
              u"%KAVREL_TEST_UNSET%/a%b"_qs);
    // The value names its own variable. It is put in once and not expanded again, since repeating
    // the expansion would never end.
    qputenv("KAVREL_TEST_FOLDER", "%KAVREL_TEST_FOLDER%");
    EXPECT_EQ(CEnvironmentControl::ExpandEnvironment(u"%KAVREL_TEST_FOLDER%x"_qs),
              u"%KAVREL_TEST_FOLDER%x"_qs);
    qunsetenv("KAVREL_TEST_FOLDER");
}

TEST(EnvironmentControl, CachesTheLoggingLevelAndReadsZeroOrARemovedLevelAsThree)
{
    CEnvironmentControl environment;
    const platform::Registry user = platform::Registry::user();
    user.setValue(environment.GetSettingsKey(), u"LoggingLevel"_qs, 0);
    // A stored 0 is read as level 3, and that level is now cached in the control.
    EXPECT_EQ(environment.GetLoggingLevel(), 3);
    user.setValue(environment.GetSettingsKey(), u"LoggingLevel"_qs, 0x4003);
    // With false the cached level is returned, so the 0x4003 just stored is not seen until a call
    // with true reads the settings again.
    EXPECT_EQ(environment.GetLoggingLevel(false), 3);
    EXPECT_EQ(environment.GetLoggingLevel(true), 0x4003);
    user.removeValue(environment.GetSettingsKey(), u"LoggingLevel"_qs);
    // The same holds for a removal: the cache still answers 0x4003 until the next forced read.
    EXPECT_EQ(environment.GetLoggingLevel(false), 0x4003);
    EXPECT_EQ(environment.GetLoggingLevel(true), 3) << "a level removed is the default again";
}

TEST(EnvironmentControl, SignalsOnlyEventsThatExist)
{
    CEnvironmentControl environment;
    const QString name = u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs;
    EXPECT_EQ(environment.OpenNamedEvent(name), nullptr);
    // Setting an event that nobody has created must not create it, as the open that follows shows.
    environment.SetNamedEvent(name, true);
    EXPECT_EQ(environment.OpenNamedEvent(name), nullptr);

    // The event exists as long as this object is held. SetNamedEvent finds it by the same
    // template, so both must expand the name in the same way.
    std::unique_ptr<platform::NamedEvent> held = environment.CreateNamedEvent(name);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->isSet());
    environment.SetNamedEvent(name, true);
    EXPECT_TRUE(held->isSet());
    environment.SetNamedEvent(name, false);
    EXPECT_FALSE(held->isSet());
}

TEST(EnvironmentControl, MapsTheSystemVersionAndReportsAMissingLanguageModule)
{
    EXPECT_EQ(GetOSVersionCode(), 8);
    CEnvironmentControl environment;
    QString shown;
    int type = 0;
    // The hook stands in for the real message box, so no window waits for an answer and the test
    // sees the text, caption and type. It captures the locals by reference, so they must outlive
    // every box shown through it.
    environment.SetMessageBoxHook(
        [&](QWidget*, const QString& text, const QString& caption, int boxType) {
            shown = caption + u": "_qs + text;
            type = boxType;
            return 1;
        });
    EXPECT_EQ(environment.LoadLanguageResources(u"NoSuchModule"_qs), nullptr);
    EXPECT_TRUE(shown.startsWith(u"Resource Error: Unable to load resources:\n\n"_qs))
        << shown.toStdString();
    // Only the low byte of the type is compared; flags above it may differ.
    EXPECT_EQ(type & 0xFF, 0x30);
}

TEST(EnvironmentControl, AutostartEntryAndItsOldName)
{
    CEnvironmentControl environment;
    const QString program = u"/opt/suite/Quenlo2"_qs;
    EXPECT_FALSE(environment.IsRunAtStartup());
    // Registers the program under its old name, the product without the company, as the control
    // itself no longer does.
    ASSERT_TRUE(platform::setStartAtLogin(u"Quenlo"_qs, true, {program}));
    // The old name counts only for the suite's own company.
    EXPECT_EQ(environment.IsRunAtStartup(), environment.GetCompanyName() == u"Kavrel"_qs);

    // Returns 0 on success. Switching on writes the entry under the new name and removes the old
    // one, so the program is not started twice.
    EXPECT_EQ(environment.SetRunAtStartup(true, program), 0);
    EXPECT_TRUE(
        platform::startsAtLogin(environment.ExpandCompanyProduct(u"%COMPANY%.%PRODUCT%"_qs)));
    EXPECT_FALSE(platform::startsAtLogin(u"Quenlo"_qs));
    EXPECT_TRUE(environment.IsRunAtStartup());

    // Puts the old entry back beside the new one. Switching off must remove both, or the program
    // would still start at login.
    ASSERT_TRUE(platform::setStartAtLogin(u"Quenlo"_qs, true, {program}));
    EXPECT_EQ(environment.SetRunAtStartup(false, program), 0);
    EXPECT_FALSE(platform::startsAtLogin(u"Quenlo"_qs));
    EXPECT_FALSE(environment.IsRunAtStartup());
}

TEST(EnvironmentControl, LanguagesTestingLevelAndHelpBook)
{
    CEnvironmentControl environment;
    const platform::Registry machine = platform::Registry::machine();
    const QString suiteKey = environment.GetCompanyName(u"SOFTWARE\\%s\\Harvane"_qs);
    machine.setValue(suiteKey, u"Current Language"_qs, u"CHI-HK"_qs);
    // The Hong Kong code counts as Chinese but not as simplified Chinese, so callers that need the
    // script must ask the narrower question.
    EXPECT_TRUE(environment.IsChineseHongKong());
    EXPECT_TRUE(environment.IsChinese());
    EXPECT_FALSE(environment.IsChineseSimplified());
    machine.setValue(suiteKey, u"Current Language"_qs, u"JPN"_qs);
    EXPECT_TRUE(environment.IsJapanese());
    EXPECT_FALSE(environment.IsChinese());
    EXPECT_FALSE(environment.IsArabic());
    machine.setValue(suiteKey, u"Current Language"_qs, u"ARA"_qs);
    EXPECT_TRUE(environment.IsArabic());
    // An empty language matches no language test.
    machine.setValue(suiteKey, u"Current Language"_qs, QString());
    EXPECT_FALSE(environment.IsArabic());

    machine.setValue(suiteKey, u"Current Language"_qs, u"eng"_qs);
    // The installation's defaults name the suite's help folder.
    EXPECT_TRUE(environment.GetHelpFilePath().endsWith(u"/Harvane_eng.chm"_qs))
        << environment.GetHelpFilePath().toStdString();
    // The stored folder ends in a backslash. The path must still be joined with a single slash,
    // followed by the book name and the current language.
    machine.setValue(environment.GetCompanyName(u"SOFTWARE\\%s"_qs), u"CommonHelpPath"_qs,
                     u"/srv/help\\"_qs);
    EXPECT_EQ(environment.GetHelpFilePath(), u"/srv/help/Harvane_eng.chm"_qs);

    const platform::Registry user = platform::Registry::user();
    EXPECT_EQ(environment.GetTestingLevel(), 0);
    user.setValue(environment.GetSettingsKey(), u"TestingLevel"_qs, 0x1234);
    EXPECT_EQ(environment.GetTestingLevel(), 0x1234); // a stored 0 is read again
    // A level other than 0 is cached at its first read, so this change is not noticed, unlike the
    // change from 0 before it.
    user.setValue(environment.GetSettingsKey(), u"TestingLevel"_qs, 7);
    EXPECT_EQ(environment.GetTestingLevel(), 0x1234);
}

TEST(EnvironmentControl, ReportsAMissingThemeModule)
{
    CEnvironmentControl environment;
    QString caption;
    environment.SetMessageBoxHook([&](QWidget*, const QString&, const QString& boxCaption, int) {
        caption = boxCaption;
        return 1;
    });
    EXPECT_EQ(environment.LoadThemeLibrary(u"NoSuchModule"_qs), nullptr);
    EXPECT_EQ(caption, u"Resource Error"_qs);
    // The box returns whatever the hook returns, here 1, so callers get the user's answer.
    EXPECT_EQ(environment.DoMessageBox(u"text"_qs, 0, 0), 1);
    EXPECT_EQ(caption, u"Error"_qs); // no resource libraries: the plain caption
}

TEST(EnvironmentControl, AThemeWithTheProductMarkerNamesTheProductsHelpBook)
{
    CEnvironmentControl environment;
    // Fixes the help folder, so the expected path can be written out up to the language.
    platform::Registry::machine().setValue(environment.GetCompanyName(u"SOFTWARE\\%s"_qs),
                                           u"CommonHelpPath"_qs, u"/srv/help"_qs);
    const QString folder = QCoreApplication::applicationDirPath();
    // The two theme modules are loaded from the folder of the test program and must have been
    // built there. The asserts stop the test before a null module could be mistaken for the case
    // without a theme.
    const platform::ResourceModule* marked =
        platform::ResourceModule::load(folder + u"/Marked_Kavrel.zrg"_qs);
    const platform::ResourceModule* plain =
        platform::ResourceModule::load(folder + u"/Plain_Kavrel.zrg"_qs);
    ASSERT_NE(marked, nullptr);
    ASSERT_NE(plain, nullptr);

    const struct
    {
        const platform::ResourceModule* theme;
        bool marker;
        const char16_t* base;
    } cases[] = {
        {nullptr, false, u"Harvane"}, {plain, false, u"Harvane"}, {marked, true, u"Quenlo"}};
    for (const auto& entry : cases) {
        // The same control gets one theme after another, so the marker and the book name must
        // follow the current theme and not be kept from the last. Just the start of the path is
        // compared, because the language after it depends on the settings.
        environment.SetResourceLibraries(nullptr, entry.theme);
        EXPECT_EQ(environment.HasThemeMarker(), entry.marker);
        EXPECT_TRUE(environment.GetHelpFilePath().startsWith(
            u"/srv/help/"_qs + QString::fromUtf16(entry.base) + u"_"_qs))
            << environment.GetHelpFilePath().toStdString();
    }
}
