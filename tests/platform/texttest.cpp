/*
 * Checks the text helpers of the platform layer against fixed inputs: code page conversion,
 * direction marks around numbers, fixed UTF-16 fields, safe file names and regional settings. Most
 * checks are plain pairs of input and expected result; the regional ones first change the default
 * locale and the registry, which the functions consult anew on later calls.
 */
#include "platform/codepage.h"
#include "platform/filenames.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "platform/textdirection.h"
#include "platform/utf16.h"

#include "support/printers.h"

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, ConvertsAndMarksWhatItCannot)
{
    // In Windows-1252 the byte 0x80 is the euro sign and 0xE4 is ä. Omega has no byte there and
    // becomes '?', and the emoji gives one '?' although it takes two UTF-16 units.
    EXPECT_EQ(fromSystemCodePage("\x80 \xE4"), "€ ä");
    EXPECT_EQ(toSystemCodePage(u"€ Ω \U0001F600!"), "\x80 ? ?!");
    EXPECT_EQ(decodeText("\xD9", charsetOfCodePage(28597)), "Ω");
    // 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte sequence that the end cuts off; each
    // becomes one U+FFFD.
    EXPECT_EQ(decodeText("a\xFF b\xC3", "UTF-8"), "a\uFFFD b\uFFFD");
    EXPECT_EQ(decodeText("a", "no such set"), std::nullopt);
    EXPECT_EQ(fromSystemCodePage(QByteArray(10'000, '\xE4')), QString(10'000, u'ä'));

    // FF FE marks little-endian UTF-16, so A9 03 reads as U+03A9. The mark is not part of the
    // result, and UTF-8 is recognised with or without its own.
    EXPECT_EQ(decodeTextFile(QByteArray("\xFF\xFE\xA9\x03", 4)), "Ω");
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBFΩ"), "Ω");
    EXPECT_EQ(decodeTextFile("Ω"), "Ω");
}

TEST(TextDirection, NumbersInRightToLeftTextAreHeldLeftToRight)
{
    // Each number gets a mark on both sides, but only in text with right-to-left letters. A phone
    // number with spaces and brackets counts as one number, while "5, 7" counts as two.
    const QString mark = u"\u200E"_qs;
    const std::pair<QString, QString> cases[] = {
        {u"ليلى الحداد +1555400"_qs, u"ليلى الحداد "_qs + mark + u"+1555400"_qs + mark},
        {u"دانة <+44 (20) 7946-0018>"_qs,
         u"دانة <"_qs + mark + u"+44 (20) 7946-0018"_qs + mark + u">"_qs},
        {u"שרה 5, 7"_qs, u"שרה "_qs + mark + u"5"_qs + mark + u", "_qs + mark + u"7"_qs + mark},
        {u"Ann Lee +1555400"_qs, u"Ann Lee +1555400"_qs},
        {u"ليلى"_qs, u"ليلى"_qs},
        {QString(), QString()},
    };
    for (const auto& [text, held] : cases)
        EXPECT_EQ(withNumbersLeftToRight(text), held) << text.toStdString();
}

TEST(Utf16Field, NeverSplitsAPair)
{
    // After "ab" one unit is free, too few for the pair, so it is dropped whole. "abcd" fills all
    // three units and leaves no terminator, so reading must stop at the field's end.
    char16_t field[3];
    EXPECT_EQ(toUtf16Field(u"ab\U0001F600", field), 2);
    EXPECT_EQ(fromUtf16Field(field), "ab");
    EXPECT_EQ(toUtf16Field(u"abcd", field), 3);
    EXPECT_EQ(fromUtf16Field(field), "abc");
}

TEST(FileNames, CannotLeaveTheirFolder)
{
    const struct
    {
        // `safe` is the whole name with its separators replaced; `last` is what follows the last
        // separator, made safe in turn, so "C:\a\.." gives "_". Long names are cut by UTF-8 bytes
        // before the extension: 113 ä and ".jpg" make 230, 75 lone surrogates at three bytes each
        // make 229, and one more character would make 232 in both cases.
        QString name, safe, last;
    } cases[] = {
        {"a b;ä.jpg", "a b;ä.jpg", "a b;ä.jpg"},
        {"../../x", ".._.._x", "x"},
        {"C:\\a\\..", "C:_a_..", "_"},
        {"..", "_", "_"},
        {"", "_", "_"},
        {QString(".") + QChar(QChar::highSurrogate(0x1F600)) + '.', "_", "_"},
        {QString::fromUtf8("a\0\n", 3), "a__", "a__"},
        {QString(300, u'ä') + ".jpg", QString(113, u'ä') + ".jpg", QString(113, u'ä') + ".jpg"},
        {QString(200, QChar(0xDC00)) + ".jpg", QString(75, QChar(0xDC00)) + ".jpg",
         QString(75, QChar(0xDC00)) + ".jpg"},
    };
    for (const auto& [name, safe, last] : cases) {
        EXPECT_EQ(safeFileName(name), safe);
        EXPECT_EQ(safeLastComponent(name), last);
    }
}

TEST(Regional, FollowsTheLocaleUnlessTheRegistrySaysOtherwise)
{
    const auto restore = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });

    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(regional::listSeparator(), ";");
    EXPECT_EQ(regional::shortDateFormat(), "dd.MM.yyyy");
    EXPECT_EQ(regional::longTimeFormat(), "HH:mm:ss");
    EXPECT_TRUE(regional::uses24HourClock());

    QLocale::setDefault(QLocale("en_US"));
    EXPECT_EQ(regional::shortTimeFormat(), "h:mm AP");
    EXPECT_EQ(regional::firstDayOfWeek(), Qt::Sunday);
    EXPECT_FALSE(regional::uses24HourClock());

    // The registry counts days from Monday as 0, so "2" is Wednesday and overrides the Sunday of
    // en_US.
    Registry::user().setString("Control Panel\\International", "iFirstDayOfWeek", "2");
    EXPECT_EQ(regional::firstDayOfWeek(), Qt::Wednesday);
}
