/*
 * Checks a recorded SyncML exchange against the rules for answers and message sizes.
 * checkMessages() has keepAndRead() write each message to disk, raw and as XML, and reduce it to a
 * Reading of its commands and statuses. checkAnswers() then matches the commands of one side with
 * the statuses of the other, once in each direction. Failures are reported without stopping, so
 * one run shows them all and leaves the files of every message.
 */
#include "messagecheck.h"

#include "support/files.h"
#include "support/process.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

// Status is left out, as read() handles it apart: it is an answer and gets none itself.
constexpr QStringView kCommands[] = {u"Add",     u"Alert",   u"Atomic", u"Copy",     u"Delete",
                                     u"Exec",    u"Get",     u"Map",    u"Move",     u"Put",
                                     u"Replace", u"Results", u"Search", u"Sequence", u"Sync"};

/// A command or a status of one message, by the message's id and its own.
struct Reference
{
    // For a status these are its MsgRef and CmdRef, so that it equals the key of the command it
    // answers.
    QString message;
    QString command;
    bool operator<(const Reference& other) const
    {
        return std::tie(message, command) < std::tie(other.message, other.command);
    }
};

struct Reading
{
    QString messageId;
    std::optional<qsizetype> maxMessageSize;             ///< Of its sender, from its header.
    std::vector<std::pair<Reference, QString>> commands; ///< With their names.
    std::vector<Reference> statuses;
};

/// The text of each child of the element that the reader is at, by name.
std::map<QString, QString> childTexts(QXmlStreamReader& reader)
{
    std::map<QString, QString> texts;
    // Depth counts the open elements below the parent. In a Status with one CmdRef, the child's
    // start raises it to 1 and its end lowers it to 0; the next end tag finds 0, is the parent's
    // own and ends the loop. Text of deeper elements is dropped.
    int depth = 0;
    QString name;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth == 1)
            name = reader.name().toString();
        else if (token == QXmlStreamReader::Characters && depth == 1)
            texts[name] += reader.text().trimmed();
        else if (token == QXmlStreamReader::EndElement && depth-- == 0)
            break;
    }
    return texts;
}

Reading read(const QByteArray& xml)
{
    Reading reading;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        // Only the first MsgID counts, and it must come before the commands, whose references copy
        // it.
        if (name == u"MsgID" && reading.messageId.isEmpty())
            reading.messageId = reader.readElementText().trimmed();
        else if (name == u"MaxMsgSize" && !reading.maxMessageSize)
            reading.maxMessageSize = reader.readElementText().trimmed().toLongLong();
        else if (name == u"Status") {
            const auto texts = childTexts(reader);
            // A missing reference becomes an empty string, which matches no numbered command, so
            // the command it was meant for shows up as unanswered.
            reading.statuses.push_back(
                {texts.contains(u"MsgRef"_qs) ? texts.at(u"MsgRef"_qs) : QString(),
                 texts.contains(u"CmdRef"_qs) ? texts.at(u"CmdRef"_qs) : QString()});
        } else if (std::ranges::find(kCommands, name) != std::end(kCommands)) {
            // The CmdID comes first in every command.
            while (!reader.atEnd()
                   && !(reader.readNext() == QXmlStreamReader::StartElement
                        && reader.name() == u"CmdID")) {
            }
            // Reading stops after the CmdID, not at the command's end, so the outer loop still
            // meets the commands nested in it, such as an Add inside a Sync.
            reading.commands.push_back(
                {{reading.messageId, reader.readElementText().trimmed()}, name});
        }
    }
    // atEnd() is also true after a parse error, so malformed XML ends the loops and is reported
    // here.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The header is answered as command 0.
    reading.commands.push_back({{reading.messageId, u"0"_qs}, u"SyncHdr"_qs});
    return reading;
}

/// Each command of one side answered once by the other.
void checkAnswers(const std::vector<Reading>& senders, const std::vector<Reading>& answerers,
                  const QString& side)
{
    // Counts rather than a set, so that a command answered twice is noticed too.
    std::map<Reference, int> answers;
    for (const Reading& reading : answerers) {
        for (const Reference& status : reading.statuses)
            ++answers[status];
    }
    for (const Reading& reading : senders) {
        // A message of statuses alone is not answered, nor need a Results be.
        const bool needsAnswer = reading.commands.size() > 1;
        for (const auto& [reference, name] : reading.commands) {
            const int count = answers[reference];
            // The header is always in the list, so a size of 1 means that the message had no other
            // command. Then, and for Results, 0 or 1 statuses pass; otherwise exactly 1 does.
            const bool mayGoUnanswered = name == u"Results" || !needsAnswer;
            const bool isRight = mayGoUnanswered ? count <= 1 : count == 1;
            EXPECT_TRUE(isRight) << side.toStdString() << " message "
                                 << reference.message.toStdString() << ", " << name.toStdString()
                                 << ' ' << reference.command.toStdString() << ": " << count
                                 << " statuses";
        }
    }
}

std::vector<Reading> keepAndRead(const QByteArrayList& messages, const QString& stem,
                                 qsizetype offset)
{
    std::vector<Reading> readings;
    for (qsizetype index = 0; index < messages.size(); ++index) {
        // With offset 1 the phone's files get 01, 03, 05 and with offset 2 the server's get 02,
        // 04, 06, so a sorted folder shows the two sides in turn.
        const QString name = stem.arg(index * 2 + offset, 2, 10, QChar(u'0'));
        const QByteArray xml = asXml(messages[index]);
        support::writeFile(name + u".raw"_qs, messages[index]);
        support::writeFile(name + u".xml"_qs, xml);
        EXPECT_FALSE(xml.isEmpty()) << name.toStdString() << ": wbxml2xml cannot read it";
        const support::Finished lint = support::run(u"xmllint"_qs, {u"--noout"_qs, u"-"_qs}, xml);
        EXPECT_EQ(lint.exitCode, 0) << name.toStdString() << ": " << lint.errors.toStdString();
        readings.push_back(read(xml));
    }
    return readings;
}

} // namespace

void checkMessages(const Exchange& exchange, const QString& folder, const QString& session,
                   qsizetype phoneMaxMessageSize)
{
    // The %1 stays open for keepAndRead() to fill with the number, so `folder` and `session` must
    // hold no such marker themselves.
    const QString stem = folder + u'/' + session + u"-%1"_qs;
    const std::vector<Reading> phone = keepAndRead(exchange.fromPhone, stem + u"-phone"_qs, 1);
    const std::vector<Reading> server = keepAndRead(exchange.fromServer, stem + u"-server"_qs, 2);
    checkAnswers(phone, server, u"phone"_qs);
    checkAnswers(server, phone, u"server"_qs);

    // The server's limit comes from its first message. If there is none, or it states no limit,
    // the phone's messages go unmeasured.
    const std::optional<qsizetype> serverMax =
        server.empty() ? std::nullopt : server.front().maxMessageSize;
    for (qsizetype index = 0; index < exchange.fromPhone.size() && serverMax; ++index)
        EXPECT_LE(exchange.fromPhone[index].size(), *serverMax) << "phone message " << index + 1;
    // Sizes are those of the messages as recorded, not of their XML form.
    for (qsizetype index = 0; index < exchange.fromServer.size(); ++index)
        EXPECT_LE(exchange.fromServer[index].size(), phoneMaxMessageSize)
            << "server message " << index + 1;
}
