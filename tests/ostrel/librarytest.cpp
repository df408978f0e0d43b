// The library's state, its right-to-left helper, colour texts and the suite's strings.

#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"

#include "platform/registry.h"
#include "support/files.h"
#include "support/process.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

using namespace ostrel;
using namespace ostreltest;

using LibraryState = SkinTest;

TEST_F(LibraryState, StartsUnscaledWithoutModulesAndInitTakesTheScreensScale)
{
    // These checks have to run before Init, which sets the modules and the scale they look at.
    EXPECT_EQ(CZeltLib::GetScaleX(), 1.0);
    EXPECT_EQ(CZeltLib::GetInstance(), nullptr);
    EXPECT_EQ(CZeltLib::GetResourceInstance(), nullptr);
    const ModuleHandle theme = Ostrel_GetCommonZRG();
    ASSERT_NE(theme, nullptr);
    CZeltLib::Init(Ostrel_GetCommonZRL(), theme);
    EXPECT_EQ(CZeltLib::GetResourceInstance(), theme);
    EXPECT_EQ(CZeltLib::GetScaleX(), 1.0) << "the test screen has 96 dots per inch";
    EXPECT_EQ(CZeltLib::GetScaleY(), 1.0);
}

TEST_F(LibraryState, OffNinetySixDotsPerInchTheScaleComesFromTheFont)
{
    constexpr char kMarker[] = "OSTREL_TEST_SCREEN";
    // The test runs twice. Without the marker it is the parent, which starts its own program again
    // for this test alone; the child finds the marker set and goes on to the checks below.
    if (qEnvironmentVariableIsEmpty(kMarker)) {
        // The screen is made as the application starts: a run of its own, on a screen of 120
        // dots per inch.
        const QString screen = support::writeFile(QStringLiteral("screen.json"), R"({"screens": [
            {"name": "Wide", "x": 0, "y": 0, "width": 1024, "height": 768,
             "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}]})");
        qputenv(kMarker, "1");
        // Scaled, the screen would give the dots per inch of its base.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        const support::Finished run = support::run(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral(
                 "--gtest_filter=LibraryState.OffNinetySixDotsPerInchTheScaleComesFromTheFont"),
             QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + screen});
        // Cleared at once, so that nothing later in this process sees them. With the marker left,
        // a repeat of this test would take the child's path on the ordinary screen and fail at the
        // check for 120.
        qunsetenv(kMarker);
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // A filter that matches no test also exits with 0, so the output has to report one passed
        // test. If the test is renamed, the filter text above has to follow.
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
        return;
    }
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 120.0);
    CZeltLib::Init(nullptr, nullptr);
    const QFontMetrics metrics(QApplication::font());
    // The height is measured against 16 pixels and the average character width against 7: a height
    // of 20 gives 1.25, a width of 9 about 1.29. The two scales may therefore differ.
    EXPECT_EQ(CZeltLib::GetScaleY(), metrics.height() * 0.0625);
    EXPECT_EQ(CZeltLib::GetScaleX(), metrics.averageCharWidth() / 7.0);
    // 120 / 96 is 1.25. The font cannot give that by chance: it would take a width of 8.75, and
    // the metric is a whole number.
    EXPECT_NE(CZeltLib::GetScaleX(), 1.25) << "the font's width, not the dots per inch";
}

TEST_F(LibraryState, LayoutsOtherThanOneAreLeftToRight)
{
    // SetLayout returns the state from before the call: 0 at first, then the 1 set here. A 2 is
    // not kept as such but turns right-to-left off.
    EXPECT_EQ(CZeltLib::SetLayout(1), 0u);
    EXPECT_EQ(CZeltLib::IsLayoutRTL(), 1);
    EXPECT_EQ(CZeltLib::SetLayout(2), 1u);
    EXPECT_EQ(CZeltLib::IsLayoutRTL(), 0);
}

TEST_F(LibraryState, TheSystemVersionSaysWhetherItIsXp)
{
    const platform::Registry machine = platform::Registry::machine();
    const struct
    {
        const char* version;
        bool xp;
        bool windows9x;
    } cases[] = {{"6.0.6000", false, false},
                 {"6.1.7601", true, false},
                 {"5.1.2600", true, false},
                 {"Windows 4.10.2222", false, true}};
    for (const auto& test : cases) {
        // Init reads the version from the registry, so the value has to be written before each
        // call.
        ASSERT_TRUE(machine.setString(QStringLiteral("Software\\Kavrel"),
                                      QStringLiteral("SystemVersion"),
                                      QString::fromLatin1(test.version)));
        CZeltLib::Init(nullptr, nullptr);
        EXPECT_EQ(CZeltLib::IsWindowsXP(), test.xp) << test.version;
        EXPECT_EQ(CZeltLib::IsWindows9x(), test.windows9x) << test.version;
    }
}

TEST_F(LibraryState, ArabicAndHebrewRunRightToLeft)
{
    for (const char* code : {"ara", "ARA", "Heb"})
        EXPECT_EQ(CRTLHelper::IsRTL(QString::fromLatin1(code)), 1) << code;
    for (const char* code : {"eng", "fas", ""})
        EXPECT_EQ(CRTLHelper::IsRTL(QString::fromLatin1(code)), 0) << code;
    EXPECT_EQ(CRTLHelper(u"heb").IsRTL(), 1);
}

TEST_F(LibraryState, FlippedDialogsGainTheRightToLeftLayoutAndKeepTheirOtherBits)
{
    ASSERT_TRUE(chooseTheme(QStringLiteral("TestFlat")));
    const ModuleHandle theme = Ostrel_GetCommonZRG();
    const platform::DialogTemplate* plain = CRTLHelper::FlipDialog(theme, 20500, 0);
    const platform::DialogTemplate* flipped = CRTLHelper::FlipDialog(theme, 20500, 1);
    ASSERT_TRUE(plain && flipped);
    // Checked after the flip: the plain template still lacks the bit, so flipping does not alter
    // it. The flipped one gains 0x00400000 and keeps 0x00000100.
    EXPECT_EQ(plain->extendedStyle, 0x00000100u);
    EXPECT_EQ(flipped->extendedStyle, 0x00400100u);
    EXPECT_EQ(CRTLHelper::FlipDialog(theme, 20500, 1), flipped) << "kept for the module";
    EXPECT_EQ(CRTLHelper::FlipDialog(theme, 20599, 1), nullptr);
}

TEST_F(LibraryState, ColourTextsReadTheirThreeNumbers)
{
    const struct
    {
        const char16_t* text;
        // COLORREF has red in the lowest byte, so 255,128,0 is 0x000080FF. A number above 255 is
        // held at 255, a missing one counts as 0, and one after a blank is not read, so 12, 34, 56
        // gives only its 12.
        COLORREF colour;
    } cases[] = {{u"255,128,0", 0x000080FF},
                 {u"300,0,0", 0x000000FF},
                 {u"12, 34, 56", 0x0000000C},
                 {u"255,128", 0x000080FF},
                 {u"abc", 0},
                 {u"0,0,255", 0x00FF0000}};
    for (const auto& test : cases)
        EXPECT_EQ(CStrColorLoader::parseColor(QStringView(test.text)), test.colour)
            << QString::fromUtf16(test.text).toStdString();
}

TEST_F(LibraryState, TheBuildNumberNeedsThreeParts)
{
    const platform::Registry machine = platform::Registry::machine();
    int major = 0, minor = 0, build = 0;
    machine.setString(QStringLiteral("Software\\Kavrel"), QStringLiteral("HarvaneBuildNumber"),
                      QStringLiteral("7.1.180"));
    ASSERT_TRUE(GetSuiteBuildNumber(major, minor, build));
    EXPECT_EQ(std::tie(major, minor, build), std::make_tuple(7, 1, 180));
    machine.setString(QStringLiteral("Software\\Kavrel"), QStringLiteral("HarvaneBuildNumber"),
                      QStringLiteral("7.1"));
    // Two parts are refused as a whole, so callers have to test the result before they use the
    // numbers.
    EXPECT_FALSE(GetSuiteBuildNumber(major, minor, build));
}

TEST_F(LibraryState, AModulesFileVersionIsTheSuitesBuildNumber)
{
    const ModuleHandle language = Ostrel_GetCommonZRL();
    ASSERT_NE(language, nullptr);
    // The fourth part may be left out and is then 0. The first three are required and have to be
    // numbers, and 70000 is refused, being past the 65535 that a 16-bit version part can hold.
    const struct
    {
        const char* number;
        bool read;
        std::tuple<int, int, int, int> version;
    } cases[] = {{"1.0.0", true, {1, 0, 0, 0}},
                 {"9.0.0.740", true, {9, 0, 0, 740}},
                 {"7.1", false, {}},
                 {"7.1.x", false, {}},
                 {"7.70000.1", false, {}}};
    const platform::Registry machine = platform::Registry::machine();
    for (const auto& test : cases) {
        machine.setString(QStringLiteral("Software\\Kavrel"), QStringLiteral("HarvaneBuildNumber"),
                          QString::fromLatin1(test.number));
        // They start at -1, which no row expects, so the zeros of 1.0.0 must have been written by
        // the call.
        int major = -1, minor = -1, build = -1, revision = -1;
        EXPECT_EQ(GetModuleFileVersion(language, major, minor, build, revision), test.read)
            << test.number;
        if (test.read) {
            EXPECT_EQ(std::tie(major, minor, build, revision), test.version) << test.number;
        }
    }
    int major = 0, minor = 0, build = 0, revision = 0;
    EXPECT_FALSE(GetModuleFileVersion(nullptr, major, minor, build, revision));
}

TEST_F(LibraryState, TheLanguageIsReadOnceAndItsStringsAreWhole)
{
    // This first load settles the language for the process. It has to come before chooseLanguage,
    // whose new choice then no longer changes the text.
    EXPECT_EQ(Ostrel_LoadString(35002), QStringLiteral("Close"));
    EXPECT_EQ(CResHandler::instance().GetLanguageCode(), QStringLiteral("eng"));
    ASSERT_TRUE(chooseLanguage(QStringLiteral("ara")));
    EXPECT_EQ(Ostrel_LoadString(35002), QStringLiteral("Close")) << "until the process restarts";
    EXPECT_TRUE(Ostrel_LoadString(1).isEmpty());
}
