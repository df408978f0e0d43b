#include "platform/codepage.h"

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
