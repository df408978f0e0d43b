#include "virtualphone/vphone/syncml/httprelay.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace virtualphone {
namespace {

/// How long a server may take over one answer.
constexpr int kAnswerMilliseconds = 300'000;
/// How much of a refusing server's page is shown.
constexpr qsizetype kShownAnswer = 200;

bool isWbxml(const QByteArray& message)
{
    return !message.isEmpty() && message.front() != '<';
}

} // namespace

HttpRelay::HttpRelay(QString url)
    : m_url(std::move(url))
{}

QString HttpRelay::addressFor(const QByteArray& target) const
{
    // A server may answer with an address of its own; one without a host lies below the first.
    if (target.startsWith("http://") || target.startsWith("https://"))
        return QString::fromUtf8(target);
    const qsizetype query = target.indexOf('?');
    return query >= 0 ? m_url + QString::fromUtf8(target.sliced(query)) : m_url;
}

platform::Result<QByteArray, QString> HttpRelay::post(const QByteArray& message,
                                                      const QByteArray& target)
{
    QNetworkRequest request(QUrl(addressFor(target)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, isWbxml(message)
                                                              ? "application/vnd.syncml+wbxml"
                                                              : "application/vnd.syncml+xml");
    request.setTransferTimeout(kAnswerMilliseconds);
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.post(request, message));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    const QByteArray answer = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && !answer.isEmpty())
        return answer;
    // A server that took the message but gave no answer to it refused nothing.
    if (reply->error() == QNetworkReply::NoError)
        return platform::Failure{u"the server answered nothing (HTTP %1)"_qs.arg(status)};
    if (status != 0) {
        const QString page =
            QString::fromUtf8(answer.first(std::min(answer.size(), kShownAnswer))).simplified();
        return platform::Failure{u"the server refused the message: HTTP %1 %2"_qs.arg(status).arg(
            page.isEmpty() ? reply->errorString() : page)};
    }
    return platform::Failure{u"the server cannot be reached: "_qs + reply->errorString()};
}

} // namespace virtualphone
