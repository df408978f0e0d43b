#pragma once

// The server's request to open a session (its package 0): the binary notification of SyncML 1.2,
// or an ordinary message of Alerts in SyncML 1.1.

#include "virtualphone/syncml/client/stores.h"
#include "virtualphone/syncml/codec/element.h"

namespace virtualphone::syncml {

struct AlertedStore
{
    const Store* store = nullptr;
    int code = 0;         ///< 206 to 210.
    QByteArray serverUri; ///< The server's name of the store.
};

struct Notification
{
    Version version = Version::V12;
    std::optional<Encoding> encoding; ///< That of the message; none for the binary form.
    QByteArray server;                ///< Its identifier, which the phone addresses.
    QByteArray sessionId;
    std::vector<AlertedStore> stores;
};

/// Nothing for bytes that are cut short or no notification, or that alert no store of the phone.
std::optional<Notification> readNotification(QByteArrayView package);

} // namespace virtualphone::syncml
