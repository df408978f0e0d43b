// Long values at every length around the fold width, with every escape, blanks, line breaks and
// characters of several bytes at every place of a line: what the writer folds, the reader
// unfolds to the same value, and an independent reader of the format finds it too. iCalendar
// text folds anywhere between characters with a blank that unfolding removes; quoted-printable
// breaks its lines with soft line breaks. An attachment, by its address or as Base64 data, folds
// as text does; and what another writer folded, wherever it folded, reads as it was meant.

#include "streams.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace syncmodel;
using vobjecttest::bytesOf;
using vobjecttest::streamOf;

namespace {

/// The pieces that values are made of: each escape of iCalendar text, blanks, a line break, and
/// characters of two, three and four bytes in UTF-8.
const QStringList kPieces = {u"a"_qs, u"é"_qs,  u"日"_qs,   u"\U0001F600"_qs, u";"_qs, u","_qs,
                             u" "_qs, u"  "_qs, u"\r\n"_qs, u"\\"_qs,         u"b"_qs, u"Ω"_qs};
/// A backslash before what it would escape.
const QStringList kBackslashes = {u"a\\;b"_qs, u"\\,"_qs, u"c:\\new"_qs, u"\\\\"_qs, u"\\"_qs};
constexpr int kLongest = 170;

/// `count` pieces from the `offset`th on, so that each piece falls on every place of a line.
QString valueOf(int count, int offset)
{
    QString value;
    for (int i = 0; i < count; ++i)
        value += kPieces.at((offset + i) % kPieces.size());
    return value;
}

QStringList everyValue()
{
    QStringList values;
    // Two of every three without backslashes, which one of the readers cannot take.
    for (int count = 1; count <= kLongest; ++count) {
        for (int offset = 0; offset < 3; ++offset) {
            QString value = valueOf(count, offset * 5);
            if (offset > 0)
                value.replace(u'\\', u'c');
            values << value;
        }
    }
    return values + kBackslashes;
}

std::unique_ptr<CEntry> eventWith(const QString& name, const QString& value, int index,
                                  const QString& parameters = {})
{
    auto event = std::make_unique<CEntry>(0, kVEvent);
    event->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), u"e%1"_qs.arg(index)));
    event->GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
    return event;
}

/// An attachment by its address, or its data in Base64, with the parameters that say which.
struct Attachment
{
    const char* label;
    QString parameters;
    QStringList values;
};

/// Addresses with every character that a URI holds and iCalendar text would escape.
QStringList everyAddress()
{
    const QString path = u"files/a-b_c.d~e?f=g&h;i,j%20k+l:m@n!o$p'q(r)s*t"_qs;
    QStringList addresses;
    for (int count = 1; count <= kLongest; ++count)
        addresses << u"https://example.org/"_qs + (path.repeated(4)).left(count);
    return addresses;
}

/// The Base64 of one to a hundred and thirty bytes, so that its text ends on every place of a
/// line.
QStringList everyBase64()
{
    QStringList values;
    for (int count = 1; count <= 130; ++count) {
        QByteArray bytes(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            bytes[i] = char(i * 37 + count);
        values << QString::fromLatin1(bytes.toBase64());
    }
    return values;
}

const Attachment kAttachments[] = {
    {"an address", u"VALUE=URI"_qs, everyAddress()},
    {"inline data", u"FMTTYPE=application/octet-stream;ENCODING=BASE64;VALUE=BINARY"_qs,
     everyBase64()},
};

/// The options with which Windows Calendar's file is read.
constexpr std::uint32_t kCalendarRead = VSF_BACKSLASH_TEXT | VSF_UNFOLD_STRICT | VSF_BARE_OBJECTS;
constexpr std::uint32_t kCalendarWritten = VSF_BACKSLASH_TEXT | VSF_BARE_OBJECTS;
const QByteArray kCalendarHead =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel//Tests//EN\r\n";
const QByteArray kCalendarTail = "END:VCALENDAR\r\n";

QByteArray writtenEvents(const std::vector<std::unique_ptr<CEntry>>& events, std::uint32_t options,
                         const QByteArray& head, const QByteArray& tail)
{
    auto stream = streamOf(head);
    stream->seek(0, platform::SeekOrigin::End);
    CvStream writer(stream.get());
    writer.SetOption(~0u, false);
    writer.SetOption(options, true);
    for (const auto& event : events)
        writer.WriteEntry(*event, false);
    CvWriteRequest end;
    end.prefix = QString::fromLatin1(tail);
    writer.WriteValue(end);
    return bytesOf(stream.get());
}

QStringList valuesRead(const QByteArray& bytes, std::uint32_t options, const QString& name)
{
    auto stream = streamOf(bytes);
    CvStream reader(stream.get());
    reader.SetOption(~0u, false);
    reader.SetOption(options, true);
    QStringList values;
    int result = 0;
    while (auto entry = reader.ReadEntry(0, &result)) {
        const CvProperty* property = entry->GetData()->Find(name);
        values << (property ? property->GetValue() : u"(none)"_qs);
    }
    return values;
}

/// Lines longer than `limit` bytes, or that are not UTF-8 on their own.
QStringList badLines(const QByteArray& bytes, int limit)
{
    QStringList bad;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bare);
        if (bare.size() > limit || decoder.hasError())
            bad << QString::fromUtf8(bare);
    }
    return bad;
}

QString jsonFile(const QStringList& values)
{
    const QJsonDocument document(QJsonArray::fromStringList(values));
    return support::writeFile(u"expected.json"_qs, document.toJson());
}

void expectPythonOk(const char* script, const QString& file, const QStringList& expected,
                    const QStringList& more = {})
{
    const auto finished =
        support::runPython(QString::fromUtf8(script), QStringList{file, jsonFile(expected)} + more);
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.toStdString();
    EXPECT_EQ(finished.output.trimmed(), "ok") << finished.output.toStdString();
}

/// Line breaks as iCalendar text gives them back: "\n".
QStringList withNewlines(QStringList values)
{
    for (QString& value : values)
        value.replace(u"\r\n"_qs, u"\n"_qs);
    return values;
}

constexpr auto kIcalendarCheck = R"(
import json, sys
import vobject
from icalendar import Calendar
data = open(sys.argv[1], 'rb').read()
expected = json.load(open(sys.argv[2], encoding='utf-8'))
found = [event.description.value for event in vobject.readOne(data.decode('utf-8')).vevent_list]
assert found == expected, [(a, b) for a, b in zip(found, expected) if a != b][:3]
# python3-icalendar unescapes backslashes themselves wrongly (an escaped one before ";", "," or
# "n", or two of them): values that hold one are left to python3-vobject.
found = [str(event['DESCRIPTION']) for event in Calendar.from_ical(data).walk('VEVENT')]
pairs = [(a, b) for a, b in zip(found, expected) if '\\' not in b]
assert len(found) == len(expected) and len(pairs) > len(expected) // 2
assert all(a == b for a, b in pairs), [(a, b) for a, b in pairs if a != b][:3]
print('ok')
)";

/// Each attachment of the file as both readers find it: an address as it stands, data as its
/// bytes.
constexpr auto kAttachmentCheck = R"(
import base64, json, sys
import vobject
from icalendar import Calendar
data = open(sys.argv[1], 'rb').read()
expected = json.load(open(sys.argv[2], encoding='utf-8'))
binary = sys.argv[3] == 'binary'
def meant(value):
    return base64.b64decode(value, validate=True) if binary else value
wanted = [meant(value) for value in expected]
found = [meant(event.attach.value) for event in vobject.readOne(data.decode('utf-8')).vevent_list]
assert found == wanted, [(a, b) for a, b in zip(found, wanted) if a != b][:3]
found = [meant(str(event['ATTACH'])) for event in Calendar.from_ical(data).walk('VEVENT')]
assert found == wanted, [(a, b) for a, b in zip(found, wanted) if a != b][:3]
print('ok')
)";

/// A calendar that another program writes and folds, one event for each value: the texts of
/// DESCRIPTION and of an X- property, and an attachment of each kind.
constexpr auto kOtherWriter = R"(
import json, sys
from icalendar import Calendar, Event
values = json.load(open(sys.argv[1], encoding='utf-8'))
calendar = Calendar()
calendar.add('version', '2.0')
calendar.add('prodid', '-//Another writer//EN')
for index, (name, parameters, value) in enumerate(values):
    event = Event()
    event.add('uid', 'e%d' % index)
    event.add(name, value, parameters=parameters)
    calendar.add_component(event)
open(sys.argv[2], 'wb').write(calendar.to_ical())
)";

/// vCard 2.1 read by its own rules: unfolding takes the line end away and nothing else, a
/// quoted-printable value continues after a soft line break, and its bytes are the charset's.
constexpr auto kClassicCheck = R"(
import json, quopri, sys
data = open(sys.argv[1], 'rb').read()
expected = json.load(open(sys.argv[2], encoding='utf-8'))
found, logical, pending = [], [], b''
for line in data.split(b'\r\n'):
    if pending:
        pending = pending[:-1] + line
    elif logical and line[:1] in (b' ', b'\t'):
        logical[-1] += line
        continue
    else:
        pending = line
    if pending.endswith(b'=') and b'QUOTED-PRINTABLE' in pending.split(b':', 1)[0]:
        continue
    logical.append(pending)
    pending = b''
for line in logical:
    head, _, value = line.partition(b':')
    if not head.startswith(b'NOTE'):
        continue
    if b'QUOTED-PRINTABLE' in head:
        value = quopri.decodestring(value)
    found.append(value.decode('utf-8').replace('\r\n', '\n'))
assert found == expected, [(a, b) for a, b in zip(found, expected) if a != b][:3]
print('ok')
)";

} // namespace

TEST(Folding, ICalendarTextComesBackAtEveryLengthToEveryReader)
{
    const QStringList values = everyValue();
    for (const QString& name : {u"DESCRIPTION"_qs, u"CATEGORIES"_qs, u"X-PRIVATE"_qs}) {
        std::vector<std::unique_ptr<CEntry>> events;
        for (int i = 0; i < values.size(); ++i)
            events.push_back(eventWith(name, values.at(i), i));
        const QByteArray text =
            writtenEvents(events, kCalendarWritten, kCalendarHead, kCalendarTail);
        EXPECT_EQ(badLines(text, 75), QStringList()) << name.toStdString();
        EXPECT_EQ(valuesRead(text, kCalendarRead, name), values) << name.toStdString();
        if (name == u"DESCRIPTION") {
            expectPythonOk(kIcalendarCheck, support::writeFile(u"folded.ics"_qs, text),
                           withNewlines(values));
        }
    }
}

TEST(Folding, ClassicTextFoldedAtItsBlanksOrBySoftBreaksComesBackAtEveryLength)
{
    // A line folded at a blank loses only its line end, whatever blanks follow: a note folded
    // before each of its blanks in turn reads as it was.
    const QString note = u"Meet at  12345 Old   Testovia,\tnone of them"_qs;
    for (qsizetype at = 0; at < note.size(); ++at) {
        if (note.at(at) != u' ' && note.at(at) != u'\t')
            continue;
        const QString folded = note.left(at) + u"\r\n"_qs + note.mid(at);
        const QByteArray card = "BEGIN:VCARD\r\nNOTE:" + folded.toUtf8() + "\r\nEND:VCARD\r\n";
        EXPECT_EQ(valuesRead(card, VSF_DECODE_QP | VSF_BARE_OBJECTS, u"NOTE"_qs), QStringList{note})
            << at;
    }

    // Each of these holds a line break or a character beyond ASCII: quoted-printable.
    const QStringList values = everyValue().filter(QRegularExpression(u"[\r\n\u0080-\uFFFF]"_qs));
    std::vector<std::unique_ptr<CEntry>> notes;
    for (int i = 0; i < values.size(); ++i) {
        auto card = std::make_unique<CEntry>(0, kVCard);
        card->GetData()->AddProperty(
            std::make_unique<CvProperty>(u"NOTE"_qs, QString(), values[i]));
        notes.push_back(std::move(card));
    }
    for (const std::uint32_t fold : {0u, std::uint32_t(VSF_FOLD_QP)}) {
        const std::uint32_t options = VSF_DECODE_QP | VSF_BARE_OBJECTS | fold;
        const QByteArray text = writtenEvents(notes, options, {}, {});
        if (fold) {
            EXPECT_EQ(badLines(text, 76), QStringList());
        }
        EXPECT_EQ(valuesRead(text, options, u"NOTE"_qs), values);
        expectPythonOk(kClassicCheck, support::writeFile(u"notes.vcf"_qs, text),
                       withNewlines(values));
    }
}

TEST(Folding, AttachmentsComeBackAtEveryLengthToEveryReader)
{
    for (const Attachment& attachment : kAttachments) {
        std::vector<std::unique_ptr<CEntry>> events;
        for (int i = 0; i < attachment.values.size(); ++i)
            events.push_back(
                eventWith(u"ATTACH"_qs, attachment.values.at(i), i, attachment.parameters));
        const QByteArray text =
            writtenEvents(events, kCalendarWritten, kCalendarHead, kCalendarTail);
        EXPECT_EQ(badLines(text, 75), QStringList()) << attachment.label;
        EXPECT_FALSE(text.contains("\r\n\r\n")) << attachment.label << ": an empty line";
        EXPECT_EQ(valuesRead(text, kCalendarRead, u"ATTACH"_qs), attachment.values)
            << attachment.label;
        const bool binary = attachment.parameters.contains(u"BASE64"_qs);
        expectPythonOk(kAttachmentCheck, support::writeFile(u"attached.ics"_qs, text),
                       attachment.values, {binary ? u"binary"_qs : u"address"_qs});
    }
}

TEST(Folding, ValuesThatAnotherWriterFoldedReadAtEveryLength)
{
    struct Written
    {
        QString name;
        QJsonObject parameters;
        QStringList values;
    };
    // That writer folds wherever the width ends, between a backslash and what it escapes too.
    const QStringList texts = everyValue();
    const QList<Written> written = {
        {u"DESCRIPTION"_qs, {}, texts},
        {u"X-PRIVATE"_qs, {}, texts},
        {u"ATTACH"_qs, {}, kAttachments[0].values},
        {u"ATTACH"_qs,
         {{u"FMTTYPE"_qs, u"application/octet-stream"_qs},
          {u"ENCODING"_qs, u"BASE64"_qs},
          {u"VALUE"_qs, u"BINARY"_qs}},
         kAttachments[1].values},
    };
    for (const Written& property : written) {
        QJsonArray values;
        for (const QString& value : withNewlines(property.values))
            values.append(QJsonArray{property.name, property.parameters, value});
        const QString made = support::scratchPath(u"other.ics"_qs);
        const auto finished = support::runPython(
            QString::fromUtf8(kOtherWriter),
            {support::writeFile(u"values.json"_qs, QJsonDocument(values).toJson()), made});
        ASSERT_EQ(finished.exitCode, 0) << finished.errors.toStdString();
        const QByteArray text = support::readFile(made);
        ASSERT_TRUE(text.contains("\r\n ")) << property.name.toStdString() << ": nothing folded";
        EXPECT_EQ(valuesRead(text, kCalendarRead, property.name), property.values)
            << property.name.toStdString() << " " << property.parameters.size();
    }
}
