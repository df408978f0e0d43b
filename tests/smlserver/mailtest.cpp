// E-mail records to messages and back, checked against Python's email package as the reader and
// the writer of the other side.

#include "sync/duzezudaruzi/server/mail/maildate.h"
#include "sync/duzezudaruzi/server/mail/mimemail.h"

#include "syncml/objects/metaobject.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/data.h"

#include "support/printers.h"
#include "support/process.h"

#include "platform/codepage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace duzezudaruzi;
using syncmodel::CEntry;
using syncmodel::CvProperty;

namespace {

// Builds a mail record property by property for the tests. The record owns its CEntry, whose data
// object must be set before a property can go in, so the constructor does both and add() can rely
// on GetData().
class MailRecord
{
public:
    MailRecord()
        : m_entry(std::make_unique<CEntry>(0, kMailDataType))
    {
        m_entry->SetData(std::make_unique<syncmodel::CvData>(kMailDataType));
    }

    MailRecord& add(const QString& name, const QString& value, const QString& parameters = {})
    {
        // CvProperty takes the parameters before the value, the reverse of add(), whose callers
        // mostly leave the parameters out. Both are strings, so swapping them here would still
        // compile.
        m_entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
        return *this;
    }

    MailRecord& attach(const QString& fileName, const QByteArray& bytes)
    {
        // File name and bytes travel packed in one property value. The tests take them apart again
        // with SplitBinaryValue, whose text is the name, and BinaryValueBytes.
        return add(u"ATTACH"_qs, syncmodel::MakeBinaryValue(fileName, bytes), u"VALUE=BINARY2"_qs);
    }

    // The reference is good only as long as this MailRecord lives, since the record keeps
    // ownership of the entry.
    const CEntry& entry() const { return *m_entry; }

private:
    std::unique_ptr<CEntry> m_entry;
};

// Gives the value of the nth property of that name, counted from 0. A missing property gives an
// empty string, which compares equal to a property that is there but empty; where the difference
// matters, the tests use count().
QString value(const CEntry& entry, const QString& name, int nth = 0)
{
    int seen = 0;
    for (const auto& property : entry.GetData()->Properties()) {
        // The name is compared first, so seen grows only on a match. With properties SUBJECT,
        // BODY, BODY and nth 1, SUBJECT leaves seen at 0, the first BODY raises it to 1, and the
        // second is returned.
        if (property->GetName() == name && seen++ == nth)
            return property->GetValue();
    }
    return {};
}

int count(const CEntry& entry, const QString& name)
{
    int found = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& property : entry.GetData()->Properties())
        found += property->GetName() == name;
    return found;
}

// Parses a message without sync metadata and with action 0. The result is null when the message
// gives no record, so tests assert on it before they look inside.
std::unique_ptr<CEntry> read(const QByteArray& message, const MailReadOptions& options = {})
{
    return MimeToMailEntry(message, nullptr, 0, options);
}

// Pins the exact order and text of the headers for a record with a body and no attachment. The
// semicolon between the TO addresses becomes a comma and a folded line, the next address starting
// after one space.
TEST(MailToMime, HeadersThenTheFixedLinesThenOneTextPart)
{
    MailRecord record;
    record.add(u"FROM"_qs, u"ann@example.org"_qs)
        .add(u"TO"_qs, u"bob@example.org;cy@example.org"_qs)
        .add(u"SUBJECT"_qs, u"Plans"_qs)
        .add(u"PRIORITY"_qs, u"2"_qs)
        .add(u"BODY"_qs, u"See you"_qs);
    const QString text = MailEntryToMime(record.entry(), nullptr, {});
    EXPECT_TRUE(text.startsWith(u"From: ann@example.org\r\n"
                                "To: bob@example.org,\r\n cy@example.org\r\n"
                                "Subject: Plans\r\n"
                                "X-Mailer: Quenlo2\r\nMIME-Version: 1.0\r\n"
                                "Content-Language: i-default\r\n"
                                "Content-Type: text/plain; charset=UTF-8\r\n"_qs))
        << text.toStdString();
    // A lone text part needs no multipart wrapper, and PRIORITY 2 writes no X-Priority header.
    // Reading agrees: a header value of 3 also gives 2.
    EXPECT_FALSE(text.contains(u"boundary"_qs));
    EXPECT_FALSE(text.contains(u"X-Priority"_qs));

    MailRecord anonymous;
    anonymous.add(u"SUBJECT"_qs, u"x"_qs).add(u"STATUS"_qs, u"READ"_qs);
    QString readState;
    // A record without FROM still gets a From line, with nothing after the space. The read state
    // goes out through the pointer in lower case; the calls that pass null do without it.
    EXPECT_TRUE(MailEntryToMime(anonymous.entry(), &readState, {}).startsWith(u"From: \r\n"_qs));
    EXPECT_EQ(readState, u"read"_qs);
}

TEST(MailToMime, AttachmentsMakeAMultipartMessage)
{
    MailRecord record;
    // The length is given because the data starts with a zero byte, at which a QByteArray made
    // from the bare literal would end, leaving the attachment empty.
    record.add(u"BODY"_qs, u"see attached"_qs).attach(u"a.bin"_qs, QByteArray("\x00\x01\x02", 3));
    const QString text = MailEntryToMime(record.entry(), nullptr, {});
    // The boundary is Quenlo2- and two groups of four upper-case hex digits, each after 0000. The
    // digits are not fixed, so the test captures them and looks for the same boundary at the end.
    const QRegularExpression boundary(u"boundary=\"(Quenlo2-0000[0-9A-F]{4}0000[0-9A-F]{4})\""_qs);
    const QRegularExpressionMatch match = boundary.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    // The closing delimiter is the very end of the text, with no line end after it. The bytes 00
    // 01 02 are AAEC in Base64.
    EXPECT_TRUE(text.endsWith(u"\r\n--"_qs + match.captured(1) + u"--"_qs));
    EXPECT_TRUE(
        text.contains(u"filename=\"a.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\nAAEC"_qs));
}

// The first option switches the X-Sync headers on, for writing and for reading alike. Folder and
// status change form on the way: <Sent> is written as sent and UNREAD as false, and reading
// restores both.
TEST(MailToMime, SyncHeadersOnlyForTheFormatThatCarriesThem)
{
    MailRecord record;
    record.add(u"FOLDER"_qs, u"<Sent>"_qs).add(u"STATUS"_qs, u"UNREAD"_qs).add(u"BODY"_qs, u"b"_qs);
    const QString with = MailEntryToMime(record.entry(), nullptr, {true, false, false});
    EXPECT_TRUE(with.contains(u"X-Sync-Parent-Folder: sent\r\n"_qs));
    EXPECT_TRUE(with.contains(u"X-Sync-Message-Read: false\r\n"_qs));
    EXPECT_FALSE(MailEntryToMime(record.entry(), nullptr, {}).contains(u"X-Sync"_qs));

    auto back = read(platform::toSystemCodePage(with), {true, false, false});
    ASSERT_TRUE(back);
    EXPECT_EQ(value(*back, u"FOLDER"_qs), u"<Sent>"_qs);
    EXPECT_EQ(value(*back, u"STATUS"_qs), u"UNREAD"_qs);
    // The same bytes read without the option: the headers are there, but no FOLDER comes of them.
    auto plain = read(platform::toSystemCodePage(with));
    EXPECT_EQ(count(*plain, u"FOLDER"_qs), 0);
}

// An X-Priority header as it stands in the message, and the PRIORITY value that the record should
// get from it.
struct PriorityCase
{
    const char* header;
    const char16_t* priority;
};

TEST(MimeToMail, PriorityAndEmptyBodies)
{
    // The header's scale of 1 to 5 shrinks to 1 to 3, and text after the digit does not matter. A
    // value without a number, such as urgent, counts as the middle one, 2.
    const PriorityCase cases[] = {
        {"1 (Highest)", u"1"}, {"3", u"2"}, {"5 (Lowest)", u"3"}, {"urgent", u"2"}};
    for (const PriorityCase& c : cases) {
        auto entry = read(QByteArray("X-Priority: ") + c.header + "\r\n\r\nbody");
        ASSERT_TRUE(entry);
        EXPECT_EQ(value(*entry, u"PRIORITY"_qs), QString::fromUtf16(c.priority)) << c.header;
    }
    // Headers with nothing at all after the blank line give no record, even though there is a
    // subject. The next message differs only in having spaces and a tab there: it gives a record
    // with the subject but no BODY.
    EXPECT_FALSE(read("Subject: nothing\r\n\r\n"));
    EXPECT_FALSE(read(""));
    auto blank = read("Subject: blank\r\n\r\n   \t ");
    ASSERT_TRUE(blank);
    EXPECT_EQ(count(*blank, u"BODY"_qs), 0);
    EXPECT_EQ(value(*blank, u"SUBJECT"_qs), u"blank"_qs);

    syncml::CSMLMetaObject meta;
    meta.SetMark(u"read"_qs);
    // The mark in the metadata becomes the STATUS, here without any header in the message, which
    // starts with its blank line. Of the 0x103 passed in, GetAction() gives back 3, so the 0x100
    // is not part of the entry's action.
    auto marked = MimeToMailEntry("\r\n\r\nx", &meta, 0x103, {});
    EXPECT_EQ(value(*marked, u"STATUS"_qs), u"READ"_qs);
    EXPECT_EQ(marked->GetAction(), 3);
}

// A comma parts two addresses only outside quotes, so the one in "Doe, Jane" stays while the one
// after the address becomes a semicolon and a space. An escaped quote does not end the quoted
// name, and it loses its backslash. The header name cc matches in lower case too.
TEST(MimeToMail, AddressListsKeepCommasInsideQuotes)
{
    auto entry = read("To: \"Doe, Jane\" <jd@example.org>, bo@example.org\r\n"
                      "cc: \"Q \\\"the\\\" Cat\" <q@x>\r\n\r\nb",
                      {false, true, false});
    EXPECT_EQ(value(*entry, u"TO"_qs), u"\"Doe, Jane\" <jd@example.org>; bo@example.org"_qs);
    EXPECT_EQ(value(*entry, u"CC"_qs), u"\"Q \"the\" Cat\" <q@x>"_qs);
}

/// Local time of a UTC date, as the record holds it.
QString localOf(int year, int month, int day, int hour)
{
    const syncmodel::CDateTime utc(year, month, day, hour, 0, 0);
    // The bias is the number of minutes to add to local time to reach UTC, so it is subtracted
    // here. With a bias of -120, 08:00 UTC becomes 10:00. Working it out for the given date lets
    // the tests hold in whatever zone the machine is set to.
    return utc.AddMinutes(-syncmodel::GetBiasAt(utc)).Format();
}

TEST(MimeToMail, DatesByTheirZone)
{
    // A zone moves the time to UTC and then to local time: 10:00 +0200 is 08:00 UTC, and 10:00 EST
    // is 15:00 UTC. With -0000 or no zone at all the clock time is taken over unchanged. An
    // unknown month name or text that is no date gives an empty string.
    EXPECT_EQ(ParseMailDate(u"Tue, 1 Jun 2010 10:00:00 +0200"_qs), localOf(2010, 6, 1, 8));
    EXPECT_EQ(ParseMailDate(u"Tue, 1 Jun 2010 10:00:00 -0000"_qs), u"20100601T100000"_qs);
    EXPECT_EQ(ParseMailDate(u"Tue, 1 Jun 2010 10:00:00 EST"_qs), localOf(2010, 6, 1, 15));
    EXPECT_EQ(ParseMailDate(u"Tue, 1 Jun 2010 10:00:00 GMT"_qs), localOf(2010, 6, 1, 10));
    EXPECT_EQ(ParseMailDate(u"1 Jun 2010 10:00:00"_qs), u"20100601T100000"_qs);
    EXPECT_EQ(ParseMailDate(u"Tue, 31 Foo 2010 10:00:00"_qs), QString());
    EXPECT_EQ(ParseMailDate(u"yesterday"_qs), QString());

    // The part after the trailing space depends on the machine's zone, so only the start is
    // compared. Reading the whole string back checks the rest.
    const QString written = FormatMailDate(u"20100601T100000"_qs);
    EXPECT_TRUE(written.startsWith(u"Tue, 01 Jun 2010 10:00:00 "_qs)) << written.toStdString();
    EXPECT_EQ(ParseMailDate(written), u"20100601T100000"_qs);
    EXPECT_EQ(FormatMailDate(u"not a date"_qs), QString());
}

// Goes through all twelve months, so that each month name is both written and read, and dates with
// different offsets in zones with summer time are covered.
TEST(MimeToMail, ADateOfEveryMonthIsReadAsItWasWritten)
{
    for (int month = 1; month <= 12; ++month) {
        const QString date = syncmodel::CDateTime(2027, month, 23, 12, 0, 1).Format();
        const QString written = FormatMailDate(date);
        EXPECT_EQ(ParseMailDate(written), date) << written.toStdString();
    }
    // A month's full name is read as well as its short form, and the weekday may be missing.
    EXPECT_EQ(ParseMailDate(u"23 September 2027 12:00:01"_qs), u"20270923T120001"_qs);
}

// Shows how a multipart message is flattened. The two outer texts join with nothing between them,
// because the line end before a delimiter belongs to the delimiter. The inner multipart makes a
// BODY of its own, which comes before the outer one. The preamble, and a last part that no
// boundary follows, leave no text in the record.
TEST(MimeToMail, TextPartsJoinAndNestedMultipartGivesASecondBody)
{
    const QByteArray message = "Content-Type: multipart/mixed; boundary=\"B1\"\r\n\r\n"
                               "preamble\r\n--B1\r\nContent-Type: text/plain\r\n\r\none\r\n"
                               "--B1\r\nContent-Type: text/plain\r\n\r\ntwo\r\n"
                               "--B1\r\nContent-Type: multipart/mixed; boundary=\"B2\"\r\n\r\n"
                               "--B2\r\nContent-Type: text/plain\r\n\r\ninner\r\n--B2--\r\n"
                               "--B1\r\nContent-Type: text/plain\r\n\r\nlost, no boundary after it";
    auto entry = read(message);
    ASSERT_TRUE(entry);
    ASSERT_EQ(count(*entry, u"BODY"_qs), 2);
    EXPECT_EQ(value(*entry, u"BODY"_qs, 0), u"inner"_qs);
    EXPECT_EQ(value(*entry, u"BODY"_qs, 1), u"onetwo"_qs);
}

// A message as raw bytes and the BODY that reading it should give.
struct ClosingCase
{
    const char* message;
    const char16_t* body; ///< Null: the record has no BODY.
};

TEST(MimeToMail, TheLineEndThatClosesAMessageIsNoPartOfItsBody)
{
    // One line end, CRLF or LF, is taken off the end of the message, and no more: Bye followed by
    // two keeps one. A line end inside the encoded content stays: U29vbg0K decodes to Soon and
    // CRLF, and =0D=0A is kept while the soft breaks around it vanish. A body that is only the
    // closing line end gives a record without BODY.
    const ClosingCase cases[] = {
        {"Subject: s\r\n\r\nSoon\r\n", u"Soon"},
        {"Subject: s\r\n\r\nSoon", u"Soon"},
        {"Subject: s\r\n\r\nSoon\n", u"Soon"},
        {"Subject: s\r\n\r\nHi\r\n\r\nBye\r\n\r\n", u"Hi\r\n\r\nBye\r\n"},
        {"Subject: s\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "=\r\nSoon=0D=0A=\r\n",
         u"Soon\r\n"},
        {"Subject: s\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nSoon\r\n", u"Soon"},
        {"Subject: s\r\nContent-Transfer-Encoding: base64\r\n\r\nU29vbg0K\r\n", u"Soon\r\n"},
        {"Subject: s\r\n\r\n\r\n", nullptr},
    };
    for (const ClosingCase& c : cases) {
        auto entry = read(c.message);
        ASSERT_TRUE(entry) << c.message;
        EXPECT_EQ(value(*entry, u"SUBJECT"_qs), u"s"_qs) << c.message;
        ASSERT_EQ(count(*entry, u"BODY"_qs), c.body ? 1 : 0) << c.message;
        if (c.body) {
            EXPECT_EQ(value(*entry, u"BODY"_qs), QString::fromUtf16(c.body)) << c.message;
        }
    }
}

/// Runs a Python script on files of the test's folder: the messages go in, what it prints out.
class PythonPeer : public ::testing::Test
{
protected:
    // An empty name gives the folder itself, which is how the writing script gets its output
    // directory.
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
    // fails later on the missing file. The file is closed, and so flushed, when the helper
    // returns, before a script opens it.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that can't be opened reads as empty bytes, and an empty message gives a null record,
    // so the assertion after read() reports a missing file.
    QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Expects one JSON object on standard output. The exit code is checked with EXPECT because
    // ASSERT can't be used in a function that returns a value. Output that is no JSON gives an
    // empty object, in which every lookup is undefined.
    QJsonObject python(const QString& script, const QStringList& arguments)
    {
        const support::Finished finished = support::runPython(script, arguments);
        EXPECT_EQ(finished.exitCode, 0) << finished.errors.toStdString();
        return QJsonDocument::fromJson(finished.output).object();
    }

private:
    QTemporaryDir m_folder;
};

// Prints what Python's parser sees: four headers, decoded, with null for a missing one, the
// defects found on the message itself, the plain text body, and the attachments. Their bytes go as
// hex because JSON has no type for binary data.
const QString kReadScript = uR"(
import email, email.policy, json, sys
message = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)
result = {'defects': [type(d).__name__ for d in message.defects]}
for name in ('From', 'To', 'Subject', 'Date'):
    result[name] = str(message[name]) if message[name] is not None else None
attachments = []
for part in message.walk():
    if part.get_content_disposition() == 'attachment':
        attachments.append({'name': part.get_filename(), 'hex': part.get_payload(decode=True).hex()})
    elif part.get_content_type() == 'text/plain':
        result['body'] = part.get_content()
result['attachments'] = attachments
print(json.dumps(result))
)"_qs;

// Writes one record with non-ASCII names, subject, body and file name, and lets a parser
// independent of this code judge it.
TEST_F(PythonPeer, PythonReadsTheMailsThatAreWritten)
{
    // 311 bytes become 416 Base64 characters, more than the 76 that MIME allows on a line, so the
    // attachment has to be wrapped correctly to come back whole.
    const QByteArray photo = QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(300, 'x');
    MailRecord record;
    record.add(u"FROM"_qs, u"Jürgen Groß <jg@example.de>"_qs)
        .add(u"TO"_qs, u"Zoë <zoe@example.org>;plain@example.org"_qs)
        .add(u"SUBJECT"_qs, u"Grüße aus Köln\r\nBcc: everyone@example.org"_qs)
        .add(u"DATE"_qs, u"20240301T120000"_qs)
        .add(u"BODY"_qs, u"Hallo,\r\nschöne Grüße — und ein langer Satz, der über die Breite "
                         u"einer Zeile hinausgeht, damit das Falten geprüft wird.\r\n"_qs)
        .attach(u"Bild ä.jpg"_qs, photo)
        .attach(u"notes.txt"_qs, QByteArray("line 1\r\nline 2\r\n"));
    write(u"out.eml"_qs, platform::toSystemCodePage(MailEntryToMime(record.entry(), nullptr, {})));

    // From here on, read names this JSON object and hides the function of that name for the rest
    // of the test.
    const QJsonObject read = python(kReadScript, {path(u"out.eml"_qs)});
    EXPECT_TRUE(read[u"defects"_qs].toArray().isEmpty()) << readFile(u"out.eml"_qs).toStdString();
    EXPECT_EQ(read[u"From"_qs].toString(), u"Jürgen Groß <jg@example.de>"_qs);
    EXPECT_EQ(read[u"To"_qs].toString(), u"Zoë <zoe@example.org>, plain@example.org"_qs);
    // The line break in the subject must travel encoded. Written raw, it would end the Subject
    // header and turn the rest into a Bcc header; here the whole string comes back as the subject.
    EXPECT_EQ(read[u"Subject"_qs].toString(), u"Grüße aus Köln\r\nBcc: everyone@example.org"_qs);
    // The record's local clock time stands in the header as it is; the offset after it depends on
    // the machine and is not compared.
    EXPECT_TRUE(read[u"Date"_qs].toString().startsWith(u"Fri, 01 Mar 2024 12:00:00"_qs));
    // Line ends are made alike on both sides, so only the text is compared here.
    EXPECT_EQ(read[u"body"_qs].toString().replace(u"\r\n"_qs, u"\n"_qs),
              value(record.entry(), u"BODY"_qs).replace(u"\r\n"_qs, u"\n"_qs));
    const QJsonArray attachments = read[u"attachments"_qs].toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject()[u"name"_qs].toString(), u"Bild ä.jpg"_qs);
    EXPECT_EQ(attachments[0].toObject()[u"hex"_qs].toString(), QString::fromLatin1(photo.toHex()));
    EXPECT_EQ(attachments[1].toObject()[u"name"_qs].toString(), u"notes.txt"_qs);
}

// Writes five messages, one for each way of encoding that the reader has to undo:
// quoted-printable, Base64 over Latin-1, Base64 over UTF-8, plain 7bit, and a multipart with a
// file. The SMTP policy gives them CRLF line ends. For the Latin-1 message the script sets header
// and payload by hand, and the two must agree.
const QString kWriteScript = uR"(
import email.policy, sys
from email.message import EmailMessage
from email.mime.text import MIMEText
out = sys.argv[1]

def save(name, message):
    open(out + '/' + name, 'wb').write(message.as_bytes(policy=email.policy.SMTP))

qp = EmailMessage()
qp['From'] = 'Renée <renee@example.fr>'
qp['To'] = '"Martin, Luc" <luc@example.fr>, ann@example.org'
qp['Subject'] = 'Café à midi ?'
qp['Date'] = 'Tue, 01 Jun 2010 10:00:00 -0000'
qp.set_content('On se voit au café = 12h ?\n', charset='utf-8', cte='quoted-printable')
save('qp.eml', qp)

latin = MIMEText('Grüße, Jürgen\n', 'plain', 'iso-8859-1')
latin.replace_header('Content-Transfer-Encoding', 'base64')
latin.set_payload(__import__('base64').encodebytes('Grüße, Jürgen\n'.encode('iso-8859-1')).decode())
latin['Subject'] = 'Latin'
save('latin.eml', latin)

utf8 = EmailMessage()
utf8['Subject'] = 'UTF-8 in Base64'
utf8.set_content('Straße → Ziel\n', charset='utf-8', cte='base64')
save('utf8.eml', utf8)

seven = EmailMessage()
seven['Subject'] = 'Seven bit'
seven.set_content('a=b and 50% off\n', cte='7bit')
save('seven.eml', seven)

mixed = EmailMessage()
mixed['Subject'] = 'With a file'
mixed.set_content('see the file\n', charset='utf-8', cte='quoted-printable')
mixed.add_attachment(bytes(range(256)), maintype='application', subtype='octet-stream',
                     filename='data.bin')
save('mixed.eml', mixed)
)"_qs;

TEST_F(PythonPeer, MailsThatPythonWritesComeBackAsTheSameRecords)
{
    const support::Finished written = support::runPython(kWriteScript, {path({})});
    ASSERT_EQ(written.exitCode, 0) << written.errors.toStdString();

    auto qp = read(readFile(u"qp.eml"_qs));
    ASSERT_TRUE(qp);
    EXPECT_EQ(value(*qp, u"FROM"_qs), u"Renée <renee@example.fr>"_qs);
    EXPECT_EQ(value(*qp, u"TO"_qs), u"\"Martin, Luc\" <luc@example.fr>; ann@example.org"_qs);
    EXPECT_EQ(value(*qp, u"SUBJECT"_qs), u"Café à midi ?"_qs);
    EXPECT_EQ(value(*qp, u"DATE"_qs), u"20100601T100000"_qs);
    // The newline that ends Python's text is the message's closing line end here, so it is not
    // part of the body. In the two Base64 messages below it is inside the encoded data and stays.
    EXPECT_EQ(value(*qp, u"BODY"_qs), u"On se voit au café = 12h ?"_qs);

    auto latin = read(readFile(u"latin.eml"_qs));
    ASSERT_TRUE(latin);
    EXPECT_EQ(value(*latin, u"BODY"_qs), u"Grüße, Jürgen\n"_qs);

    auto utf8 = read(readFile(u"utf8.eml"_qs));
    ASSERT_TRUE(utf8);
    EXPECT_EQ(value(*utf8, u"BODY"_qs), u"Straße → Ziel\n"_qs);

    auto seven = read(readFile(u"seven.eml"_qs));
    ASSERT_TRUE(seven);
    // In a 7bit part an equals sign is plain text; decoding it as quoted-printable would damage
    // a=b.
    EXPECT_EQ(value(*seven, u"BODY"_qs), u"a=b and 50% off"_qs);

    const QByteArray mixedBytes = readFile(u"mixed.eml"_qs);
    auto mixed = read(mixedBytes);
    ASSERT_TRUE(mixed) << mixedBytes.toStdString();
    EXPECT_EQ(value(*mixed, u"BODY"_qs), u"see the file"_qs);
    ASSERT_EQ(count(*mixed, u"ATTACH"_qs), 1) << mixedBytes.toStdString();
    // Builds each byte value from 0 to 255 once, as the script did, so a conversion of zero bytes,
    // line ends or high bytes on the way would show.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(syncmodel::BinaryValueBytes(value(*mixed, u"ATTACH"_qs)), all);
    EXPECT_EQ(syncmodel::SplitBinaryValue(value(*mixed, u"ATTACH"_qs)).text, u"data.bin"_qs);
}

// The writer and the reader together must lose nothing, including a line break in the subject and
// a non-ASCII file name. The expected values come from the source record, not from literals.
TEST(MailRoundTrip, RecordsComeBackFromTheirOwnMessages)
{
    MailRecord record;
    record.add(u"FROM"_qs, u"Åsa <asa@example.se>"_qs)
        .add(u"SUBJECT"_qs, u"Line\r\nbreak"_qs)
        .add(u"DATE"_qs, u"20231115T081500"_qs)
        .add(u"PRIORITY"_qs, u"1"_qs)
        .add(u"BODY"_qs, u"Ünïcode body\r\nsecond line"_qs)
        .attach(u"Smörgås.txt"_qs, QByteArray("bytes"));
    const QString text = MailEntryToMime(record.entry(), nullptr, {});
    auto back = read(platform::toSystemCodePage(text));
    ASSERT_TRUE(back);
    for (const QString& name : {u"FROM"_qs, u"SUBJECT"_qs, u"DATE"_qs, u"PRIORITY"_qs, u"BODY"_qs})
        EXPECT_EQ(value(*back, name), value(record.entry(), name)) << name.toStdString();
    EXPECT_EQ(syncmodel::BinaryValueBytes(value(*back, u"ATTACH"_qs)), QByteArray("bytes"));
    EXPECT_EQ(syncmodel::SplitBinaryValue(value(*back, u"ATTACH"_qs)).text, u"Smörgås.txt"_qs);
}

// The reader takes one closing line end off, so the writer has to send the body's own line ends in
// a way that survives this. Each of the four bodies goes once as a single part and once before an
// attachment, where a boundary follows it instead of the end of the message.
TEST(MailRoundTrip, ABodyComesBackWithTheLineEndsItEndsWithNoneAddedOrLost)
{
    for (const QString& body : {u"Soon"_qs, u"Soon\r\n"_qs, u"Soon\r\n\r\n"_qs, u"a\r\nb"_qs}) {
        for (const bool withFile : {false, true}) {
            MailRecord record;
            record.add(u"SUBJECT"_qs, u"s"_qs).add(u"BODY"_qs, body);
            if (withFile)
                record.attach(u"a.bin"_qs, QByteArray("x"));
            const QString text = MailEntryToMime(record.entry(), nullptr, {});
            auto back = read(platform::toSystemCodePage(text));
            ASSERT_TRUE(back) << text.toStdString();
            EXPECT_EQ(value(*back, u"BODY"_qs), body) << text.toStdString();
        }
    }
}

TEST(MailCopies, WriteCopyTidiesAndUpdateCopyKeepsTheFolderInStep)
{
    MailRecord record;
    record.add(u"SUBJECT"_qs, QString()).add(u"FOLDER"_qs, u"<Inbox>"_qs).add(u"BODY"_qs, u"b"_qs);
    // The copy for writing leaves out properties with an empty value and carries a UID, which the
    // source was never given here.
    auto written = CopyMailEntryForWrite(record.entry(), {});
    ASSERT_TRUE(written);
    EXPECT_EQ(count(*written, u"SUBJECT"_qs), 0);
    ASSERT_TRUE(written->GetUid());

    MailRecord empty;
    empty.add(u"SUBJECT"_qs, QString());
    // With its one empty property dropped nothing is left, and the result is null instead of an
    // empty entry.
    EXPECT_FALSE(CopyMailEntryForWrite(empty.entry(), {}));

    MailRecord moved;
    moved.add(u"FOLDER"_qs, u"<Sent>"_qs).add(u"X-VOSSA-ORIG-FOLDER"_qs, u"<Outbox>"_qs);
    // CopyMailEntryForUpdate changes its source, so it needs a non-const entry. The cast is
    // allowed because MailRecord made the entry as a non-const object.
    CEntry& source = const_cast<CEntry&>(moved.entry());
    auto update = CopyMailEntryForUpdate(source, {});
    ASSERT_TRUE(update);
    // The copy still names the folder the mail was in before, <Outbox>, while the source now
    // records its present FOLDER, <Sent>, as the original one. A second update from the same
    // source would therefore start from <Sent>.
    EXPECT_EQ(value(*update, u"X-VOSSA-ORIG-FOLDER"_qs), u"<Outbox>"_qs);
    EXPECT_EQ(value(source, u"X-VOSSA-ORIG-FOLDER"_qs), u"<Sent>"_qs);

    MailRecord unfiled;
    unfiled.add(u"FOLDER"_qs, u"<Draft>"_qs);
    // This record has no X-VOSSA-ORIG-FOLDER, and with these options the copy gets one from the
    // record's own FOLDER.
    auto kept = CopyMailEntryForUpdate(const_cast<CEntry&>(unfiled.entry()), {false, true});
    EXPECT_EQ(value(*kept, u"X-VOSSA-ORIG-FOLDER"_qs), u"<Draft>"_qs);
}

} // namespace
