// The small utilities: theme colour texts, the help file's name and the process's right-to-left
// layout.

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/themecolours.h"
#include "syncdialogs/utilities/showhelp.h"

#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace syncdialogs;

// Checks small helpers through tables of inputs and expected results, from colour parsing to the
// layout direction. Colours are compared as COLORREF values with red in the lowest byte, so 255
// and 128 give 0x0080FF. The help and layout tests change state that belongs to the process or the
// machine, namely the help path, the layout direction and the language in the registry, and put it
// back or clear it at their end.
TEST(ThemeColours, ReadsUpToThreeNumbersAsRedGreenBlue)
{
    struct Case
    {
        const char16_t* text;
        COLORREF colour;
    };
    const Case cases[] = {
        {u"255,128", 0x0080FF},
        {u"1,2,3", 0x030201},
        {u"300;20;10", 0x0A142C}, // low 8 bits of 300, any one separator
        {u"", 0},
        {u"red", 0},
        {u"10,x,30", 0x00000A}, // a missing number ends the reading
        {u"-1,0,0", 0x0000FF},
        {u"1,2,            3", 0x000201}, // only the first 15 characters count
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseThemeColour(QStringView(c.text)), c.colour)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(ThemeColours, DefaultsMakeFontSixWhiteAndTheOthersBlack)
{
    const auto colours = DefaultThemeColours();
    EXPECT_EQ(colours[28], 0xFFFFFFu);
    EXPECT_EQ(colours[0], 0u);
    EXPECT_EQ(colours[10], 0xF5F5F5u);
    EXPECT_EQ(colours[14], 0xB6B6B6u);
    EXPECT_EQ(colours[20], 0u);
}

TEST(Help, AlternativeBaseKeepsFolderLanguageAndExtension)
{
    // The new base replaces the name up to the underscore: Help_enu.chm with Quick becomes
    // Quick_enu.chm. An empty base leaves the path as it is.
    EXPECT_EQ(HelpFileFor(u"C:\\App\\Help_enu.chm"_qs, u"Quick"_qs), u"C:\\App\\Quick_enu.chm"_qs);
    EXPECT_EQ(HelpFileFor(u"help/Harvane_eng.chm"_qs, u"Quick"_qs), u"help/Quick_eng.chm"_qs);
    EXPECT_EQ(HelpFileFor(u"Harvane.chm"_qs, u"Quick"_qs), u"Quick.chm"_qs);
    EXPECT_EQ(HelpFileFor(u"Harvane_eng.chm"_qs, {}), u"Harvane_eng.chm"_qs);
}

TEST(Help, AnswersByTheKindOfHelpFile)
{
    SetHelpFilePath(u"Missing_eng.txt"_qs);
    EXPECT_EQ(ShowHelp(1026, kHelpTopic, nullptr), kHelpUnknownFile);
    // The extension is matched without regard to case, and closing needs no existing file.
    SetHelpFilePath(u"Missing_eng.CHM"_qs);
    EXPECT_EQ(ShowHelp(1026, kHelpCloseAll, nullptr), 0);
    SetHelpFilePath(u"Missing_eng.hlp"_qs);
    EXPECT_EQ(ShowHelp(1026, kHelpCloseAll, nullptr), 1);
    SetHelpFilePath({});
}

TEST(RightToLeftLayout, ArabicAndHebrewLayTheProcessOutFromTheRight)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString suiteKey =
        syncmodel::CEnvironmentControl().GetCompanyName(u"SOFTWARE\\%s\\Harvane"_qs);
    // Kept so that the machine's own language can be put back; an invalid value means that there
    // was none.
    const QVariant stored = machine.value(suiteKey, u"Current Language"_qs);
    struct Case
    {
        QString language;
        Qt::LayoutDirection expected;
    };
    const Case cases[] = {
        {u"ara"_qs, Qt::RightToLeft},
        {u"heb"_qs, Qt::RightToLeft},
        {u"eng"_qs, Qt::LeftToRight},
        {u"jpn"_qs, Qt::LeftToRight},
    };
    for (const Case& test : cases) {
        // Reset before each case, so a left-to-right result is not hidden by the Hebrew case
        // before it.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        machine.setValue(suiteKey, u"Current Language"_qs, test.language);
        // The environment is built after the language is written, so each case reads its own.
        ApplyRightToLeftLayout(syncmodel::CEnvironmentControl());
        EXPECT_EQ(QGuiApplication::layoutDirection(), test.expected) << test.language.toStdString();
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    if (stored.isValid())
        machine.setValue(suiteKey, u"Current Language"_qs, stored);
    else
        machine.removeValue(suiteKey, u"Current Language"_qs);
}
