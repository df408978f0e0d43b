// E-mail as the phone's SyncML client writes and reads it, checked by Python's own reader of mail.

#include "virtualphone/syncml/client/mail.h"
#include "phone/api/conversions.h"
#include "support/process.h"
#include "virtualphone/syncml/client/mailplaces.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace virtualphone;
using namespace virtualphone::syncml;

namespace {

// Checks the conversion of mail in both directions. sampleMail is the shared input: one test
// writes it with writeMessage and lets a Python script read it, another writes it with
// writeEmailObject and reads it back with readEmailObject, and further tests give hand-written
// texts to the readers alone. The scripts take the message on standard input and print what they
// found, so a change to sampleMail needs the same change in the literals that the Python test
// expects.
constexpr char kReader[] = R"(
import email, json, sys
from email import policy
message = email.message_from_bytes(sys.stdin.buffer.read(), policy=policy.default)
attachments = [[part.get_filename(), part.get_content_type(), part.get_payload(decode=True).decode()]
               for part in message.iter_attachments()]
body = message.get_body(("plain",)).get_content().replace("\r\n", "\n").strip()
print(json.dumps({"from": message["From"], "to": message["To"], "subject": message["Subject"],
                  "folder": message["X-Sync-Parent-Folder"], "read": message["X-Sync-Message-Read"],
                  "body": body, "attachments": attachments}))
)";

constexpr char kSubjectReader[] = R"(
import email, sys
from email import policy
print(email.message_from_bytes(sys.stdin.buffer.read(), policy=policy.default)["Subject"])
)";

FiledEmail sampleMail()
{
    FiledEmail mail;
    mail.folder = kEmailSent;
    mail.email.isRead = true;
    mail.email.from = u"me@example.org"_qs;
    mail.email.to = {u"aino.jarvela@example.org"_qs, u"tom@example.org"_qs};
    // The subject holds letters outside ASCII, so writing it has to encode the header, and
    // Python's default policy has to decode it again.
    mail.email.subject = u"Päivän kuvat"_qs;
    // The newline at the end does not survive: the script strips the body, and the round trip is
    // compared with the trimmed text.
    mail.email.body = u"Hello,\nthe pictures are attached.\n"_qs;
    mail.email.date = phone::toDateRecord(QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC));
    mail.email.attachments.push_back({u"notes.txt"_qs, u"text/plain"_qs, "one line of notes"});
    return mail;
}

TEST(Mail, AMessageIsReadByPythonAsWritten)
{
    const support::Finished read =
        support::run(u"/usr/bin/python3"_qs, {u"-c"_qs, QString::fromLatin1(kReader)},
                     writeMessage(sampleMail()));
    // Stops before the parsing: without output the JSON object would be empty, and each check
    // below would fail without naming Python's error.
    ASSERT_EQ(read.exitCode, 0) << read.errors.toStdString();
    const QJsonObject seen = QJsonDocument::fromJson(read.output).object();
    EXPECT_EQ(seen[u"from"].toString(), u"me@example.org");
    EXPECT_EQ(seen[u"to"].toString(), u"aino.jarvela@example.org, tom@example.org");
    EXPECT_EQ(seen[u"subject"].toString(), u"Päivän kuvat");
    EXPECT_EQ(seen[u"folder"].toString(), u"sent");
    EXPECT_EQ(seen[u"read"].toString(), u"true");
    EXPECT_EQ(seen[u"body"].toString(), u"Hello,\nthe pictures are attached.");
    EXPECT_EQ(QJsonDocument(seen[u"attachments"].toArray()).toJson(QJsonDocument::Compact),
              R"([["notes.txt","text/plain","one line of notes"]])");
}

TEST(Mail, AnEmailObjectReadsBackAsWritten)
{
    const FiledEmail written = sampleMail();
    const std::optional<FiledEmail> read = readEmailObject(writeEmailObject(written));
    // Ends the test when nothing was read, as the lines below dereference the optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->folder, kEmailSent);
    EXPECT_EQ(read->email.subject, written.email.subject);
    EXPECT_EQ(read->email.to, written.email.to);
    EXPECT_EQ(read->email.body, written.email.body.trimmed());
    EXPECT_TRUE(read->email.isRead);
    ASSERT_EQ(read->email.attachments.size(), 1u);
    EXPECT_EQ(read->email.attachments[0], written.email.attachments[0]);
    EXPECT_EQ(read->email.date, written.email.date);
}

TEST(Mail, ASubjectFoldedIntoSeveralEncodedWordsReadsAsOneText)
{
    // As a server folds a long subject: the blank that each fold leaves between two encoded
    // words is no part of the text.
    const QString subject = u"Round 3 message 3 Grüße, Œuvre — «déjà» €"_qs;
    // The subject is cut by characters before it is encoded, so no UTF-8 sequence is split. The
    // first 25 characters end with the blank after "Grüße,", and the second word begins with
    // "Œuvre". The blank of the text thus travels inside the first encoded word, and a reader that
    // kept the fold's blank too would give two.
    const QByteArray text = "From: ann@example.org\r\nSubject: =?UTF-8?B?"
                            + subject.left(25).toUtf8().toBase64() + "?=\r\n =?UTF-8?B?"
                            + subject.mid(25).toUtf8().toBase64()
                            + "?=\r\nContent-Type: text/plain\r\n\r\nHello\r\n";
    const std::optional<FiledEmail> read = readMessage(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->email.subject, subject);
    const support::Finished python =
        support::run(u"/usr/bin/python3"_qs, {u"-c"_qs, QString::fromLatin1(kSubjectReader)}, text);
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    EXPECT_EQ(QString::fromUtf8(python.output).trimmed(), subject);
}

TEST(Mail, TextWithoutHeadersIsNoMessage)
{
    EXPECT_FALSE(readEmailObject("just some words"));
    // An object with a state but no message is refused here, while stateOfEmailObject takes the
    // same form below.
    EXPECT_FALSE(readEmailObject("<Email><read>true</read></Email>"));
}

TEST(Mail, ATargetNamesItsFolderByEitherNameInAnyCase)
{
    // The folder is the part after "./Email/", with or without a uid behind it. No folder, an
    // unknown one and a bare uid all give nullopt, not a default folder.
    const std::pair<QByteArrayView, std::optional<std::uint32_t>> cases[] = {
        {"./Email/Sent", kEmailSent},       {"./Email/sent/0012340000000007", kEmailSent},
        {"./Email/Drafts", kEmailDraft},    {"./Email/DRAFT/0012340000000007", kEmailDraft},
        {"./Email", std::nullopt},          {"./Email/Archive/0012340000000007", std::nullopt},
        {"0012340000000007", std::nullopt},
    };
    for (const auto& [target, folder] : cases)
        EXPECT_EQ(folderOfTarget(target), folder) << target.toByteArray().toStdString();
    EXPECT_EQ(uidOfMessageLocUri("./Email/Sent/0012340000000007"), "0012340000000007");
}

TEST(Mail, AnObjectWithoutMessageCarriesOnlyTheState)
{
    const std::optional<MailState> read =
        stateOfEmailObject("<Email><read>true</read><modified>20261229T120000Z</modified></Email>");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->isRead, true);
    // An object that does carry a message gives no state, so the two readers never both take one
    // object.
    EXPECT_FALSE(stateOfEmailObject(writeEmailObject(sampleMail())));
    EXPECT_FALSE(stateOfEmailObject("<Folder><name>Inbox</name></Folder>"));
    EXPECT_EQ(readStateOfMark("UNREAD"), false);
    // An unknown mark gives nullopt, which a caller can tell from the false of UNREAD.
    EXPECT_EQ(readStateOfMark("flagged"), std::nullopt);
}

} // namespace
