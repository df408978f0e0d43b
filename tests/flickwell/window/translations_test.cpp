/*
 * Checks how a translation is picked from the files that are present and the language asked for,
 * and what the pick means for fonts, reading direction and type size. A table gives each case with
 * its expected result.
 */
#include "flickwell/startup/translations.h"

#include <gtest/gtest.h>

using namespace flickwell;

TEST(Translations, TheChosenFileDecidesTypeAndDirection)
{
    // A file for the wanted language wins; otherwise the first in the list is taken, so ara alone
    // serves eng. Case counts: ENG does not match eng, and the Arabic file is chosen.
    const struct
    {
        QStringList files;
        const char* language;
        const char* chosen;
        bool ownFonts;
        bool rightToLeft;
        bool largeType;
    } cases[] = {
        {{}, "ara", "", true, false, false},
        {{"Flickwell_ara.qm"}, "ara", "Flickwell_ara.qm", false, true, false},
        {{"Flickwell_chi-tc.qm"}, "chi-tc", "Flickwell_chi-tc.qm", false, false, true},
        {{"Flickwell_ara.qm", "Flickwell_eng.qm"}, "eng", "Flickwell_eng.qm", true, false, false},
        {{"Flickwell_ara.qm"}, "eng", "Flickwell_ara.qm", false, true, false},
        {{"Flickwell_heb.qm", "Flickwell_rus.qm"}, "", "Flickwell_heb.qm", false, true, false},
        {{"Flickwell_rus.qm"}, "rus", "Flickwell_rus.qm", false, false, false},
        {{"Flickwell_ara.qm", "Flickwell_ENG.qm"}, "eng", "Flickwell_ara.qm", false, true, false},
    };
    for (const auto& test : cases) {
        const TranslationChoice choice = chooseTranslation(test.files, test.language);
        // Names the failing row of the table.
        const QString context = test.files.join(' ') + " for " + test.language;
        EXPECT_EQ(choice.fileName, test.chosen) << context.toStdString();
        EXPECT_EQ(choice.ownFonts, test.ownFonts) << context.toStdString();
        EXPECT_EQ(choice.rightToLeft, test.rightToLeft) << context.toStdString();
        EXPECT_EQ(choice.largeType, test.largeType) << context.toStdString();
    }
}
