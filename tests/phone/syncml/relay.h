#pragma once

// What stands between the phone's sync agent and an HTTP SyncML server in these tests: it carries
// each message of the phone to the server and each answer back, through the layer's functions as
// the sync application calls them, and keeps every message for the checks.

#include "phone/api/syncagent.h"

#include <QByteArrayList>
#include <QString>

struct StoreAlert
{
    QByteArray serverUri; ///< The server's name of the store.
    QByteArray localUri;  ///< The phone's, for a notification of SyncML 1.1.
    std::uint32_t contentType = 0;
};

/// The server's request to open a session: the binary notification of SyncML 1.2.
QByteArray binaryNotification(const QByteArray& server, const std::vector<StoreAlert>& stores);
/// The same in SyncML 1.1: a message of Alerts 206.
QByteArray alertMessage(const QByteArray& server, const QByteArray& device,
                        const std::vector<StoreAlert>& stores);

/// The messages that passed, the phone's first; and how it ended.
struct Exchange
{
    QByteArrayList fromPhone;
    QByteArrayList fromServer;
    phone::Code failure = phone::SARV_OK;
    QString error; ///< Of HTTP.
};

/// Posts SyncML messages to a server; each to the address that the phone's header names, once the
/// server has given one.
class HttpRelay
{
public:
    explicit HttpRelay(QString url);

    /// Nothing when the server did not answer well.
    std::optional<QByteArray> post(const QByteArray& message, QString& error);

private:
    QString m_url;
};

/// A message as XML: itself, or what wbxml2xml makes of it; empty when it cannot be read.
QByteArray asXml(const QByteArray& message);

/// A session that the PC starts: `notification` is put, then the phone's packages go to the
/// server and its answers back until the phone has nothing more to say.
Exchange runPcSession(const char16_t* serial, const QByteArray& notification, HttpRelay& relay);
