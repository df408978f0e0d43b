#include "platform/codepage.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage1252, CarriesEveryByteBothWays)
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(char(byte));

    for (const int codePage : {0, 1252}) {
        const QByteArray charset = charsetOfCodePage(codePage);
        const auto text = decodeText(bytes, charset);
        ASSERT_TRUE(text);
        ASSERT_EQ(text->size(), 256);
        EXPECT_EQ(encodeText(*text, charset), bytes);
    }
    const QString text = fromSystemCodePage(bytes);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    EXPECT_EQ(toSystemCodePage(text), bytes);
}

TEST(CodePage1252, MarksCharactersThatItLacks)
{
    EXPECT_EQ(toSystemCodePage(u"a\u0080\u0100\U0001F600b€"), "a???b\x80");
}

TEST(CodePage1252, AsciiRunsAroundOtherCharacters)
{
    // Every place of the other characters within and after a run of ASCII.
    for (int before = 0; before <= 17; ++before) {
        const QByteArray bytes =
            QByteArray(before, 'a') + "\x80\xE9" + QByteArray(17 - before, 'b') + "\x9F";
        QString expected;
        for (const char byte : bytes)
            expected += fromSystemCodePage(QByteArray(1, byte));
        EXPECT_EQ(fromSystemCodePage(bytes), expected) << before;
        EXPECT_EQ(toSystemCodePage(expected), bytes) << before;
        const QString pair =
            QString(before, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(9, u'b');
        EXPECT_EQ(toSystemCodePage(pair), QByteArray(before, 'a') + "?" + QByteArray(9, 'b'));
    }
}

namespace {

/// Code page 1252's characters for the bytes 0x80 to 0x9F, those it leaves unassigned standing
/// for themselves; every other byte is the character of its own number.
constexpr char16_t kHighBytes[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar plainDecode(std::uint8_t byte)
{
    return QChar(byte >= 0x80 && byte < 0xA0 ? kHighBytes[byte - 0x80] : char16_t(byte));
}

char plainEncode(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return char(unit);
    for (int i = 0; i < 32; ++i)
        if (kHighBytes[i] == unit)
            return char(0x80 + i);
    return '?';
}

/// One byte for each unit, and one "?" for a surrogate pair.
QByteArray plainEncode(const QString& text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            bytes += '?';
            ++i;
        } else {
            bytes += plainEncode(text[i].unicode());
        }
    }
    return bytes;
}

} // namespace

TEST(CodePage1252, EveryByteAndUnitAtEveryPlaceOfARun)
{
    // One byte or unit that is not ASCII, or a pair, at every place of runs of up to 25 ASCII
    // ones on both sides, against a conversion a byte or unit at a time. The runs are of a letter
    // and of a control character, whose few bits hide little of the other byte.
    const QList<QByteArray> oddBytes = {"\x80", "\x81", "\x9F", "\xA0", "\xFF", "\x7F\x80"};
    const QList<QString> oddUnits = {
        u"\u20AC"_qs, u"\u0081"_qs,     u"\u0178"_qs,           u"\u00FF"_qs,          u"\u0100"_qs,
        u"\uFFFF"_qs, u"\U0001F600"_qs, QString(QChar(0xD800)), QString(QChar(0xDC00))};
    for (const char filler : {'k', '\x01'}) {
        for (int before = 0; before <= 25; ++before) {
            for (int after = 0; after <= 9; ++after) {
                for (const QByteArray& odd : oddBytes) {
                    const QByteArray bytes =
                        QByteArray(before, filler) + odd + QByteArray(after, filler);
                    QString expected;
                    for (const char byte : bytes)
                        expected += plainDecode(std::uint8_t(byte));
                    ASSERT_EQ(fromSystemCodePage(bytes), expected) << before << " " << after;
                }
                for (const QString& odd : oddUnits) {
                    const QString text =
                        QString(before, QChar(filler)) + odd + QString(after, QChar(filler));
                    ASSERT_EQ(toSystemCodePage(text), plainEncode(text)) << before << " " << after;
                }
            }
        }
    }
}

TEST(CodePage1252, RandomTextsBothWays)
{
    QRandomGenerator random(1252);
    for (int round = 0; round < 200; ++round) {
        const int length = random.bounded(0, 300);
        QByteArray bytes(length, Qt::Uninitialized);
        QString text(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i) {
            const bool ascii = random.bounded(4) != 0;
            bytes[i] = char(ascii ? random.bounded(0x80) : random.bounded(0x80, 0x100));
            text[i] = QChar(char16_t(ascii ? random.bounded(0x80) : random.bounded(0x80, 0x10000)));
        }
        QString decoded;
        for (const char byte : bytes)
            decoded += plainDecode(std::uint8_t(byte));
        ASSERT_EQ(fromSystemCodePage(bytes), decoded) << round;
        ASSERT_EQ(toSystemCodePage(decoded), bytes) << round;
        ASSERT_EQ(toSystemCodePage(text), plainEncode(text)) << round;
    }
}
