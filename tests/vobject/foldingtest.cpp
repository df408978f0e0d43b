// Long values at every length around the fold width, with every escape, blanks, line breaks and
// characters of several bytes at every place of a line: what the writer folds, the reader
// unfolds to the same value, and an independent reader of the format finds it too. iCalendar
// text folds anywhere between characters with a blank that unfolding removes; quoted-printable
// breaks its lines with soft line breaks.

#include "streams.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "support/files.h"
#include "support/process.h"

#include <QJsonArray>
#include <QJsonDocument>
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

std::unique_ptr<CEntry> eventWith(const QString& name, const QString& value, int index)
{
    auto event = std::make_unique<CEntry>(0, kVEvent);
    event->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), u"e%1"_qs.arg(index)));
    event->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
    return event;
}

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

void expectPythonOk(const char* script, const QString& file, const QStringList& expected)
{
    const auto finished = support::runPython(QString::fromUtf8(script), {file, jsonFile(expected)});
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
    const std::uint32_t written = VSF_BACKSLASH_TEXT | VSF_BARE_OBJECTS;
    const std::uint32_t read = VSF_BACKSLASH_TEXT | VSF_UNFOLD_STRICT | VSF_BARE_OBJECTS;
    for (const QString& name : {u"DESCRIPTION"_qs, u"CATEGORIES"_qs, u"X-PRIVATE"_qs}) {
        std::vector<std::unique_ptr<CEntry>> events;
        for (int i = 0; i < values.size(); ++i)
            events.push_back(eventWith(name, values.at(i), i));
        const QByteArray text = writtenEvents(events, written,
                                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                              "PRODID:-//Kavrel//Tests//EN\r\n",
                                              "END:VCALENDAR\r\n");
        EXPECT_EQ(badLines(text, 75), QStringList()) << name.toStdString();
        EXPECT_EQ(valuesRead(text, read, name), values) << name.toStdString();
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
