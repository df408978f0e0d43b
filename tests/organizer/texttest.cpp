// The small texts of Organizer records and the rich-text reader, directly.

#include "sync/engines/organizer/text/orgtext.h"
#include "sync/engines/organizer/text/rtftext.h"

#include "support/pczone.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <utility>

using namespace org50;
using namespace organizer;

TEST(OrgText, TitleAndDescriptionShareOneField)
{
    struct Case
    {
        QString text;
        QString title;
        QString description;
    };
    const Case cases[] = {
        {u"Meeting [room 2]"_qs, u"Meeting"_qs, u"room 2"_qs},
        {u"[room 2]"_qs, QString(), u"room 2"_qs},
        {u"Meeting"_qs, u"Meeting"_qs, QString()},
        {u"a[b]c[d]"_qs, u"a[b]"_qs, u"d"_qs},
        {u"closed] before [open"_qs, u"closed] before [open"_qs, QString()},
    };
    for (const Case& c : cases) {
        QString title;
        QString description;
        SplitTitleAndDescription(c.text, title, description);
        EXPECT_EQ(title, c.title) << c.text.toStdString();
        EXPECT_EQ(description, c.description) << c.text.toStdString();
    }
    // Brackets of the description stay in it, balanced or not.
    const std::pair<QString, QString> joined[] = {
        {u"Review"_qs, u"see [1] and [2]"_qs},
        {u"Review"_qs, u"use [ for a list"_qs},
        {u"Review"_qs, u"a ] alone"_qs},
        {u"Review"_qs, u"[["_qs},
        {u"Review"_qs, u"]]"_qs},
        {u"Review"_qs, u"[nested [deep]]"_qs},
        {u"Plan [v2]"_qs, u"see [1]"_qs},
        {u"Plan [v2]"_qs, u"open [ only"_qs},
        {QString(), u"x [y"_qs},
        {u"会議"_qs, u"資料 [第1版]"_qs},
    };
    for (const auto& [title, description] : joined) {
        QString readTitle;
        QString readDescription;
        SplitTitleAndDescription(JoinTitleAndDescription(title, description), readTitle,
                                 readDescription);
        EXPECT_EQ(readTitle, title) << description.toStdString();
        EXPECT_EQ(readDescription, description) << title.toStdString();
    }
    EXPECT_EQ(JoinTitleAndDescription(u"Lunch"_qs, u"room 2"_qs), u"Lunch [room 2]"_qs);
    EXPECT_EQ(JoinTitleAndDescription(QString(), u"room 2"_qs), u"[room 2]"_qs);
    EXPECT_EQ(JoinTitleAndDescription(u"Lunch"_qs, QString()), u"Lunch"_qs);
}

TEST(OrgText, ADateTextShorterThanADateOrNotOfDigitsChangesNothing)
{
    EXPECT_TRUE(isEmptyDate(*ParseOrgDate(QString())));
    // Digits of other scripts are no digits of a date.
    for (const QString& bad :
         {u"2027"_qs, u"2027030"_qs, u"abcdefgh"_qs, u"2027-03-"_qs, u"2000\u06F4020"_qs,
          u"\uFF12\uFF10\uFF12\uFF17\uFF10\uFF13\uFF10\uFF11"_qs})
        EXPECT_FALSE(ParseOrgDate(bad)) << bad.toStdString();
    // A time of such digits leaves the day at midnight.
    EXPECT_EQ(FormatOrgDate(*ParseOrgDate(u"20270301T\u0669\u0669\u0669\u0669\u0669\u0669"_qs)),
              u"20270301T000000"_qs);
    const OrgDate day = *ParseOrgDate(u"20270301"_qs);
    EXPECT_EQ(FormatOrgDate(day), u"20270301T000000"_qs);
    EXPECT_EQ(FormatOrgDate(*ParseOrgDate(u"20270301T0930"_qs)), u"20270301T000000"_qs);
    EXPECT_EQ(FormatOrgDate(*ParseOrgDate(u"20270301T093015"_qs), true), u"20270301T000000"_qs);
    EXPECT_EQ(FormatOrgDate(emptyOrgDate()), QString());
}

TEST(OrgText, ATimeInUtcIsKeptAtItsTimeOnThePcsClock)
{
    // Sydney is eleven hours ahead of UTC on 1 March 2027; its clock shows 02:00 to 03:00 twice
    // on 4 April, and the Organizer, which keeps that clock's times alone, takes the second pass
    // as its time there.
    const support::PcZone sydney("Australia/Sydney");
    EXPECT_EQ(FormatOrgDate(*ParseOrgDate(u"20270301T093015Z"_qs)), u"20270301T203015"_qs);
    EXPECT_EQ(FormatOrgDate(*ParseOrgDate(u"20270403T163000Z"_qs)), u"20270404T023000"_qs);
}

TEST(OrgText, ATimeInUtcOfAPastYearIsKeptAtItsTimeOnThatYearsClock)
{
    // New York's summer time of 2006 ended on 29 October, where today's rule ends it in
    // November: 06:30 UTC was 01:30 of that day's second pass, and 02:30 on 1 November was
    // 21:30 of the day before.
    const support::PcZone newYork("America/New_York");
    EXPECT_EQ(FormatOrgDate(*ParseOrgDate(u"20061029T063000Z"_qs)), u"20061029T013000"_qs);
    EXPECT_EQ(FormatOrgDate(*ParseOrgDate(u"20061101T023000Z"_qs)), u"20061031T213000"_qs);
}

TEST(OrgText, UniqueIdsReadBackAndTheNotesModeWritesNoSecondHalf)
{
    const OrgUniqueId id{4000000000u, 12};
    EXPECT_EQ(FormatUniqueId(id, false), u"40000000000000000012"_qs);
    const OrgUniqueId back = ParseUniqueId(FormatUniqueId(id, false));
    EXPECT_EQ(back.first, id.first);
    EXPECT_EQ(back.second, id.second);
    EXPECT_TRUE(FormatUniqueId(id, true).endsWith(u"0000000000"_qs));
    EXPECT_EQ(ParseUniqueId(QString()).first, 0u);
    EXPECT_EQ(ParseUniqueId(u"0000000007"_qs).second, 0u);
}

TEST(OrgText, AnAnniversaryOnTheTwentyNinthOfFebruaryPacksItsDateAndSign)
{
    EXPECT_EQ(PackAnniversaryDate(2, 29, true, 1990), (2u << 28) | (29u << 20) | 1990u);
    EXPECT_EQ(PackAnniversaryDate(2, 29, false, 1990), (2u << 28) | (29u << 20) | 0x10000u | 1990u);
    EXPECT_EQ(ZodiacSign(2, 29), 11);
    EXPECT_EQ(ZodiacSign(1, 20), 9);
    EXPECT_EQ(ZodiacSign(12, 22), 9);
    EXPECT_EQ(ZodiacSign(13, 1), 0);
}

TEST(RtfText, ReadsTheTextOfADocumentAndNothingOfOtherBytes)
{
    struct Case
    {
        QByteArray rtf;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Milk\\par Caf\\'e9\\par}",
         u"Milk\r\nCaf\u00e9"_qs},
        {"{\\rtf1 {\\*\\generator Pad;}a\\tab b\\line c}", u"a\tb\r\nc"_qs},
        {"{\\rtf1\\uc1 Euro \\u8364?!}", u"Euro \u20ac!"_qs},
        {"{\\rtf1 \\{braces\\} and \\\\}", u"{braces} and \\"_qs},
        {"{\\rtf1 {\\pict 0123abcd}text}", u"text"_qs},
        {"plain text", std::nullopt},
        {"{\\rtf1 never closed", std::nullopt},
        {"{\\rtf1 }}", u""_qs},
        {QByteArray("{\\rtf1 ") + QByteArray(100000, '{'), std::nullopt},
        {"{\\rtf1 \\'", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RtfToPlainText(c.rtf), c.text) << c.rtf.left(60).constData();
}
