#include "relay.h"

#include "support/files.h"
#include "support/process.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace phone;

namespace {

constexpr std::uint32_t kPutSeconds = 300;
/// How long a get waits after a package that may have been the server's last.
constexpr std::uint32_t kLastGetSeconds = 3;
constexpr int kHttpMilliseconds = 120'000;

QByteArray md5Base64(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64();
}

QByteArray headerTarget(const QByteArray& xml)
{
    static const QRegularExpression target(
        u"<SyncHdr>.*?<Target>\\s*<LocURI>\\s*(.*?)\\s*</LocURI>"_qs,
        QRegularExpression::DotMatchesEverythingOption);
    return target.match(QString::fromUtf8(xml)).captured(1).toUtf8();
}

bool isWbxml(const QByteArray& message)
{
    return !message.isEmpty() && message[0] != '<';
}

/// Puts `package` and gets the phone's answer; empty when it has none.
std::optional<QByteArray> exchange(SAHandle agent, const QByteArray& package, bool mayBeLast,
                                   Exchange& record)
{
    record.failure = SARVSAPutPackage(agent, std::uint32_t(package.size()),
                                      reinterpret_cast<const std::uint8_t*>(package.constData()),
                                      kPutSeconds, 0);
    if (failed(record.failure))
        return std::nullopt;
    std::uint32_t length = 0;
    std::uint8_t* buffer = nullptr;
    const Code got =
        SARVSAGetPackage(agent, &length, &buffer, mayBeLast ? kLastGetSeconds : 600, 0);
    if (failed(got)) {
        if (!(mayBeLast && got == ESARV_FAILED_TIMEOUT))
            record.failure = got;
        return std::nullopt;
    }
    const QByteArray answer(reinterpret_cast<const char*>(buffer), length);
    SARVSAFreePackage(buffer);
    return answer;
}

} // namespace

QByteArray binaryNotification(const QByteArray& server, const std::vector<StoreAlert>& stores)
{
    QByteArray body("\x03\x18\x00\x00\x00\x00\x00", 7);
    body += char(server.size()) + server;
    body += char(stores.size() << 4);
    for (const StoreAlert& store : stores) {
        body += char(6 << 4);
        body += char(store.contentType >> 16) + QByteArray(1, char(store.contentType >> 8))
                + char(store.contentType);
        body += char(store.serverUri.size()) + store.serverUri;
    }
    const QByteArray digest = QCryptographicHash::hash(
        md5Base64(server + ':') + ':' + ':' + md5Base64(body), QCryptographicHash::Md5);
    return digest + body;
}

QByteArray alertMessage(const QByteArray& server, const QByteArray& device,
                        const std::vector<StoreAlert>& stores)
{
    QByteArray alerts;
    int command = 0;
    for (const StoreAlert& store : stores)
        alerts += "<Alert><CmdID>" + QByteArray::number(++command)
                  + "</CmdID><Data>206</Data><Item>"
                    "<Target><LocURI>"
                  + store.localUri + "</LocURI></Target><Source><LocURI>" + store.serverUri
                  + "</LocURI></Source></Item></Alert>";
    return "<SyncML xmlns=\"SYNCML:SYNCML1.1\"><SyncHdr><VerDTD>1.1</VerDTD><VerProto>SyncML/1.1"
           "</VerProto><SessionID>1</SessionID><MsgID>1</MsgID><Target><LocURI>"
           + device + "</LocURI></Target><Source><LocURI>" + server
           + "</LocURI></Source></SyncHdr><SyncBody>" + alerts + "<Final/></SyncBody></SyncML>";
}

HttpRelay::HttpRelay(QString url)
    : m_url(std::move(url))
{}

std::optional<QByteArray> HttpRelay::post(const QByteArray& message, QString& error)
{
    // The server may answer with an address of its own; one without a host is below the server's.
    const QByteArray target = headerTarget(asXml(message));
    const qsizetype query = target.indexOf('?');
    const QByteArray address = target.startsWith("http") ? target
                               : query >= 0              ? m_url.toUtf8() + target.sliced(query)
                                                         : m_url.toUtf8();
    QNetworkRequest request(QUrl(QString::fromUtf8(address)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, isWbxml(message)
                                                              ? "application/vnd.syncml+wbxml"
                                                              : "application/vnd.syncml+xml");
    QNetworkAccessManager network;
    QNetworkReply* reply = network.post(request, message);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kHttpMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError || answer.isEmpty()) {
        error = reply->isFinished() ? reply->errorString() + u": "_qs + QString::fromUtf8(answer)
                                    : u"no answer"_qs;
        delete reply;
        return std::nullopt;
    }
    delete reply;
    return answer;
}

QByteArray asXml(const QByteArray& message)
{
    if (!isWbxml(message))
        return message;
    QTemporaryDir folder;
    QFile file(folder.filePath(u"message.wbxml"_qs));
    if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
        return {};
    file.close();
    const QString output = folder.filePath(u"message.xml"_qs);
    const support::Finished decoded =
        support::run(u"wbxml2xml"_qs, {u"-m"_qs, u"0"_qs, u"-o"_qs, output, file.fileName()});
    return decoded.exitCode == 0 ? support::readFile(output) : QByteArray();
}

Exchange runPcSession(const char16_t* serial, const QByteArray& notification, HttpRelay& relay)
{
    Exchange record;
    std::uint32_t options = 1;
    std::uint32_t reserved = 0;
    SAHandle agent = nullptr;
    record.failure = SARVOpenSA(serial, kSyncAgentSyncML, &options, &agent, &reserved);
    if (failed(record.failure))
        return record;

    std::optional<QByteArray> fromPhone = exchange(agent, notification, false, record);
    while (fromPhone) {
        record.fromPhone.append(*fromPhone);
        const std::optional<QByteArray> fromServer = relay.post(*fromPhone, record.error);
        if (!fromServer)
            break;
        record.fromServer.append(*fromServer);
        fromPhone = exchange(agent, *fromServer, true, record);
    }
    SARVSACancelPackage(agent);
    SARVCloseSA(agent);
    return record;
}
