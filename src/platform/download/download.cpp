#include "platform/download/download.h"

#include "platform/filenames.h"
#include "platform/registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace platform::download {
namespace {

constexpr int kAbortPollMilliseconds = 50;
/// What the network layer reads ahead of the caller, so that a download's memory does not grow
/// with its size.
constexpr qint64 kReadAhead = qint64(1) << 20;

/// The system's certificates, and those of the file that the machine's settings name.
QSslConfiguration trustedConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
    const std::optional<QString> extra = Registry::machine().string(
        QStringLiteral("Software\\Kavrel"), QStringLiteral("TrustedCertificates"));
    if (extra && !extra->isEmpty())
        authorities += QSslCertificate::fromPath(*extra, QSsl::Pem);
    configuration.setCaCertificates(authorities);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

/// Why no file can be made in `folder`, or in the nearest folder above it that exists: a refused
/// access, or another fault (a file where a folder should be, a full disk).
Error creationError(const QString& folder)
{
    QFileInfo existing(folder);
    while (!existing.exists() && !existing.isRoot())
        existing = QFileInfo(existing.absolutePath());
    QByteArray probe = QFile::encodeName(existing.absoluteFilePath() + "/.download-XXXXXX");
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor >= 0) {
        ::close(descriptor);
        ::unlink(probe.constData());
        return Error::File;
    }
    return errno == EACCES || errno == EPERM ? Error::AccessDenied : Error::File;
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

/// Fetches `url`, handing each block of the body to `sink`, which answers false to stop.
Result<void, Error> transfer(const QUrl& url, const Options& options,
                             const std::function<bool(const QByteArray&)>& sink)
{
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return Error::NotHttps;
    if (options.abort && options.abort->load())
        return Error::Cancelled;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setSslConfiguration(trustedConfiguration());
    request.setTransferTimeout(int(options.timeout.count()));
    // A redirection is an answer that is not 2xx, and so never leads to another scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    reply->setReadBufferSize(kReadAhead);

    QEventLoop loop;
    bool sinkFailed = false;
    bool cancelled = false;
    qint64 received = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray block = reply->readAll();
        if (!isSuccess(status))
            return;
        received += block.size();
        if (!sink(block)) {
            sinkFailed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 done, qint64 total) {
                         if (options.progress)
                             options.progress(done, total);
                     });
    QTimer abortPoll;
    QObject::connect(&abortPoll, &QTimer::timeout, &loop, [&] {
        if (options.abort && options.abort->load()) {
            cancelled = true;
            reply->abort();
        }
    });
    abortPoll.start(kAbortPollMilliseconds);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    if (cancelled)
        return Error::Cancelled;
    if (sinkFailed)
        return Error::File;
    if (status != 0 && !isSuccess(status))
        return Error::Status;
    if (status != 0 && length.isValid() && received < length.toLongLong())
        return Error::Incomplete;
    if (error != QNetworkReply::NoError || status == 0)
        return Error::Network;
    return {};
}

} // namespace

Result<QByteArray, Error> fetch(const QUrl& url, const Options& options)
{
    QByteArray body;
    const Result<void, Error> done = transfer(url, options, [&body](const QByteArray& block) {
        body += block;
        return true;
    });
    if (!done)
        return done.error();
    return body;
}

Result<QString, Error> fetchProgram(const QUrl& url, const QString& folder, const QString& fileName,
                                    const QByteArray& sha256, const Options& options)
{
    if (sha256.isEmpty())
        return Error::Checksum;
    if (!QDir().mkpath(folder))
        return creationError(folder);
    const QString path = QDir(folder).filePath(safeLastComponent(fileName));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return creationError(folder);

    QCryptographicHash hash(QCryptographicHash::Sha256);
    const Result<void, Error> done = transfer(url, options, [&](const QByteArray& block) {
        hash.addData(block);
        return file.write(block) == block.size();
    });
    if (!done) {
        file.cancelWriting();
        return done.error();
    }
    if (hash.result().toHex() != sha256.trimmed().toLower()) {
        file.cancelWriting();
        return Error::Checksum;
    }
    // A write that waits in the buffer fails only in the flush; the commit would not see it.
    if (!file.flush() || !file.commit())
        return Error::File;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup
                                    | QFile::ExeOther);
    return path;
}

} // namespace platform::download
