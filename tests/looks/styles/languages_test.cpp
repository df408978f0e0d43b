/*
 * Checks that the language stored in the registry decides the application font and whether a sheet
 * for big fonts is added. The tests write the registry values first and install the style
 * afterwards, then read the font and the style sheet back from the application.
 */
#include "looks/styles/styletest.h"
#include "platform/registry.h"

#include <QFontInfo>

namespace looks {
namespace {

class Languages : public StyleTest
{
protected:
    // Returns nothing because ASSERT_TRUE requires it; a failure here leaves this helper but not
    // the test that called it.
    static void set(platform::Registry registry, const char* name, const char* language)
    {
        ASSERT_TRUE(registry.setString(R"(Software\Kavrel\Harvane)", name, language));
    }

    // An extra sheet counts as present if its full text closes the application's sheet. A file
    // that can't be opened gives false.
    static bool sheetEndsWith(const char* path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && qApp->styleSheet().endsWith(file.readAll());
    }
};

TEST_F(Languages, ChooseTheWorkspacesFontAndSheet)
{
    // The first value wins if it isn't empty: "eng" with "tha" gives 8, an empty one with "tha"
    // gives 10. Case matters, as "chi-sc" gives 9 but "CHI-SC" 8.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"eng", "tha", 8}, {"", "tha", 10}, {"chi-sc", "", 9}, {"CHI-SC", "", 8}, {"jpn", "", 8}};
    for (const auto& [preferred, other, pointSize] : cases) {
        SCOPED_TRACE(std::string(preferred) + '/' + other);
        set(platform::Registry::machine(), "currentLanguage", preferred);
        set(platform::Registry::machine(), "Current Language", other);
        install("CorvixTheme");
        EXPECT_EQ(QApplication::font().pointSize(), pointSize);
        EXPECT_EQ(sheetEndsWith(":/CorvixThemes/CorvixTheme/BigFonts.qss"), pointSize > 8);
        // Thai prefers two other families, should the machine have one of them.
        if (QApplication::font().family().startsWith("Kavrel")) {
            EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Roboto");
        }
    }
}

TEST_F(Languages, TheUsersChoiceDecidesTheLaunchersBigFonts)
{
    set(platform::Registry::machine(), "Current Language", "eng");
    // The machine's value stays "eng" throughout, so the changes come from the user's value alone.
    const std::pair<const char*, bool> cases[] = {{"chi-tc", true}, {"vie", false}, {"heb", true}};
    for (const auto& [language, big] : cases) {
        set(platform::Registry::user(), "Current Language", language);
        install("QellStyle");
        EXPECT_EQ(sheetEndsWith(":/stylesheet/QellBigFontStyleSheet.qss"), big) << language;
        EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Roboto");
    }
}

} // namespace
} // namespace looks
