/*
 * Checks the texts that the calendar shows for dates. The user's long and short formats come from
 * the registry and are filled in by composeDate, while names and week numbers have functions of
 * their own. All expectations are English and use one fixed day, apart from the composing test,
 * which passes its names in.
 */
#include "almery/fixtures.h"

#include "almery/model/calendartexts.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

namespace {

using namespace almery;

// A single-digit day and month, so a leading zero shows wherever one is added.
const QDate kWednesday(2011, 1, 5);

/// The user's date formats are read once, so each test sets them before it asks.
void useDateFormats(const QString& longFormat, const QString& shortFormat)
{
    // Writes to the current user's settings in the registry, so the values remain after the test.
    // A test that depends on a format has to call this first.
    const platform::Registry user = platform::Registry::user();
    user.setValue(u"Control Panel\\International"_qs, u"sLongDate"_qs, longFormat);
    user.setValue(u"Control Panel\\International"_qs, u"sShortDate"_qs, shortFormat);
    user.setValue(u"Control Panel\\International"_qs, u"sDate"_qs, u"/"_qs);
}

TEST(CalendarTexts, HeaderDatesInFiveStyles)
{
    useDateFormats(u"dddd, MMMM dd, yyyy"_qs, u"M/d/yyyy"_qs);
    const QStringList expected{u"Wednesday, January 05"_qs, u"Wednesday, Jan 05"_qs,
                               u"Wed, Jan 05"_qs, u"Wed,  05"_qs, u"05/01"_qs};
    // The styles run from the longest form to digits only, which are day first whatever the user's
    // format says. A style outside 0 to 4 gives ERR.
    for (int style = 0; style < 5; ++style)
        EXPECT_EQ(dateText(kWednesday, style), expected[style]) << style;
    EXPECT_EQ(dateText(kWednesday, 5), u"ERR");
    EXPECT_EQ(localDateText(kWednesday, false), u"Wednesday, January 5, 2011");
    // The year is left out together with its separator: M/d/yyyy becomes 1/5 and not 1/5/.
    EXPECT_EQ(localDateText(kWednesday, true), u"1/5");
}

// Names and numbers are passed in ready-made, and the format decides only which of them appear and
// where. A part that is not in the format is ignored.
TEST(CalendarTexts, ComposingKeepsInnerSeparatorsAndQuotedText)
{
    struct Case
    {
        QString monthName, dayName, dayNumber, format, expected;
    };
    // In the first row the day is missing and the comma before the month goes with it, while the
    // one before the year stays. In the third, MM takes the month number although a name is given,
    // and dd adds no zero: the 5 is used as passed.
    const Case cases[] = {
        {u"January"_qs, {}, {}, u", MMMM , yyyy"_qs, u"January , 2011"_qs},
        {u"Januar"_qs, u"Mittwoch"_qs, u"5"_qs, u"dddd, d. MMMM yyyy"_qs,
         u"Mittwoch, 5. Januar 2011"_qs},
        {u"Januar"_qs, u"Mittwoch"_qs, u"5"_qs, u"dd.MM.yyyy"_qs, u"5.1.2011"_qs},
        {u"enero"_qs, u"miércoles"_qs, u"5"_qs, u"dddd, d' de 'MMMM' de 'yyyy"_qs,
         u"miércoles, 5 de enero de 2011"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composeDate(u"2011"_qs, c.monthName, u"1"_qs, c.dayName, c.dayNumber, c.format),
                  c.expected)
            << c.format.toStdString();
    EXPECT_EQ(quotedLiterals(u"d 'de' MMMM 'de' yyyy"_qs), (QStringList{u"de"_qs, u"de"_qs}));
    // A quote that is never closed yields no literal at all.
    EXPECT_TRUE(quotedLiterals(u"d 'de MMMM"_qs).isEmpty());
}

// Numbers out of range give an empty name or ERR instead of a failure. Days count from Monday as
// 1, so 7 is Sunday.
TEST(CalendarTexts, NamesWeeksAndFullDates)
{
    EXPECT_EQ(longMonthName(13), QString());
    EXPECT_EQ(shortDayName(7), u"Sun");
    EXPECT_EQ(dayNameOf(kWednesday, 2), u"W");
    EXPECT_EQ(dayNameOf(kWednesday, 3), u"ERR");
    EXPECT_EQ(fullDateText(kWednesday, false), u"Wednesday, January 5, 2011");
    EXPECT_EQ(fullDateText(kWednesday, true), u"Wed, Jan 5, 2011");
    // 1 January 2011 was a Saturday, and the week that holds it counts as the first, which makes
    // this the second. ISO 8601 would give 1.
    EXPECT_EQ(weekText(kWednesday), u"Week 2");
}

} // namespace
