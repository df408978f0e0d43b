// The vObject writer: value encodings, the parameters each value needs, whole entries, and the
// round trip of a card and a calendar through reader and writer, checked with python3-vobject.

#include "streams.h"

#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "support/files.h"
#include "support/process.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace syncmodel;
using vobjecttest::bytesOf;
using vobjecttest::streamOf;

namespace {

// Runs the vObject writer against streams in memory and compares the exact bytes that come out.
// The helpers are layered: `propertyLine` and `writeEntries` both go through `written`, which
// gives each call a fresh stream and exactly the options it names, while `readEntries` sets up a
// reader in the same way. Some tests hand the writer a value or a property and compare it with a
// literal; others read text, write it back and compare entries or lines. Where reader and writer
// could share a mistake, Python's vobject parses the written file as an independent judge.
QByteArray dataFile(const char* name)
{
    // A file that can't be opened fails the test but doesn't stop it: `EXPECT_TRUE` goes on and
    // the result is an empty array.
    QFile file(QStringLiteral(VOBJECT_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

/// What one call of the writer puts on the stream.
template<typename Write>
QByteArray written(std::uint32_t options, std::int32_t codePage, Write write)
{
    auto stream = streamOf();
    CvStream writer(stream.get());
    // Clearing every bit first makes the bytes depend on the options the test names, whatever
    // options a new `CvStream` starts with.
    writer.SetOption(~0u, false);
    writer.SetOption(options, true);
    writer.SetCodePage(codePage);
    write(writer);
    // The bytes are taken while the writer still exists, so they have to be on the stream once
    // `write` returns.
    return bytesOf(stream.get());
}

// The complete content line, with the parameters the writer chose and the line break or breaks
// that close it, so expected texts must include these.
QByteArray propertyLine(const CvProperty& property, std::uint32_t options = VSF_DECODE_QP,
                        std::int32_t codePage = kVersitUtf8)
{
    return written(options, codePage, [&](CvStream& writer) { writer.WriteProperty(&property); });
}

std::vector<std::unique_ptr<CEntry>> readEntries(const QByteArray& bytes, std::uint32_t options)
{
    auto stream = streamOf(bytes);
    CvStream reader(stream.get());
    reader.SetOption(~0u, false);
    reader.SetOption(options, true);
    std::vector<std::unique_ptr<CEntry>> entries;
    int result = 0;
    // A null entry ends the loop, and `result` is not looked at. Reading that stops early
    // therefore shows up as fewer entries, which is why callers assert on the count before they
    // use any.
    while (auto entry = reader.ReadEntry(0, &result))
        entries.push_back(std::move(entry));
    return entries;
}

QByteArray writeEntries(const std::vector<std::unique_ptr<CEntry>>& entries, std::int32_t container,
                        std::uint32_t options, std::int32_t codePage)
{
    // Begin, entries, end is the order of the text itself. With `VSF_BARE_OBJECTS` the two
    // container calls add nothing, so the same sequence serves single cards and whole calendars.
    return written(options, codePage, [&](CvStream& writer) {
        writer.WriteBegin(container);
        for (const auto& entry : entries)
            writer.WriteEntry(*entry, true);
        writer.WriteEnd(container);
    });
}

/// Name, parameters, value and hash of every property, and of every block's.
void expectSameEntry(const CEntry& a, const CEntry& b)
{
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetUid()->GetValue(), b.GetUid()->GetValue());
    // The loop below indexes both lists by one counter, so unequal counts must end the comparison
    // here. The assertion leaves this call alone; the caller goes on with its next entry.
    ASSERT_EQ(a.GetData()->GetCount(), b.GetData()->GetCount());
    for (int i = 0; i < a.GetData()->GetCount(); ++i) {
        const CvProperty& x = *a.GetData()->GetAt(i);
        const CvProperty& y = *b.GetData()->GetAt(i);
        EXPECT_EQ(x.GetName(), y.GetName());
        EXPECT_EQ(x.GetParameters(), y.GetParameters()) << x.GetName().toStdString();
        EXPECT_EQ(x.GetValue(), y.GetValue()) << x.GetName().toStdString();
    }
    EXPECT_EQ(a.GetData()->GetHash(), b.GetData()->GetHash());
    // An entry may have no list of blocks at all. That counts as zero blocks, so it equals an
    // entry whose list is empty.
    const int blocks = a.GetSubEntries() ? a.GetSubEntries()->GetSize() : 0;
    ASSERT_EQ(blocks, b.GetSubEntries() ? b.GetSubEntries()->GetSize() : 0);
    // Blocks are entries themselves, so the same comparison goes down through any depth of
    // nesting.
    for (int i = 0; i < blocks; ++i)
        expectSameEntry(*a.GetSubEntries()->GetAt(i), *b.GetSubEntries()->GetAt(i));
}

struct ValueCase
{
    // Becomes part of the test's name with everything but letters and digits turned into
    // underscores, so labels must still differ after that.
    const char* label;
    std::uint32_t options;
    QString value;
    QByteArray expected;
};

class QuotedPrintable : public testing::TestWithParam<ValueCase>
{
};

TEST_P(QuotedPrintable, WritesTheValue)
{
    const ValueCase& c = GetParam();
    // `WriteValue` puts out the value alone, so the expected bytes have no name, parameters or
    // closing line break. The ANSI code page makes U+00E9 a single byte, hence `=E9`; in UTF-8 it
    // would be two.
    const QByteArray bytes = written(c.options, kVersitAnsi, [&](CvStream& writer) {
        CvWriteRequest request;
        request.text = &c.value;
        request.quotedPrintable = true;
        writer.WriteValue(request);
    });
    EXPECT_EQ(bytes, c.expected);
}

// With `VSF_DECODE_QP` a line break is escaped as `=0D=0A` and followed by a soft break, `=` and
// CR LF, which a decoder drops, so the text still decodes to a, CR, LF, b. `VSF_QP_CRLF_ONLY`
// leaves that soft break out. With no options CR and LF go out raw, each behind an equals sign,
// and one more precedes the b. U+2029 is written as an ordinary line break, so the wire no longer
// tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Writer, QuotedPrintable,
    testing::Values(
        ValueCase{"escapes", VSF_DECODE_QP, u"\u00E9\t="_qs, "=E9=09=3D"},
        ValueCase{"soft break after a line break", VSF_DECODE_QP, u"a\r\nb"_qs, "a=0D=0A=\r\nb"},
        ValueCase{"line break alone", VSF_DECODE_QP | VSF_QP_CRLF_ONLY, u"a\r\nb"_qs, "a=0D=0Ab"},
        ValueCase{"private line break", 0, u"a\r\nb"_qs, "a=\r=\n=b"},
        ValueCase{"separator as a line break", VSF_DECODE_QP | VSF_QP_CRLF_ONLY, u"a\u2029b"_qs,
                  "a=0D=0Ab"}),
    [](const testing::TestParamInfo<ValueCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here: "line break alone" becomes
        // `line_break_alone`. The cast matters because `std::isalnum` is undefined for a negative
        // `char`.
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(Writer, FoldedQuotedPrintableKeepsLinesShort)
{
    const QString value(200, u'a');
    const QByteArray bytes = written(VSF_DECODE_QP | VSF_FOLD_QP, kVersitAnsi, [&](CvStream& w) {
        CvWriteRequest request;
        request.text = &value;
        request.quotedPrintable = true;
        w.WriteValue(request);
    });
    // The folded value starts with a soft break, which puts its first letters on a new line of
    // their own. `mid(3)` below skips exactly these three bytes.
    ASSERT_TRUE(bytes.startsWith("=\r\n"));
    QByteArray letters;
    for (const QByteArray& line : bytes.mid(3).split('\n')) {
        // Splitting at LF leaves `=` and CR at the end of each folded line. The last line has no
        // soft break and is taken as it is.
        const QByteArray text = line.endsWith("=\r") ? line.chopped(2) : line;
        // The limit of 75 is without the trailing equals sign; with it a line has at most 76
        // characters, the most that quoted-printable allows.
        EXPECT_LE(text.size(), 75);
        letters += text;
    }
    // Joining the pieces shows that folding neither lost nor repeated a letter, which the length
    // check alone would miss.
    EXPECT_EQ(letters, QByteArray(200, 'a'));
}

TEST(Writer, BinaryValueOnTheWire)
{
    const QString value = MakeBinaryValue(u"photo"_qs, QByteArrayView("\x01\x02\x03", 3));
    EXPECT_EQ(value.size(), 5 + 1 + 2 + 1);
    EXPECT_EQ(value.back().unicode(), 3);
    const CvProperty property(u"PHOTO"_qs, u"VALUE=BINARY2"_qs, value);
    // On the wire the name is followed by the count of data bytes in eight digits between
    // asterisks, then by the bytes themselves, unencoded. The expected text can be a plain literal
    // because the data hold no zero byte; a `QByteArray` made from a literal ends at the first
    // one.
    EXPECT_EQ(propertyLine(property),
              QByteArray("PHOTO;VALUE=BINARY2:photo;*00000003*\x01\x02\x03\r\n"));
}

TEST(Writer, ParametersFollowTheValue)
{
    const CvProperty name(u"N"_qs, {}, u"M\u00FCller"_qs);
    // The property has no parameters of its own; `CHARSET` is added because ü is not ASCII. In
    // these literals a hex escape runs on through every hex digit, so the letter after it must not
    // be one of a to f.
    EXPECT_EQ(propertyLine(name), "N;CHARSET=UTF-8:M\xC3\xBCller\r\n");
    // Quoted-printable works on the encoded bytes, so ü becomes `=C3=BC` and the line needs both
    // parameters, the encoding ahead of the charset.
    EXPECT_EQ(propertyLine(name, VSF_DECODE_QP | VSF_QP_NON_ASCII),
              "N;QUOTED-PRINTABLE;CHARSET=UTF-8:M=C3=BCller\r\n");
    // The prefix option changes how the parameter is spelled; the value's bytes stay the same.
    EXPECT_EQ(propertyLine(name, VSF_DECODE_QP | VSF_QP_NON_ASCII | VSF_ENCODING_PREFIX),
              "N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:M=C3=BCller\r\n");
    // In the ANSI code page ü is the single byte FC, and the line names no charset.
    EXPECT_EQ(propertyLine(name, VSF_DECODE_QP, kVersitAnsi), "N:M\xFCller\r\n");

    const CvProperty note(u"NOTE"_qs, u"ENCODING=8BIT;CHARSET=UTF-8"_qs, u"a\r\nb"_qs);
    // Both stored parameters give way to what the value needs now: its line break calls for
    // quoted-printable in place of `8BIT`, and its text is plain ASCII, so `CHARSET` goes.
    EXPECT_EQ(propertyLine(note, VSF_DECODE_QP | VSF_QP_CRLF_ONLY),
              "NOTE;QUOTED-PRINTABLE:a=0D=0Ab\r\n");

    const CvProperty photo(u"PHOTO"_qs, u"ENCODING=BASE64;QUOTED-PRINTABLE"_qs, u"QUJD"_qs);
    // Of two contradicting encodings base64 wins, and the value goes out untouched. The second CR
    // LF is the empty line that ends base64 data in vCard 2.1.
    EXPECT_EQ(propertyLine(photo), "PHOTO;ENCODING=BASE64:QUJD\r\n\r\n");
}

TEST(Writer, Base64InICalendarTextIsItsDataFoldedWithoutAnEmptyLine)
{
    // The line breaks of a vCard 2.1 photo's data lines are no data: escaped, they would be.
    const CvProperty attachment(u"ATTACH"_qs, u"ENCODING=BASE64;VALUE=BINARY"_qs,
                                u"\r\n "_qs + QString(40, u'Q') + u"\r\n\t"_qs + QString(40, u'R'));
    // The line breaks, the space and the tab inside the value are gone, and the 80 letters are
    // folded afresh. Name and parameters with their colon take 36 characters, so 39 letters fill
    // the first line to 75; the next begins with the fold's space and holds the remaining Q and
    // the 40 R. A single line break ends it.
    EXPECT_EQ(propertyLine(attachment, VSF_BACKSLASH_TEXT),
              "ATTACH;ENCODING=BASE64;VALUE=BINARY:" + QByteArray(39, 'Q') + "\r\n Q"
                  + QByteArray(40, 'R') + "\r\n");
}

TEST(Writer, BareObjectsAndBlocks)
{
    CEntry card(0, kVCard);
    card.GetUid()->SetValue(u"1"_qs);
    card.GetData()->AddProperty(std::make_unique<CvProperty>(u"N"_qs, QString(), u"Doe"_qs));
    const QByteArray bare =
        written(VSF_DECODE_QP | VSF_BARE_OBJECTS, kVersitUtf8, [&](CvStream& w) {
            // Under `VSF_BARE_OBJECTS` the container calls succeed but write nothing, and the card
            // brings its own BEGIN and END lines. The expected text has them once.
            EXPECT_EQ(w.WriteBegin(kVCardContainer), 0);
            w.WriteEntry(card, true);
            EXPECT_EQ(w.WriteEnd(kVCardContainer), 0);
        });
    // `UID` and `VERSION` come from the writer, ahead of the card's data: the test adds no
    // property for either.
    EXPECT_EQ(bare, "BEGIN:VCARD\r\nUID:1\r\nVERSION:2.1\r\nN:Doe\r\nEND:VCARD\r\n");

    CEntry event(0, kVEvent);
    auto alarm = std::make_unique<CEntry>(0, kVAlarm);
    alarm->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"ACTION"_qs, QString(), u"AUDIO"_qs));
    // The event takes the alarm over and the local pointer is empty afterwards, so the alarm has
    // to be filled before this line.
    event.SubEntries().Add(std::move(alarm));
    const QByteArray blocks =
        written(VSF_DECODE_QP, kVersitUtf8, [&](CvStream& w) { w.WriteEntry(event, true); });
    // The event gets a `UID` line even though its value is empty, and a `VERSION`. The alarm
    // inside it gets neither, just its own property between BEGIN and END.
    EXPECT_EQ(blocks, "BEGIN:VEVENT\r\nUID:\r\nVERSION:1.0\r\nBEGIN:VALARM\r\nACTION:AUDIO\r\n"
                      "END:VALARM\r\nEND:VEVENT\r\n");
}

struct RoundTrip
{
    // Names the file in the test data and also the file that the written text is saved to for
    // Python.
    const char* file;
    std::int32_t container;
    std::int32_t codePage;
    // Added to the quoted-printable options that every round trip uses.
    std::uint32_t options;
    // A script that gets the written file's path as its first argument and must print "ok" and
    // nothing else.
    const char* pythonCheck;
};

class ThroughWriter : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(ThroughWriter, ReadWrittenAndReadAgainEqual)
{
    const RoundTrip& trip = GetParam();
    const std::uint32_t options = VSF_DECODE_QP | VSF_QP_CRLF_ONLY | trip.options;
    // Both readings and the writing use the same options, so a difference between the entries
    // comes from the trip and not from the settings.
    const auto first = readEntries(dataFile(trip.file), options);
    // Without an entry the comparison below would have nothing to compare and would pass.
    ASSERT_FALSE(first.empty());
    const QByteArray text = writeEntries(first, trip.container, options, trip.codePage);
    const auto second = readEntries(text, options);
    ASSERT_EQ(first.size(), second.size()) << text.toStdString();
    for (std::size_t i = 0; i < first.size(); ++i)
        expectSameEntry(*first[i], *second[i]);

    // Equal entries prove only that reader and writer agree with each other; an error made in both
    // would cancel out. Python's parser sees the written text on its own.
    const QString file = support::writeFile(QString::fromLatin1(trip.file), text);
    const auto python = support::runPython(QString::fromUtf8(trip.pythonCheck), {file});
    // A failed `assert` in the script ends Python with a nonzero code and leaves its message in
    // `errors`.
    EXPECT_EQ(python.exitCode, 0) << python.errors.toStdString() << text.toStdString();
    EXPECT_EQ(python.output.trimmed(), "ok") << python.output.toStdString();
}

// The raw string leaves `\r\n` and `\xff` for Python to interpret. The script opens the file as
// bytes and decodes them itself, so neither newline translation nor the system's encoding can
// alter what is checked. The phone numbers are sorted, so their order in the card doesn't matter.
constexpr auto kCardCheck = R"(
import sys, vobject
card = vobject.readOne(open(sys.argv[1], 'rb').read().decode('utf-8'))
assert card.uid.value == 'card-1', card.uid.value
assert card.n.value.family == 'Παπαδόπουλος' and card.n.value.given == 'Γιώργος', card.n.value
assert card.fn.value == '山田 太郎', card.fn.value
assert card.org.value == ['Kavrel', 'Sales'], card.org.value
assert card.note.value == 'First line\r\nSecond line: café\r\nthird', repr(card.note.value)
assert card.photo.value.startswith(b'\xff\xd8\xff\xe0') and card.photo.value.endswith(b'\xff\xd9')
tels = sorted(t.value for t in card.tel_list)
assert tels == ['+30 210 1234567', '+81 90 1234 5678'], tels
print('ok')
)";

// Decoding as cp1252 ties this script to the card written with `kVersitAnsi`; change one and the
// other has to follow.
constexpr auto kCardCp1252Check = R"(
import sys, vobject
card = vobject.readOne(open(sys.argv[1], 'rb').read().decode('cp1252'))
assert card.n.value.family == 'Lefèvre' and card.n.value.given == 'Hélène', card.n.value
assert card.note.value == 'Réunion à midi', repr(card.note.value)
print('ok')
)";

// Dropping `tzinfo` before comparing lets `exdate` and `due` match whether the parser returns them
// with a zone or without. The recurrence rule is compared as text, in vCalendar 1.0's own
// notation.
constexpr auto kCalendarCheck = R"(
import sys, vobject, datetime
calendar = vobject.readOne(open(sys.argv[1], 'rb').read().decode('utf-8'))
event = calendar.vevent
assert event.uid.value == 'event-1'
assert event.summary.value == 'Weekly planning'
assert event.dtstart.value == datetime.datetime(2009, 1, 5, 8, 0, tzinfo=datetime.timezone.utc) or \
    event.dtstart.value.utcoffset() == datetime.timedelta(0), event.dtstart.value
assert event.rrule.value == 'W1 MO #10', event.rrule.value
assert event.exdate.value[0].replace(tzinfo=None) == datetime.datetime(2009, 1, 19, 8, 0), event.exdate.value
assert event.aalarm.value == '20090105T074500Z;;;', event.aalarm.value
todo = calendar.vtodo
assert todo.uid.value == 'todo-1' and todo.summary.value == 'Write the minutes'
assert todo.due.value.replace(tzinfo=None) == datetime.datetime(2009, 1, 6, 17, 0)
print('ok')
)";

// The cards are written bare, while the calendar has no extra option and so keeps its container,
// which the script needs to reach `calendar.vevent` and `calendar.vtodo`.
INSTANTIATE_TEST_SUITE_P(Writer, ThroughWriter,
                         testing::Values(RoundTrip{"card.vcf", kVCardContainer, kVersitUtf8,
                                                   VSF_BARE_OBJECTS, kCardCheck},
                                         RoundTrip{"card1252.vcf", kVCardContainer, kVersitAnsi,
                                                   VSF_BARE_OBJECTS, kCardCp1252Check},
                                         RoundTrip{"calendar.vcs", kVCalendarContainer, kVersitUtf8,
                                                   0, kCalendarCheck}));

} // namespace

TEST(Writer, InstancesOfARepeatingEventAreSingleEntriesMovedToTheirDates)
{
    CEntry event(1, kVEvent);
    event.GetUid()->SetValue(u"8F6"_qs);
    CvData& data = *event.GetData();
    data.AddProperty(std::make_unique<CvProperty>(u"SUMMARY"_qs, QString(), u"Standup"_qs));
    data.AddProperty(
        std::make_unique<CvProperty>(u"DTSTART"_qs, QString(), u"20090105T090000Z"_qs));
    data.AddProperty(std::make_unique<CvProperty>(u"DTEND"_qs, QString(), u"20090105T093000Z"_qs));
    data.AddProperty(std::make_unique<CvProperty>(u"RRULE"_qs, QString(), u"D1 #5"_qs));
    data.AddProperty(std::make_unique<CvProperty>(u"EXDATE"_qs, QString(), u"20090107T090000Z"_qs));

    QString text;
    // The dates are taken as given and not checked against the rule: `D1 #5` means five days from
    // 5 January, yet the instance asked for on the 31st is written too.
    ASSERT_EQ(
        CvStream::InstancesToText(text, event, {u"20090106T090000Z"_qs, u"20090131T090000Z"_qs}),
        0);

    // Each instance has its date appended to the UID, which keeps the two apart, and loses `RRULE`
    // and `EXDATE`, so it no longer repeats. `DTEND` moves with `DTSTART`: the half hour from
    // 09:00 to 09:30 stays half an hour on both days.
    EXPECT_EQ(text, u"BEGIN:VEVENT\r\nUID:8F6 20090106\r\nSUMMARY:Standup\r\n"
                    "DTSTART:20090106T090000Z\r\nDTEND:20090106T093000Z\r\nEND:VEVENT\r\n"
                    "BEGIN:VEVENT\r\nUID:8F6 20090131\r\nSUMMARY:Standup\r\n"
                    "DTSTART:20090131T090000Z\r\nDTEND:20090131T093000Z\r\nEND:VEVENT\r\n"_qs);
    // All five properties are still there, so the instances were made without taking anything from
    // the event itself.
    EXPECT_EQ(event.GetData()->GetCount(), 5);
}

TEST(Writer, ACommaInsideOneTextOfAListStaysInItReadAndWrittenAsICalendar)
{
    // Once C++ has read the literal, the line holds `Work\, Office,Family,C:\\temp\;x`: three
    // texts, parted by the two commas that have no backslash.
    const QByteArray line = "CATEGORIES:Work\\, Office,Family,C:\\\\temp\\;x\r\n";
    const auto entries = readEntries("BEGIN:VEVENT\r\nUID:e\r\n" + line + "END:VEVENT\r\n",
                                     VSF_BACKSLASH_TEXT | VSF_BARE_OBJECTS);
    ASSERT_EQ(entries.size(), 1u);
    const CvProperty* categories = entries.front()->GetData()->Find(u"CATEGORIES"_qs);
    ASSERT_NE(categories, nullptr);
    const QByteArray again = propertyLine(*categories, VSF_BACKSLASH_TEXT);
    EXPECT_EQ(again, line);

    // The writer supplies just the one line under test; the rest is a literal frame that makes it
    // a complete iCalendar object.
    const QString file = support::writeFile(
        u"categories.ics"_qs,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
        "UID:e\r\nDTSTAMP:20270101T000000Z\r\n"
            + again + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const auto python =
        support::runPython(u"import sys, vobject\n"
                           "event = vobject.readOne(open(sys.argv[1]).read()).vevent\n"
                           "print(event.categories.value)\n"_qs,
                           {file});
    // Python prints a list with its backslashes doubled and the C++ literal doubles them again, so
    // four here stand for the single one in `C:\temp;x`.
    EXPECT_EQ(python.output.trimmed(), "['Work, Office', 'Family', 'C:\\\\temp;x']")
        << python.errors.toStdString();

    // A value made by the suite itself has its backslashes and semicolons escaped.
    const CvProperty made(u"CATEGORIES"_qs, QString(), u"a\\b;c,d"_qs);
    // The comma stays bare and so still separates: another reader gets two texts, `a\b;c` and `d`.
    EXPECT_EQ(propertyLine(made, VSF_BACKSLASH_TEXT), "CATEGORIES:a\\\\b\\;c,d\r\n");
}

/// A list of texts in one of the formats: the object it stands in, the options that read and
/// write that format, and the line as a writer of the format writes it.
struct ListLine
{
    // Serves the printed description alone; `options` decides how the line is read and written.
    const char* format;
    const char* object;
    std::uint32_t options;
    // Must end in CR LF, because the test sets END right behind it and compares it whole with the
    // writer's output.
    const char* line;
};

// GoogleTest prints a failing case's parameter through this; without it the struct would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ListLine& list)
{
    return out << list.format << " " << list.line;
}

class ListOfTexts : public testing::TestWithParam<ListLine>
{
};

TEST_P(ListOfTexts, IsWrittenBackAsItCame)
{
    const ListLine& list = GetParam();
    const QByteArray object(list.object);
    const QByteArray line(list.line);
    const auto entries =
        readEntries("BEGIN:" + object + "\r\nUID:e\r\n" + line + "END:" + object + "\r\n",
                    list.options | VSF_BARE_OBJECTS);
    ASSERT_EQ(entries.size(), 1u);
    // Everything before the first colon is taken as the name, so a line in this table must not
    // have parameters.
    const QString name = QString::fromLatin1(line.left(line.indexOf(':')));
    const CvProperty* listed = entries.front()->GetData()->Find(name);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(propertyLine(*listed, list.options), line);
}

// vCard 3.0 and iCalendar escape a comma inside one of a list's texts; vCard 2.1 and vCalendar
// 1.0 escape none, and their values go through whole, whatever separates their texts.
constexpr std::uint32_t kEscapedText = VSF_BACKSLASH_TEXT;
constexpr std::uint32_t kPlainText = VSF_DECODE_QP;
// In the escaped formats the comma inside a text must come back with its backslash and the
// separating one without. In the plain formats both commas of `Work, Office,Family` come back
// bare, and so do semicolons. Formats may repeat, since no name generator is given and the cases
// are numbered.
INSTANTIATE_TEST_SUITE_P(
    Formats, ListOfTexts,
    testing::Values(
        ListLine{"vCard 3.0", "VCARD", kEscapedText, "CATEGORIES:Work\\, Office,Family\r\n"},
        ListLine{"vCard 3.0", "VCARD", kEscapedText, "NICKNAME:Bob\\, Jr.,Bobby\r\n"},
        ListLine{"iCalendar", "VTODO", kEscapedText, "CATEGORIES:A\\,B,C\r\n"},
        ListLine{"iCalendar", "VEVENT", kEscapedText, "RESOURCES:Room\\, 2,Beamer\r\n"},
        ListLine{"vCard 2.1", "VCARD", kPlainText, "CATEGORIES:Work, Office,Family\r\n"},
        ListLine{"vCard 2.1", "VCARD", kPlainText, "X-CATEGORIES:Work;Family\r\n"},
        ListLine{"vCalendar 1.0", "VEVENT", kPlainText, "CATEGORIES:MEETING;PHONE CALL\r\n"}));

TEST(Writer, ACardsCategoryWithACommaInItIsOneCategoryToAnotherReader)
{
    const QByteArray line = "CATEGORIES:Work\\, Office,Family\r\n";
    const auto entries = readEntries("BEGIN:VCARD\r\nUID:c\r\n" + line + "END:VCARD\r\n",
                                     VSF_BACKSLASH_TEXT | VSF_BARE_OBJECTS);
    ASSERT_EQ(entries.size(), 1u);
    const CvProperty* categories = entries.front()->GetData()->Find(u"CATEGORIES"_qs);
    ASSERT_NE(categories, nullptr);
    // Version and names are literals that make the card a complete vCard 3.0; the writer
    // contributes the categories line alone.
    const QString file =
        support::writeFile(u"categories.vcf"_qs,
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Rita Row\r\nN:Row;Rita;;;\r\n"
                               + propertyLine(*categories, VSF_BACKSLASH_TEXT) + "END:VCARD\r\n");
    const auto python = support::runPython(u"import sys, vobject\n"
                                           "card = vobject.readOne(open(sys.argv[1]).read())\n"
                                           "print(card.categories.value)\n"_qs,
                                           {file});
    // Had the backslash been lost on the way, the list would have three items, with Work and
    // Office apart.
    EXPECT_EQ(python.output.trimmed(), "['Work, Office', 'Family']") << python.errors.toStdString();
}
