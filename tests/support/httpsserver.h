#pragma once

#include "support/process.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

namespace support {

/// A web server on 127.0.0.1 for the downloads of a test: https with a certificate of a test CA,
/// which the machine's TrustedCertificates value names, so that the suite trusts it (and only
/// the suite, only in this root). It serves the files of folder(); "/short/<name>" sends the first
/// half of a file under its whole length, "/slow/<name>" its first half in four parts 0.2 s apart,
/// then the rest 7 s later.
class HttpsServer
{
public:
    HttpsServer();
    ~HttpsServer();
    Q_DISABLE_COPY_MOVE(HttpsServer)

    bool isRunning() const { return m_port != 0; }
    QString folder() const { return m_folder; }
    /// The https address of a path below folder().
    QUrl url(const QString& path) const;
    /// Puts a file into folder(); its SHA-256 in hexadecimal.
    QByteArray serve(const QString& path, const QByteArray& content) const;
    /// Trusts the test CA: writes the machine value that names its file.
    void trust() const;
    QString caFile() const { return m_folder + QStringLiteral("/../ca.pem"); }

private:
    QString m_folder;
    std::unique_ptr<Conversation> m_server;
    int m_port = 0;
};

} // namespace support
