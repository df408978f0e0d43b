// Header values in and out of RFC 2047 encoded words, folding, and quoted-printable bytes.

#include "sync/duzezudaruzi/server/mail/headertext.h"

#include <gtest/gtest.h>

using namespace duzezudaruzi;

namespace {

QString repeated(const QString& unit, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

TEST(HeaderText, PlainValuesFoldAtWidthOrBlanks)
{
    EXPECT_EQ(FormatHeader(u"Subject"_qs, u"Lunch"_qs, false), u"Subject: Lunch\r\n"_qs);

    // The 9 is the width of "Subject: ", which already stands on the first line: 9 + 61 makes 70
    // characters, and the other 19 follow on a continuation line.
    const QString eighty = repeated(u"x"_qs, 80);
    EXPECT_EQ(EncodeHeaderText(eighty, 9, false),
              repeated(u"x"_qs, 61) + u"\r\n "_qs + repeated(u"x"_qs, 19));
    // With true, a line breaks only at a blank, so a long word without one stays whole.
    EXPECT_EQ(EncodeHeaderText(eighty, 9, true), eighty);

    const QString words = repeated(u"word "_qs, 20).trimmed();
    const QString folded = EncodeHeaderText(words, 9, true);
    // Taking out only the line breaks restores the text: a fold reuses the blank between two words
    // as the start of the next line and adds none.
    EXPECT_EQ(QString(folded).remove(u"\r\n"_qs), words);
    for (const QString& line : folded.split(u"\r\n"_qs))
        EXPECT_LE(line.size(), 71);
}

TEST(HeaderText, NonAsciiAndLineBreaksBecomeEncodedWords)
{
    // Each é is two bytes in UTF-8. The first word shares its line with the header name and takes
    // 12 of them, and the second takes the other 8. Each word decodes by itself, so no character
    // is split between two words.
    const QString twenty = repeated(u"é"_qs, 20);
    const QString encoded = EncodeHeaderText(twenty, 9, false);
    const QStringList words = encoded.split(u"\r\n "_qs);
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(DecodeHeaderText(words[0], false), repeated(u"é"_qs, 12));
    EXPECT_EQ(DecodeHeaderText(words[1], false), repeated(u"é"_qs, 8));
    EXPECT_EQ(DecodeHeaderText(encoded, false), twenty);

    // A word on a continuation line has more room than the first: 18 letters are 36 bytes, or 48
    // characters of Base64.
    const QString longer = EncodeHeaderText(repeated(u"é"_qs, 50), 9, false);
    EXPECT_EQ(DecodeHeaderText(longer.split(u"\r\n "_qs)[1], false), repeated(u"é"_qs, 18));

    // A line break in a value never starts a header line of its own.
    const QString line = FormatHeader(u"Subject"_qs, u"Hi\r\nBcc: all@example.org"_qs, false);
    EXPECT_TRUE(line.startsWith(u"Subject: =?UTF-8?B?"_qs));
    EXPECT_FALSE(line.contains(u"\r\nBcc"_qs));
    // mid(9) cuts off "Subject: " and chopped(2) the closing line break, which leaves the encoded
    // value alone.
    EXPECT_EQ(DecodeHeaderText(line.mid(9).chopped(2), false), u"Hi\r\nBcc: all@example.org"_qs);
}

TEST(HeaderText, AddressListsPutEachAddressOnItsOwnLine)
{
    EXPECT_EQ(FormatAddressHeader(u"To"_qs, u"alice;bob"_qs, false), u"To: alice,\r\n bob\r\n"_qs);
    // Empty parts before the first and after the last semicolon give no address and no stray
    // comma.
    EXPECT_EQ(FormatAddressHeader(u"cc"_qs, u";carol;"_qs, false), u"cc: carol\r\n"_qs);
    // A display name is encoded apart from its address, which a mail reader must find.
    EXPECT_EQ(FormatAddressHeader(u"To"_qs, u"\"Zoë\" <z@x>;Åsa <a@x>"_qs, false),
              u"To: =?UTF-8?B?Wm/Dqw==?= <z@x>,\r\n =?UTF-8?B?w4VzYQ==?= <a@x>\r\n"_qs);
    EXPECT_EQ(FormatSenderHeader(u"From"_qs, u"Zoë"_qs, false),
              u"From: =?UTF-8?B?Wm/Dqw==?=\r\n"_qs);
    // An ASCII name stays in its quotes, and its single backslash is doubled, as a quoted string
    // needs.
    EXPECT_EQ(FormatAddressHeader(u"To"_qs, u"\"A\\B\" <a@b>"_qs, true),
              u"To: \"A\\\\B\" <a@b>\r\n"_qs);
}

struct DecodeCase
{
    const char16_t* received;
    // Whether the blank after a removed line break stays in the text.
    bool keepBlank;
    const char16_t* decoded;
};

TEST(HeaderText, EncodedWordsDecodeByRfc2047)
{
    // Blanks between two encoded words vanish, but one beside plain text stays. In Q words an
    // underscore is a blank. A word with an unknown encoding or without its end is left as it
    // came.
    const DecodeCase cases[] = {
        {u"=?utf-8?B?SGFsbG8=?= =?UTF-8?B?V2VsdA==?=", false, u"HalloWelt"},
        {u"=?ISO-8859-1?Q?caf=E9_cr=E8me?=", false, u"café crème"},
        {u"=?UTF-8?Q?=C3=A9t=C3=A9?= d'or", false, u"été d'or"},
        {u"Re: =?UTF-8?X?abc?= tail", false, u"Re: =?UTF-8?X?abc?= tail"},
        {u"=?UTF-8?B?QQ==", false, u"=?UTF-8?B?QQ=="},
        {u"plain\r\n text", false, u"plaintext"},
        {u"plain\r\n text", true, u"plain text"},
        {u"a =?UTF-8?B?Qg==?= c", false, u"a B c"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeHeaderText(QString::fromUtf16(c.received), c.keepBlank),
                  QString::fromUtf16(c.decoded))
            << QString::fromUtf16(c.received).toStdString();
}

struct QuotedCase
{
    QByteArray text;
    QByteArray bytes;
};

TEST(HeaderText, QuotedPrintableBytes)
{
    // A zero byte is not decoded: "=00" stays as text. "=" before a whole line break joins the
    // lines, but before a lone CR or LF only the "=" goes. In "=4G" the G ends the number after
    // one digit and is consumed with it, which gives byte 4; a code cut off by the end of the text
    // gives nothing.
    const QuotedCase cases[] = {
        {"a=3Db", "a=b"},
        {"=00x", "=00x"},
        {"soft=\r\nbreak", "softbreak"},
        {"line=\r=\n=next", "line\r\nnext"},
        {"=C3=A9", "\xC3\xA9"},
        {"end=", "end"},
        {"end=4", "end"},
        {"=4G", "\x04"},
    };
    for (const QuotedCase& c : cases)
        EXPECT_EQ(DecodeQuotedPrintable(c.text), c.bytes) << c.text.toStdString();
}

} // namespace
