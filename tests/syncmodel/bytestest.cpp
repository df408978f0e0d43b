// The byte stream, Base64, multi-byte integers, the dump formatters and the name tables.

#include "syncmodel/bytes/base64encdec.h"
#include "syncmodel/bytes/mbuint32.h"
#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/dumpformat.h"

#include "platform/storage/memorystream.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

// Checks the low-level byte and text helpers against literal results: the byte stream, Base64,
// multi-byte integers, the lines of a dump and the tables of vCard and calendar names. The groups
// share no state and can run in any order. bytes makes a stream from a C string and so ends at the
// first zero byte; data that contains zeros is built with an explicit length instead. encoded runs
// the Base64 encoder over a number of equal bytes, so that a test can choose where the lines
// break.
CByteStream bytes(const char* text)
{
    return CByteStream(QByteArray(text));
}

QByteArray encoded(int count, bool lineBreaks, bool indent)
{
    const CByteStream input(QByteArray(count, 'x'));
    std::unique_ptr<CByteStream> out;
    EXPECT_EQ(CBase64EncDec().Encode(&input, count, out, lineBreaks, indent), S_OK);
    // If the encoder made no stream, the failure is already reported and an empty array keeps the
    // test going.
    return out ? out->bytes() : QByteArray();
}

} // namespace

TEST(ByteStream, HexTextBothWaysAndRanges)
{
    EXPECT_EQ(CByteStream("\x0A\xFF", 2).GetHexString(), u"0AFF"_qs);
    EXPECT_EQ(CByteStream().GetHexString(), QString());
    CByteStream stream;
    // Lower case is accepted and an odd last digit is no error: "0a" gives the byte 0x0A.
    EXPECT_EQ(stream.SetHexString(u"0a1"_qs), 1);
    EXPECT_EQ(stream.GetAt(0), 0x0A);
    // A character that is no hex digit gives -1 and empties the stream, so the 0x0A from before is
    // gone.
    EXPECT_EQ(stream.SetHexString(u"0G"_qs), -1);
    EXPECT_TRUE(stream.IsEmpty());

    stream.SetHexString(QString(33 * 2, u'A'));
    const QString formatted = stream.FormatHex(u' ', u"\n"_qs, 1, 32);
    EXPECT_TRUE(formatted.startsWith(u"AA AA"_qs));
    // The first 31 bytes take three characters each, so byte 32 starts at 93. After it the line
    // end replaces the space, and byte 33 opens the next line.
    EXPECT_EQ(formatted.mid(31 * 3, 5), u"AA\nAA"_qs);

    const CByteStream abc = bytes("abc");
    // Left with too large a count returns everything, but Right with the whole length returns
    // nothing; the largest count that works for three bytes is 2.
    EXPECT_EQ(abc.Left(8), abc);
    EXPECT_TRUE(abc.Right(3).IsEmpty());
    EXPECT_EQ(abc.Right(2), bytes("bc"));
    CByteStream source = abc, target;
    // Moves what is there, here three bytes of the ten asked for, and leaves the source empty.
    source.ExtractLeft(target, 10);
    EXPECT_EQ(target, abc);
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_THROW(abc.GetAt(3), std::out_of_range);

    CByteStream text;
    // The plain number 1252 is not accepted: it is handed back as the answer and nothing is
    // appended. The text has to be converted with kAnsiCodePage.
    EXPECT_EQ(text.AppendString(u"€"_qs, 1252), 1252);
    EXPECT_TRUE(text.IsEmpty());
    // U+0081 has no character in the Windows code page, yet it must pass through as byte 0x81 and
    // come back.
    text.AppendString(u"€\u0081"_qs, kAnsiCodePage);
    EXPECT_EQ(text.bytes(), QByteArray("\x80\x81"));
    EXPECT_EQ(text.GetString(kAnsiCodePage), u"€\u0081"_qs);
    EXPECT_EQ(text.GetString(1252), QString());
    EXPECT_FALSE(CByteStream().IsDifferent(CByteStream()));
}

// With layout switched on, each nested element goes on its own line, two spaces deeper per level,
// and an element with only text stays on one line. Input that is not XML is written unchanged.
TEST(ByteStream, WritesXmlOneElementALine)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    bytes("<a><b/><c>t</c></a>").WriteTo(file, true);
    EXPECT_EQ(file.data(), QByteArray("<a>\r\n  <b/>\r\n  <c>t</c>\r\n</a>"));
    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    bytes("a>b").WriteTo(plain, true);
    EXPECT_EQ(plain.data(), QByteArray("a>b"));
}

TEST(Base64, EncodesWithItsLineLayoutAndDecodesWhatItCan)
{
    EXPECT_EQ(encoded(1, false, false), QByteArray("eA=="));
    // The reported length is one more than the four characters written.
    EXPECT_EQ(CBase64EncDec().GetEncodedLength(1, false, false), 5);
    // 57 bytes make 19 groups of four characters, a full line of 76. The full line is followed by
    // a break and indent even though no data is left.
    const QByteArray lines = encoded(57, true, true);
    EXPECT_TRUE(lines.startsWith("\r\n    "));
    EXPECT_TRUE(lines.endsWith("\r\n    "));
    EXPECT_EQ(lines.size(), 6 + 76 + 6);
    // Byte 58 lands on the second line, and no break follows it because that line is not full.
    EXPECT_TRUE(encoded(58, true, true).endsWith("\r\n    eA=="));

    const struct
    {
        const char* text;
        QByteArray decoded;
    } cases[] = {{"QUJD\r\nQQ==", "ABCA"}, {"QUJDQQ", "ABC"}, {"====", QByteArray(1, '\0')}};
    for (const auto& c : cases) {
        const CByteStream input = bytes(c.text);
        std::unique_ptr<CByteStream> out;
        EXPECT_EQ(CBase64EncDec().Decode(&input, out), c.decoded.size()) << c.text;
        ASSERT_TRUE(out);
        EXPECT_EQ(out->bytes(), c.decoded);
    }
    std::unique_ptr<CByteStream> none;
    const CByteStream empty;
    // Empty input gives 0 and no stream is made, so callers must not follow the pointer on 0.
    EXPECT_EQ(CBase64EncDec().Decode(&empty, none), 0);
    EXPECT_FALSE(none);
}

TEST(MbUInt32, EncodesAndRefusesMoreThanFiveBytes)
{
    // Seven bits go in each byte, highest group first, with the top bit set on all but the last.
    // 200 is 1 * 128 + 72, so it becomes 0x81 0x48; 16383 is the largest value in two bytes.
    const std::pair<std::uint32_t, QByteArray> cases[] = {
        {0, QByteArray(1, '\0')}, {127, "\x7F"},       {128, QByteArray("\x81\x00", 2)},
        {200, "\x81\x48"},        {16383, "\xFF\x7F"}, {16384, QByteArray("\x81\x80\x00", 3)}};
    for (const auto& [value, expected] : cases) {
        CByteStream out;
        AppendMbUInt32(value, out);
        EXPECT_EQ(out.bytes(), expected) << value;
    }
    // Wraps an array as a byte source: 0 hands over a byte, anything else says the data has ended.
    auto readFrom = [](QByteArray data, std::uint32_t& value, int& count) {
        qsizetype at = 0;
        return ReadMbUInt32FromSource(
            [&](std::uint8_t& byte) {
                if (at >= data.size())
                    return 1;
                byte = std::uint8_t(data[at++]);
                return 0;
            },
            &value, &count);
    };
    std::uint32_t value = 0;
    int count = 0;
    // Reading stops at the first byte with a clear top bit, so the 0x05 is not touched and the
    // count is 2.
    EXPECT_EQ(readFrom(QByteArray("\x81\x00\x05", 3), value, count), S_OK);
    EXPECT_EQ(value, 128u);
    EXPECT_EQ(count, 2);
    // The fifth byte still announces another, which is refused; below, the data ends inside a
    // number and gives the same answer.
    EXPECT_EQ(readFrom(QByteArray("\x81\x81\x81\x81\x81\x01"), value, count), S_FALSE);
    EXPECT_EQ(readFrom(QByteArray("\x81"), value, count), S_FALSE);

    auto stream = platform::createMemoryStream();
    ASSERT_EQ(WriteMbUInt32(16384, stream.get()), S_OK);
    // Writing leaves the position at the end, so without this step the read would find no data.
    stream->seek(0, platform::SeekOrigin::Start);
    EXPECT_EQ(ReadMbUInt32FromIStream(stream.get(), &value, &count), S_OK);
    EXPECT_EQ(value, 16384u);
    EXPECT_EQ(count, 3);
    // At the end of the stream the answer is S_FALSE, apart from E_FAIL for no stream at all.
    EXPECT_EQ(ReadMbUInt32FromIStream(stream.get(), &value, &count), S_FALSE);
    EXPECT_EQ(ReadMbUInt32FromIStream(nullptr, &value, &count), E_FAIL);
}

TEST(DumpFormat, LinesAndNames)
{
    // Labels are padded to 20 characters and longer ones are not cut; an empty value also drops
    // the space after the colon. Hex has at least four digits, so 1 gives 0x0001 and 0x12345 stays
    // whole. Values outside a table become "Unknown", and a lag of 125 minutes is split into 2
    // hours and 5 minutes. A date with a wrong mark in place of Z is still laid out, with a
    // warning in front.
    const std::pair<QString, QString> cases[] = {
        {DumpLineText(QString(20, u'L'), u"v"_qs), QString(20, u'L') + u" : v\n"_qs},
        {DumpLineText(QString(22, u'L'), u"v"_qs), QString(22, u'L') + u" : v\n"_qs},
        {DumpLineText(u"Empty"_qs, {}), u"Empty                :\n"_qs},
        {DumpLineHex4(u"A"_qs, 0x12345), u"A                    : 0x12345\n"_qs},
        {DumpLineHex4(u"A"_qs, std::uint32_t(std::int32_t(std::int16_t(-2)))),
         u"A                    : 0xFFFFFFFE\n"_qs},
        {DumpLineHex4Notes(u"A"_qs, 1, {}, u"second"_qs),
         u"A                    : 0x0001 (second)\n"_qs},
        {DumpLineTextNote(u"A"_qs, {}, u"note"_qs), u"A                    : note\n"_qs},
        {DumpLineDataRequired(0, 4), u"DataRequired[CON]    : 0x0000\n"_qs},
        {DumpLineDataRequired(1, 4), u"DataRequired[CON]    : 0x0001 (Contact)\n"_qs},
        {ContactFieldsText(0x3), u"Name, Home Tel"_qs},
        {ContactFieldsText(0x1000000), u"Unknown"_qs},
        {ProgressReportingText(0), u"Standard Progress Reporting Selected"_qs},
        {ProgressReportingText(0x8), u"Unknown"_qs},
        {ExtendedDataTypesText(0x30000), u"Files & Folders, Unknown"_qs},
        {ConflictModeText(2), u"Unknown"_qs},
        {ConflictModeText(4096), u"Equal"_qs},
        {SynchModeText(0x11), u"One-Way (App0 - App1) (SyncML)"_qs},
        {SynchModeText(0x3), u"One-Way (App0 - App1)"_qs},
        {SynchModeText(0x10), u"Unknown (SyncML)"_qs},
        {ShadowLagText(0, 125), u"2 hour(s), 5 minute(s)"_qs},
        {ShadowLagText(1, 0), u"1 day(s)"_qs},
        {TimeSpanText(2, 7), u"2 week(s)"_qs},
        {TimeSpanText(3, 14), u"3 unknown(s)"_qs},
        {VDateTimeText(u"20261229T081500Z"_qs), u"29/12/2026 08:15:00 (UTC Time)"_qs},
        {VDateTimeText(u"20261229X081500"_qs), u"INVALID VDATETIME 29/12/2026 08:15:00"_qs},
        {DataTypeKey(16), u"FIL"_qs},
        {DataTypeKey(8), u"UNK"_qs},
        {DataTypesText(0x1FF),
         u"Appointment, Event, Anniversary, To-Do, Contact, Bookmark, Email, Note"_qs},
    };
    for (const auto& [made, expected] : cases)
        EXPECT_EQ(made, expected);
}

TEST(VObjectNames, PropertiesAndParametersBothWays)
{
    // An id names one property, so two bits together have no name.
    EXPECT_EQ(GetPropertyNameById(0x3, 0x2), QString());
    EXPECT_EQ(GetPropertyNameById(0x200, 0x80), QString());
    // Any name beginning with X- in either case is an extension, even the bare prefix.
    EXPECT_EQ(GetPropertyIdByName(u"x-nickname"_qs, 0x2), kExtensionProperty);
    EXPECT_EQ(GetPropertyIdByName(u"X-"_qs, 0x1), kExtensionProperty);
    EXPECT_EQ(GetPropertyIdByName(u"tel"_qs, 0x2), 0x40u);
    // The same name is looked up per object type, the second argument; a name the type does not
    // have gives 0.
    EXPECT_EQ(GetPropertyIdByName(u"Subject"_qs, 0x4), 0x40u);
    EXPECT_EQ(GetPropertyIdByName(u"SUBJECT"_qs, 0x800), 0x40u);
    EXPECT_EQ(GetPropertyIdByName(u"Comment"_qs, 0x4), 0u);
    EXPECT_EQ(GetPropertyIdByName(u"PERCENT-COMPLETE"_qs, 0x200), 0x10000800u);
    EXPECT_EQ(GetPropertyIdByName(u"LAST-MODIFIED"_qs, 0x100), 0x20200000u);
    EXPECT_EQ(GetPropertyIdByName(u"PRIORITY"_qs, 0x80), 0x10u);
    for (std::int16_t tableless : {0x8, 0x20, 0x400})
        EXPECT_EQ(GetPropertyIdByName(u"N"_qs, tableless), 0u);

    // The last argument picks the separator, ";" or a comma with a space. The stray lowest bit in
    // the next call has no name and is ignored.
    EXPECT_EQ(GetParameterNamesFromMask(0x60000000, 0x40, 0x2, false), u"PREF;WORK"_qs);
    EXPECT_EQ(GetParameterNamesFromMask(0x60000001, 0x40, 0x2, true), u"PREF, WORK"_qs);
    EXPECT_EQ(GetParameterNamesFromMask(0x12000000, 0x4, 0x1, false), u"AIFF;"_qs);
    // A space after the separator is skipped, but one before it becomes part of the name: "HOME "
    // matches nothing and CELL alone remains.
    EXPECT_EQ(GetParameterMaskFromNames(u"HOME; CELL"_qs, 0x40, 0x2, false), 0x82000000u);
    EXPECT_EQ(GetParameterMaskFromNames(u"HOME ;CELL"_qs, 0x40, 0x2, false), 0x2000000u);
    // Parameters belong to a property: FBTYPE is known for the first id and not for the second.
    EXPECT_EQ(GetParameterIdByName(u"FBTYPE"_qs, 0x10200000, 0x100), 0x800000u);
    EXPECT_EQ(GetParameterIdByName(u"FBTYPE"_qs, 0x10080000, 0x100), 0u);
    EXPECT_EQ(GetParameterIdByName(u"RANGE"_qs, 0x10080000, 0x100), 0u);
    EXPECT_EQ(GetParameterNameById(0x80000, 0x10080000, 0x100), u"RANGE"_qs);
    EXPECT_EQ(GetParameterIdByName(u"aolAppleLink"_qs, 0x80, 0x2), 0u);
    EXPECT_EQ(GetParameterIdByName(u"applelink"_qs, 0x80, 0x2), 0x40000000u);
    // Turning a mask into names and back must lose no bit, which needs the same separator setting
    // in both calls.
    const std::uint32_t mask = 0xFFFE0000;
    EXPECT_EQ(GetParameterMaskFromNames(GetParameterNamesFromMask(mask, 0x40, 0x2, true), 0x40, 0x2,
                                        true),
              mask);
}
