#include "smlserver/support/wiremessages.h"

#include "support/process.h"
#include "support/surroundings.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdint>

namespace smlservertest {

QByteArray messageAsXml(const QByteArray& message)
{
    if (message.isEmpty() || message.front() == '<')
        return message;
    const QString path = support::scratchPath(u"message.wbxml"_qs);
    const QString xml = support::scratchPath(u"message.xml"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(message);
    file.close();
    QFile::remove(xml);
    const support::Finished decoded = support::run(u"wbxml2xml"_qs, {u"-o"_qs, xml, path});
    QFile output(xml);
    if (decoded.exitCode != 0 || !output.open(QIODevice::ReadOnly))
        return {};
    return output.readAll();
}

QStringList eachMessageAsXml(const QByteArrayList& messages)
{
    QStringList texts;
    for (const QByteArray& message : messages)
        texts << QString::fromUtf8(messageAsXml(message));
    return texts;
}

namespace {

/// The messages that travel as opaque data of WBXML: the OPAQUE token, the length as a
/// multi-byte integer, then the bytes, which begin with the From header.
QByteArrayList opaqueMailItems(const QByteArray& message)
{
    constexpr char kOpaque = '\xC3';
    QByteArrayList items;
    for (qsizetype at = message.indexOf(kOpaque); at >= 0; at = message.indexOf(kOpaque, at + 1)) {
        qsizetype position = at + 1;
        qsizetype length = 0;
        while (position < message.size()) {
            const auto byte = std::uint8_t(message[position++]);
            length = (length << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                break;
        }
        const QByteArray data = message.mid(position, length);
        if (data.startsWith("From:"))
            items << data;
    }
    return items;
}

} // namespace

QByteArrayList mailItems(const QByteArrayList& messages)
{
    QByteArrayList items;
    for (const QByteArray& message : messages) {
        items += opaqueMailItems(message);
        for (qsizetype from = message.indexOf("<![CDATA[From:"); from >= 0;
             from = message.indexOf("<![CDATA[From:", from + 1)) {
            const qsizetype start = from + qsizetype(sizeof("<![CDATA[") - 1);
            const qsizetype to = message.indexOf("]]", start);
            if (to > start)
                items << message.mid(start, to - start);
        }
    }
    return items;
}

QByteArray messagesAsXml(const QByteArrayList& messages)
{
    QByteArray all;
    for (const QByteArray& message : messages)
        all += messageAsXml(message);
    all.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    return all;
}

QStringList alertCodes(const QByteArrayList& messages)
{
    static const QRegularExpression alert(uR"(<Alert><CmdID>\d+</CmdID><Data>(\d+)</Data>)"_qs);
    QStringList codes;
    const QString xml = QString::fromUtf8(messagesAsXml(messages));
    for (const QRegularExpressionMatch& match : alert.globalMatch(xml))
        codes << match.captured(1);
    return codes;
}

namespace {

/// The Alerts for the store of that URI in one message of text XML, whole.
QList<QRegularExpressionMatch> alertsFor(const QString& message, const QString& uri)
{
    static const QRegularExpression alert(
        uR"(<Alert>\s*<CmdID>\d+</CmdID>\s*<Data>(\d+)</Data>\s*<Item>\s*<Target>\s*<LocURI>([^<]*)<.*?</Alert>)"_qs,
        QRegularExpression::DotMatchesEverythingOption);
    QList<QRegularExpressionMatch> found;
    for (const QRegularExpressionMatch& match : alert.globalMatch(message)) {
        if (match.captured(2) == uri)
            found << match;
    }
    return found;
}

} // namespace

QList<int> alertCodesFor(const QStringList& messages, const QString& uri)
{
    QList<int> codes;
    for (const QString& message : messages) {
        for (const QRegularExpressionMatch& match : alertsFor(message, uri))
            codes << match.captured(1).toInt();
    }
    return codes;
}

qsizetype firstAlertOf(const QStringList& messages, const QString& uri)
{
    for (qsizetype index = 0; index < messages.size(); ++index) {
        if (!alertsFor(messages[index], uri).isEmpty())
            return index;
    }
    return -1;
}

QString nextAnchorFor(const QStringList& messages, const QString& uri)
{
    static const QRegularExpression next(uR"(<Next[^>]*>([^<]*)<)"_qs);
    QString anchor;
    for (const QString& message : messages) {
        for (const QRegularExpressionMatch& alert : alertsFor(message, uri)) {
            const QRegularExpressionMatch found = next.match(alert.captured(0));
            if (found.hasMatch())
                anchor = found.captured(1);
        }
    }
    return anchor;
}

} // namespace smlservertest
