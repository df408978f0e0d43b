// The vObject reader on the lines and objects that phones and PC programs write: encodings,
// folding, character sets, escapes, nesting, blocks, and data that end too early.

#include "streams.h"

#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include <QStringList>

#include <malloc.h>

#include <gtest/gtest.h>

using namespace syncmodel;
using vobjecttest::streamOf;

namespace {

// Feeds literal bytes of vObject text to a CvStream over a memory stream and compares what comes
// out. Three helpers cover the levels of reading: readOne takes a single property into a Read,
// propertiesOf takes properties until the data end, and readAll takes whole entries. Each of them
// clears the reader's options before setting its own, so their tests do not depend on the
// defaults. The tests go from single lines through objects and blocks to long inputs, where line
// ends, buffer edges and the memory kept by the reader matter. Results follow one convention: 0
// for something read, 1 for data that ended.
struct Read
{
    int result = 0;
    QString name;
    QString parameters;
    QString value;
};

Read readOne(const QByteArray& bytes, std::uint32_t options = VSF_DECODE_QP)
{
    auto stream = streamOf(bytes);
    CvStream reader(stream.get());
    // All option bits are cleared first, so the line is read with exactly the options given,
    // whatever a new reader starts with.
    reader.SetOption(~0u, false);
    reader.SetOption(options, true);
    Read read;
    std::unique_ptr<CvProperty> property = reader.ReadProperty(&read.result);
    // Without a property the texts stay empty and only the result tells what happened. The texts
    // are copied because the property is gone when the function returns.
    if (property) {
        read.name = property->GetName();
        read.parameters = property->GetParameters();
        read.value = property->GetValue();
    }
    return read;
}

// Reads entries until a call gives none. The result of that last call goes to `last`, where 1
// means that the data had ended; entries already complete are returned all the same.
std::vector<std::unique_ptr<CEntry>>
readAll(const QByteArray& bytes, std::uint32_t options = VSF_DECODE_QP, int* last = nullptr)
{
    auto stream = streamOf(bytes);
    CvStream reader(stream.get());
    reader.SetOption(~0u, false);
    reader.SetOption(options, true);
    std::vector<std::unique_ptr<CEntry>> entries;
    int result = 0;
    // The loop ends on the missing entry and not on the result, so the result left over is that of
    // the call which found nothing more.
    while (auto entry = reader.ReadEntry(1, &result))
        entries.push_back(std::move(entry));
    if (last)
        *last = result;
    return entries;
}

// UID and VERSION of an object do not show up in these names. The UID is reached through GetUid
// instead, so an expected list that leaves it out does not mean it was lost.
QStringList namesOf(const CvData& data)
{
    QStringList names;
    for (const auto& property : data.Properties())
        names << property->GetName();
    return names;
}

// One line of input with the options it is read under and the three texts expected from it. The
// label becomes part of the test's name.
struct LineCase
{
    const char* label;
    QByteArray bytes;
    std::uint32_t options;
    QString name;
    QString parameters;
    QString value;
};

class PropertyLines : public testing::TestWithParam<LineCase>
{
};

// The result must be 0 for every case, including the line that ends in a lone CR and has no line
// feed after it.
TEST_P(PropertyLines, ReadAsPhonesMeanThem)
{
    const LineCase& line = GetParam();
    const Read read = readOne(line.bytes, line.options);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.name, line.name);
    EXPECT_EQ(read.parameters, line.parameters);
    EXPECT_EQ(read.value, line.value);
}

// A plain fold removes the line end and keeps every blank after it; a strict one also takes the
// first blank, so three blanks leave two. Encodings that the reader has undone vanish from the
// parameters, while Base64 stays marked and its text stays encoded. The character set's parameter
// name counts only in upper case, so "charset=UTF-7" is left alone along with its value. A zero
// written as "=00" also stays as it is, and a strict fold is undone before the escapes, so a
// backslash can stand at the end of one line and its comma on the next.
INSTANTIATE_TEST_SUITE_P(
    Reader, PropertyLines,
    testing::Values(LineCase{"soft breaks and a folded space",
                             "NOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab=\r\n c\r\n", VSF_DECODE_QP,
                             u"NOTE"_qs, u""_qs, u"a\r\nb c"_qs},
                    LineCase{"a zero escape stays", "NOTE;QUOTED-PRINTABLE:x=00y\r\n",
                             VSF_DECODE_QP, u"NOTE"_qs, u""_qs, u"x=00y"_qs},
                    LineCase{"a fold loses only its line end", "NOTE:a\r\n   x\r\n", VSF_DECODE_QP,
                             u"NOTE"_qs, u""_qs, u"a   x"_qs},
                    LineCase{"a strict fold keeps the rest", "NOTE:a\r\n   x\r\n",
                             VSF_DECODE_QP | VSF_UNFOLD_STRICT, u"NOTE"_qs, u""_qs, u"a  x"_qs},
                    LineCase{"UTF-8 in lower case", "TEL;CHARSET=utf-8:\xC3\xA9\r\n", VSF_DECODE_QP,
                             u"TEL"_qs, u""_qs, u"\u00E9"_qs},
                    LineCase{"UTF-7 only in upper case", "TEL;charset=UTF-7:+AOk-\r\n",
                             VSF_DECODE_QP, u"TEL"_qs, u"charset=UTF-7"_qs, u"+AOk-"_qs},
                    LineCase{"code page 0 widens every byte", "N:\xE9\x81\r\n", VSF_DECODE_QP,
                             u"N"_qs, u""_qs, u"\u00E9\u0081"_qs},
                    LineCase{"ISO 8859-7 Greek", "N;CHARSET=ISO-8859-7:\xE1\xE2\r\n", VSF_DECODE_QP,
                             u"N"_qs, u"CHARSET=ISO-8859-7"_qs, u"\u03B1\u03B2"_qs},
                    LineCase{"a group stays with the name", "item1.TEL;TYPE=CELL:1\r\n",
                             VSF_DECODE_QP, u"item1.TEL"_qs, u"TYPE=CELL"_qs, u"1"_qs},
                    LineCase{"quoted colon in parameters", "X-A;P=\"a:b\";Q=c\\:d:v\r\n",
                             VSF_DECODE_QP, u"X-A"_qs, u"P=\"a:b\";Q=c:d"_qs, u"v"_qs},
                    LineCase{"structured escapes kept", "N:a\\;b\r\n",
                             VSF_DECODE_QP | VSF_ESCAPE_STRUCTURED, u"N"_qs, u""_qs, u"a\\;b"_qs},
                    LineCase{"structured backslash doubled", "N:a\\b\r\n",
                             VSF_DECODE_QP | VSF_ESCAPE_STRUCTURED, u"N"_qs, u""_qs, u"a\\\\b"_qs},
                    LineCase{"ordinary escapes removed", "NOTE:a\\,b\\\\c\r\n",
                             VSF_DECODE_QP | VSF_UNESCAPE, u"NOTE"_qs, u""_qs, u"a,b\\c"_qs},
                    LineCase{"a backslash before another character stays",
                             "NOTE:C:\\new a\\\\b\\;c\\\r\n", VSF_DECODE_QP | VSF_UNESCAPE,
                             u"NOTE"_qs, u""_qs, u"C:\\new a\\b;c\\"_qs},
                    LineCase{"backslash text", "DESCRIPTION:a\\nb\\,c\r\n", VSF_BACKSLASH_TEXT,
                             u"DESCRIPTION"_qs, u""_qs, u"a\r\nb,c"_qs},
                    LineCase{"private line break", "NOTE;QUOTED-PRINTABLE:a=\r=\n=b\r\n", 0,
                             u"NOTE"_qs, u""_qs, u"a\r\nb"_qs},
                    LineCase{"no final line end, lone CR lost", "NOTE:abc\r", VSF_DECODE_QP,
                             u"NOTE"_qs, u""_qs, u"abc"_qs},
                    LineCase{"8bit is dropped", "NOTE;ENCODING=8BIT;X:a\r\n", VSF_DECODE_QP,
                             u"NOTE"_qs, u"X"_qs, u"a"_qs},
                    LineCase{"Base64 keeps its lines up to the blank line",
                             "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n QUJD\r\n REVG\r\n\r\nNOTE:x\r\n",
                             VSF_DECODE_QP, u"PHOTO"_qs, u"ENCODING=BASE64;TYPE=JPEG"_qs,
                             u"\r\n QUJD\r\n REVG"_qs},
                    LineCase{"a strict fold between a backslash and what it escapes",
                             "DESCRIPTION:a\\\r\n ,b\\\r\n\tnc\r\n",
                             VSF_BACKSLASH_TEXT | VSF_UNFOLD_STRICT, u"DESCRIPTION"_qs, u""_qs,
                             u"a,b\r\nc"_qs},
                    LineCase{"a strict fold in Base64 is a fold",
                             "ATTACH;ENCODING=BASE64;VALUE=BINARY:VGF3bnksIHJ1YnksIHdo\r\n "
                             "aXRl\r\nX-A:1\r\n",
                             VSF_BACKSLASH_TEXT | VSF_UNFOLD_STRICT, u"ATTACH"_qs,
                             u"ENCODING=BASE64;VALUE=BINARY"_qs, u"VGF3bnksIHJ1YnksIHdoaXRl"_qs}),
    [](const testing::TestParamInfo<LineCase>& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the label turns into an underscore. Two labels that differ only in such characters would
        // clash. The cast is needed because isalnum is undefined for negative values.
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(Reader, BinaryValueKeepsItsRawBytes)
{
    // The length is given because the bytes start with a zero, at which a plain literal would end.
    // They also hold a line end, a "*" and a ";", so the reader must go by the count of 6 and may
    // not look for any of these marks inside the data.
    const QByteArray raw("\x00\xFF\r\n*;", 6);
    const Read read = readOne("PHOTO;VALUE=BINARY2:pic.jpg;*00000006*" + raw + "\r\nN:x\r\n");
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.parameters, u"VALUE=BINARY2"_qs);
    // The text part is the file name without the ";" that sets it off from the data. The bytes
    // must come back in full, zero and line end included.
    const BinaryValueParts parts = SplitBinaryValue(read.value);
    EXPECT_EQ(parts.text, u"pic.jpg"_qs);
    EXPECT_EQ(BinaryValueBytes(read.value), raw);
}

TEST(Reader, BinaryCountBeyondTheDataEndsThePropertyWithoutAllocatingIt)
{
    // The count announces over four billion bytes where three follow. It may not be taken as the
    // size to allocate; the data simply end, with result 1. The same line inside a card takes the
    // unfinished card with it.
    const Read read = readOne("PHOTO;VALUE=BINARY2:x;*FFFFFFFF*abc");
    EXPECT_EQ(read.result, 1);
    int result = 0;
    EXPECT_TRUE(readAll("BEGIN:VCARD\r\nPHOTO;VALUE=BINARY2:x;*FFFFFFFF*abc",
                        VSF_DECODE_QP | VSF_BARE_OBJECTS, &result)
                    .empty());
    EXPECT_EQ(result, 1);
}

TEST(Reader, CutEscapesEndWithResultOne)
{
    // An escape that lacks its last characters is an early end, unlike a value without a line end,
    // which is read as complete. A cut "=4" and a backslash with nothing after it both give 1, as
    // does empty input.
    EXPECT_EQ(readOne("NOTE;QUOTED-PRINTABLE:abc=4").result, 1);
    EXPECT_EQ(readOne("NOTE:abc\\", VSF_BACKSLASH_TEXT).result, 1);
    EXPECT_EQ(readOne("").result, 1);
}

TEST(Reader, ABareCardNeedsTheBareOption)
{
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\nEND:VCARD\r\n";
    // A card outside any container is passed over by default, without an error. VSF_BARE_OBJECTS
    // makes the reader take it as an entry.
    EXPECT_TRUE(readAll(card).empty());
    const auto entries = readAll(card, VSF_DECODE_QP | VSF_BARE_OBJECTS);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetType(), kVCard);
    EXPECT_EQ(namesOf(*entries[0]->GetData()), QStringList{u"N"_qs});
}

TEST(Reader, EntriesOfACalendarOneByOne)
{
    const QByteArray calendar =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nPRODID:x\r\n"
        "BEGIN:VEVENT\r\nUID:1\r\nVERSION:1.0\r\nSUMMARY:a\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:2\r\nSUMMARY:b\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n";
    int last = 0;
    const auto entries = readAll(calendar, VSF_DECODE_QP, &last);
    ASSERT_EQ(entries.size(), 2u);
    // The 1 comes from the third call, which met the end of the calendar after both entries had
    // been read.
    EXPECT_EQ(last, 1);
    EXPECT_EQ(entries[0]->GetType(), kVEvent);
    EXPECT_EQ(entries[0]->GetUid()->GetValue(), u"1"_qs);
    // The object's own VERSION and UID are taken out of its property list, so only SUMMARY is
    // left. The calendar's VERSION and PRODID do not slip into the first entry either.
    EXPECT_EQ(namesOf(*entries[0]->GetData()), QStringList{u"SUMMARY"_qs});
    EXPECT_EQ(entries[1]->GetType(), kVTodo);
    // This is the same 1 that readAll hands to ReadEntry.
    EXPECT_EQ(entries[1]->GetAction(), 1);
}

TEST(Reader, EveryAlarmBlockIsASubEntryOfItsOwn)
{
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\n"
                                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                                "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"
                                "LOCATION:b\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto entries = readAll(calendar);
    ASSERT_EQ(entries.size(), 1u);
    // LOCATION comes after both alarms and still belongs to the event: the end of a block leads
    // back to the object around it. The alarms' own properties stay out of the event's list.
    EXPECT_EQ(namesOf(*entries[0]->GetData()), (QStringList{u"SUMMARY"_qs, u"LOCATION"_qs}));
    const CEntryArray* blocks = entries[0]->GetSubEntries();
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->GetSize(), 2);
    // Two blocks of the same kind must not be merged; each holds just its own ACTION and TRIGGER,
    // in the order of the file.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(blocks->GetAt(i)->GetType(), kVAlarm);
        EXPECT_EQ(namesOf(*blocks->GetAt(i)->GetData()),
                  (QStringList{u"ACTION"_qs, u"TRIGGER"_qs}));
    }
    EXPECT_EQ(blocks->GetAt(1)->GetData()->GetAt(0)->GetValue(), u"AUDIO"_qs);
}

TEST(Reader, TimeZoneKeepsOnlyWhatComesBeforeItsFirstBlock)
{
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:Berlin\r\n"
                                "BEGIN:STANDARD\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                                "BEGIN:DAYLIGHT\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
                                "LAST-MODIFIED:20090101T000000Z\r\nEND:VTIMEZONE\r\n"
                                "END:VCALENDAR\r\n";
    const auto entries = readAll(calendar);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetType(), kVTimeZone);
    // LAST-MODIFIED stands after the two blocks and is dropped, unlike an event's LOCATION after
    // its alarms. The blocks themselves are kept as sub-entries, told apart by their type.
    EXPECT_EQ(namesOf(*entries[0]->GetData()), QStringList{u"TZID"_qs});
    ASSERT_EQ(entries[0]->GetSubEntries()->GetSize(), 2);
    EXPECT_EQ(entries[0]->GetSubEntries()->GetAt(0)->GetType(), kStandard);
    EXPECT_EQ(entries[0]->GetSubEntries()->GetAt(1)->GetType(), kDaylight);
}

TEST(Reader, AnEntryWithoutEndIsDropped)
{
    int last = 0;
    // The data end before END:VEVENT, so the half-read event is not handed out, although its
    // SUMMARY was complete. The caller learns of it only by the result 1.
    EXPECT_TRUE(
        readAll("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\n", VSF_DECODE_QP, &last).empty());
    EXPECT_EQ(last, 1);
}

TEST(Reader, ANestedObjectIsLeftOut)
{
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\n"
                                "BEGIN:VCARD\r\nN:x\r\nEND:VCARD\r\nBEGIN:X-OWN\r\nEND:X-OWN\r\n"
                                "DESCRIPTION:b\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto entries = readAll(calendar);
    ASSERT_EQ(entries.size(), 1u);
    // The nested card disappears with all its lines. X-OWN is not a known object, so its BEGIN and
    // END come through as ordinary properties, and DESCRIPTION after them still reaches the event.
    EXPECT_EQ(namesOf(*entries[0]->GetData()),
              (QStringList{u"SUMMARY"_qs, u"BEGIN"_qs, u"END"_qs, u"DESCRIPTION"_qs}));
}

TEST(Reader, AnObjectOfAnotherKindIsKeptOnlyWhenAsked)
{
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:note\r\n"
                                "END:VJOURNAL\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n";
    // By default the journal is skipped as a whole and the event behind it is still read.
    ASSERT_EQ(readAll(calendar).size(), 1u);
    const auto entries = readAll(calendar, VSF_DECODE_QP | VSF_KEEP_OTHER_OBJECTS);
    ASSERT_EQ(entries.size(), 2u);
    // The type says only that the object is of another kind, so its real name is kept beside it.
    // The writer needs that name to put the same BEGIN and END lines around the object.
    EXPECT_EQ(entries[0]->GetType(), kOtherObject);
    EXPECT_EQ(entries[0]->GetObjectName(), u"VJOURNAL"_qs);
    EXPECT_EQ(entries[0]->GetUid()->GetValue(), u"j"_qs);
    EXPECT_EQ(namesOf(*entries[0]->GetData()), QStringList{u"SUMMARY"_qs});
    EXPECT_EQ(entries[1]->GetType(), kVEvent);

    auto out = streamOf();
    CvStream writer(out.get());
    writer.WriteEntry(*entries[0], false);
    // The UID was taken out of the property list when reading and has to come back in the written
    // text, in front of the other properties.
    EXPECT_EQ(vobjecttest::bytesOf(out.get()),
              "BEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:note\r\nEND:VJOURNAL\r\n");
}

TEST(Reader, HeaderKeepsContainerLevelValues)
{
    auto stream = streamOf("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nPRODID:p\r\nTZ:+01\r\n"
                           "BEGIN:VEVENT\r\nSUMMARY:a\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    CvStream reader(stream.get());
    CvData header;
    // ReadHeader has to come before the first ReadEntry. It collects the container's own
    // properties and stops so that the event is still there for the next call, with nothing of the
    // header in it.
    EXPECT_EQ(reader.ReadHeader(&header), 0);
    EXPECT_EQ(namesOf(header), (QStringList{u"VERSION"_qs, u"PRODID"_qs, u"TZ"_qs}));
    int result = 0;
    const auto entry = reader.ReadEntry(0, &result);
    ASSERT_TRUE(entry);
    EXPECT_EQ(namesOf(*entry->GetData()), QStringList{u"SUMMARY"_qs});
}

/// Every property of `bytes` as "name|value|result", read one after the other until the end.
QStringList propertiesOf(const QByteArray& bytes)
{
    auto stream = streamOf(bytes);
    CvStream reader(stream.get());
    reader.SetOption(~0u, false);
    reader.SetOption(VSF_DECODE_QP, true);
    QStringList read;
    // There are two ways out. At a clean end the reader gives no property and nothing is added.
    // After a cut escape it gives an empty property with result 1, which is recorded as "||1"
    // before the loop stops.
    for (int result = 0; result == 0;) {
        const std::unique_ptr<CvProperty> property = reader.ReadProperty(&result);
        if (!property)
            break;
        read << property->GetName() + u'|' + property->GetValue() + u'|' + QString::number(result);
    }
    return read;
}

/// The properties as one line of text, with their line ends shown.
std::string shown(const QStringList& properties)
{
    QString text = properties.join(u" / ");
    text.replace(u'\r', u"\\r"_qs).replace(u'\n', u"\\n"_qs);
    return text.toStdString();
}

TEST(Reader, LineEndsAndEncodingsAtEveryPlaceOfTheReadBuffer)
{
    // Each line's meaningful bytes follow a filler of every length around one and two of the
    // reader's 1 KB blocks, so that a CR, its LF and what follows fall at the block's end, at its
    // start and on both sides of it, and around the 64 KB beyond which a value of ASCII bytes is
    // widened into its text as it comes. The values are those that the byte-by-byte reader gave.
    struct Shape
    {
        const char* label;
        // The input is head, filler and tail in a row. A "#" in an expected property marks where
        // the filler must reappear, so one shape serves for every length.
        QByteArray head;
        QByteArray tail;
        QStringList properties;
    };
    const Shape shapes[] = {
        {"a lone CR stays", "NOTE:", "a\rb\r\nTEL:1\r\n", {"NOTE|#a\rb|0", "TEL|1|0"}},
        {"CR CR LF", "NOTE:", "\r\r\nTEL:1\r\n", {"NOTE|#\r|0", "TEL|1|0"}},
        {"a folded line", "NOTE:", "\r\n  x\r\nTEL:1\r\n", {"NOTE|#  x|0", "TEL|1|0"}},
        {"a final lone CR is lost", "NOTE:", "\r", {"NOTE|#|0"}},
        {"no line end at all", "NOTE:", "", {"NOTE|#|0"}},
        {"a line end without another line", "NOTE:", "\r\n", {"NOTE|#|0"}},
        {"an LF alone stays", "NOTE:", "\nx\r\n", {"NOTE|#\nx|0"}},
        {"code page 0 high bytes", "N:", "\x80\xE9\x9F\r\n", {"N|#\u20AC\u00E9\u0178|0"}},
        {"UTF-8 split anywhere", "N;CHARSET=UTF-8:", "\xE2\x82\xAC\r\n", {"N|#\u20AC|0"}},
        {"Base64 up to the blank line",
         "PHOTO;ENCODING=BASE64:\r\n ",
         "\r\n QUJD\r\n\r\nTEL:1\r\n",
         {"PHOTO|\r\n #\r\n QUJD|0", "TEL|1|0"}},
        {"Base64 cut at the end",
         "PHOTO;ENCODING=BASE64:\r\n ",
         "\r\n QU",
         {"PHOTO|\r\n #\r\n QU|0"}},
        {"quoted-printable soft break",
         "NOTE;ENCODING=QUOTED-PRINTABLE:",
         "=\r\nx=41=0D=0A\r\n",
         {"NOTE|#xA\r\n|0"}},
        {"quoted-printable cut", "NOTE;ENCODING=QUOTED-PRINTABLE:", "=4", {"||1"}},
    };
    for (const Shape& shape : shapes) {
        // The bases are no filler at all, one block, two blocks and 65,536 bytes, the length at
        // which long ASCII values begin to be handled differently.
        for (const int base : {0, 1024, 2048, 64 * 1024}) {
            // The lengths start 40 below the base because the head takes up room in the block too.
            // "NOTE:" has 5 bytes, so a filler of 1019 puts the tail exactly at offset 1024; the
            // quoted-printable head has 31, so there it is 993. Around base 0 the negative lengths
            // are skipped, which leaves 0 to 8.
            for (int length = base - 40; length <= base + 8; ++length) {
                if (length < 0)
                    continue;
                QByteArray filler;
                // Small letters only: none of them is a line end, an escape or the "#" that is
                // replaced below.
                for (int i = 0; i < length; ++i)
                    filler.append(char('a' + i % 26));
                QStringList expected;
                for (const QString& property : shape.properties)
                    expected << QString(property).replace(u'#', QString::fromLatin1(filler));
                EXPECT_EQ(shown(propertiesOf(shape.head + filler + shape.tail)), shown(expected))
                    << shape.label << " after " << length << " bytes";
            }
        }
    }
}

/// The bytes that the C library has handed out and not had back.
std::size_t heapInUse()
{
    // The C library counts ordinary blocks and large blocks mapped on their own separately. Both
    // are added, since a buffer of several megabytes would typically be found only in the second
    // figure.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// `length` ASCII bytes that no reader treats as more than themselves.
QByteArray asciiText(qsizetype length)
{
    QByteArray text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = char('A' + i % 26);
    return text;
}

TEST(Reader, ALongNameOrParameterListLeavesNoRoomBehindForTheLinesAfterIt)
{
    constexpr std::size_t kMegabyte = 1024 * 1024;
    // Eight megabytes stand out clearly against the one megabyte of growth allowed below, so a
    // buffer kept at its full length cannot pass unnoticed.
    const QByteArray longText = asciiText(8 * kMegabyte);
    const struct
    {
        const char* label;
        QByteArray line;
    } lines[] = {
        {"a long name", longText + ":1\r\n"},
        {"a long parameter list", "NOTE;" + longText + ":1\r\n"},
    };
    for (const auto& [label, line] : lines) {
        auto stream = streamOf(line + "TEL:2\r\n");
        CvStream reader(stream.get());
        // Measured after the stream and the reader exist, so that the input and the reader's fixed
        // buffers do not count as growth.
        const std::size_t before = heapInUse();
        int result = 0;
        // The property is a temporary and is freed with this statement. Whatever growth is
        // measured next is therefore held by the reader and not by the long text in the property.
        ASSERT_TRUE(reader.ReadProperty(&result)) << label;
        EXPECT_LT(heapInUse(), before + kMegabyte) << label << " kept its room";

        // Giving the room back must not disturb the position in the stream: the short line after
        // the long one has to read normally.
        const std::unique_ptr<CvProperty> next = reader.ReadProperty(&result);
        ASSERT_TRUE(next) << label;
        EXPECT_EQ(next->GetName(), u"TEL"_qs) << label;
        EXPECT_EQ(next->GetValue(), u"2"_qs) << label;
    }
}

TEST(Reader, AWidenedValueReadsWholeBelowAtAndAboveTheRoomItIsGivenAtOnce)
{
    // A long ASCII value is given room for all that the stream still holds, its own line end
    // and the line after it included, when that is at most 16 M units; otherwise it grows.
    constexpr qsizetype kRoomUnits = 16 * 1024 * 1024;
    // These 9 bytes, the value's line end and the whole TEL line, count towards what the stream
    // still holds when the value begins.
    const QByteArray after = "\r\nTEL:2\r\n";
    // The limit is 16,777,216 units and 9 of them belong to the text after the value, so the first
    // three cases leave a remainder one below the limit, exactly at it and one above. The fourth
    // is beyond it by the value alone. In the last the value has only a megabyte, but the trailing
    // line pushes the remainder over the limit.
    const struct
    {
        qsizetype valueBytes;
        qsizetype trailingBytes;
    } cases[] = {
        {kRoomUnits - after.size() - 1, 0}, {kRoomUnits - after.size(), 0},
        {kRoomUnits - after.size() + 1, 0}, {kRoomUnits + 3 * 1024 * 1024, 0},
        {1024 * 1024, kRoomUnits},
    };
    for (const auto& [valueBytes, trailingBytes] : cases) {
        const QByteArray value = asciiText(valueBytes);
        const QByteArray trailing = trailingBytes ? "NOTE:" + asciiText(trailingBytes) : "";
        auto stream = streamOf("NOTE:" + value + after + trailing);
        CvStream reader(stream.get());
        int result = 0;
        const std::unique_ptr<CvProperty> note = reader.ReadProperty(&result);
        // This line shows that the long value stopped at its own line end, even where the room
        // given to it would have held the next line too.
        const std::unique_ptr<CvProperty> tel = reader.ReadProperty(&result);
        ASSERT_TRUE(note && tel) << valueBytes << " bytes";
        EXPECT_EQ(note->GetValue().size(), valueBytes);
        // The bytes are compared in place as Latin-1, without building a second wide text of this
        // size. A plain true or false also keeps a failure from printing millions of characters.
        EXPECT_TRUE(note->GetValue() == QLatin1StringView(value)) << valueBytes << " bytes";
        EXPECT_EQ(tel->GetValue(), u"2"_qs) << valueBytes << " bytes";
    }
}

} // namespace
