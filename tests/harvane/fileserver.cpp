/*
 * Runs Python's http.server as a child process for as long as the object lives and builds
 * addresses from the port read out of its output.
 */
#include "fileserver.h"

#include <QRegularExpression>

FileServer::FileServer(const QString& folder)
{
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system pick a free one; -u makes Python print it at once although its output
    // is a pipe.
    m_server.start(u"python3"_qs, {u"-u"_qs, u"-m"_qs, u"http.server"_qs, u"--bind"_qs,
                                   u"127.0.0.1"_qs, u"--directory"_qs, folder, u"0"_qs});
    static const QRegularExpression port(u"port (\\d+)"_qs);
    QString output;
    while (m_port == 0 && m_server.waitForReadyRead(10000)) {
        output += QString::fromUtf8(m_server.readAll());
        if (const auto match = port.match(output); match.hasMatch())
            m_port = match.captured(1).toInt();
    }
}

FileServer::~FileServer()
{
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished();
}

QString FileServer::address(const QString& path) const
{
    return u"http://127.0.0.1:%1/%2"_qs.arg(m_port).arg(path);
}
