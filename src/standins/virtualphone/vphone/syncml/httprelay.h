#pragma once

// The road between the phone's SyncML client and a server over HTTP.

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace virtualphone {

/// Posts the phone's SyncML messages to a server and hands back its answers.
class HttpRelay
{
public:
    /// `url` is where the first message goes, until the server names another address.
    explicit HttpRelay(QString url);

    /// The server's answer to `message`, which is addressed to `target`, the Target of its
    /// header; or why there is none, such as a server that cannot be reached or that answers
    /// with an HTTP error.
    platform::Result<QByteArray, QString> post(const QByteArray& message, const QByteArray& target);

private:
    QString addressFor(const QByteArray& target) const;

    QString m_url;
};

} // namespace virtualphone
