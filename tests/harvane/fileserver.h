#pragma once

#include <QProcess>
#include <QString>

/// A plain web server on 127.0.0.1 that serves the files of a folder of the test's, for checks
/// that only look at what a server answers.
class FileServer
{
public:
    explicit FileServer(const QString& folder);
    ~FileServer();

    QString address(const QString& path) const;

private:
    QProcess m_server;
    int m_port = 0;
};
