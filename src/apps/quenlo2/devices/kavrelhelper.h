#pragma once

#include <QString>

#include <cstdint>

namespace phone {
class CConfServerClient;
}

namespace quenlo2 {

/// The phone's SyncML transport types.
inline constexpr int kTransportNone = 0;
inline constexpr int kTransportXml11 = 1;
inline constexpr int kTransportWbxml11 = 2;
inline constexpr int kTransportXml12 = 3;
inline constexpr int kTransportWbxml12 = 4;

/// One-shot questions about a phone; each opens what it needs and closes it again.
class CKavrelHelper
{
public:
    /// The configuration server's value of the key; empty for an empty key, an unknown one or
    /// without a server.
    QString GetConfigValue(const QString& key);
    /// The configuration server's text of the phone's capabilities; empty for an empty serial
    /// number or without a server.
    QString GetCapabilityText(const QString& serialNumber);
    /// The phone's desktop-sync service value ("SyncSolutions#DesktopSync"). `value` holds the
    /// caller's default and keeps it when the phone does not say. A negative code when device
    /// management could not be opened, else 0.
    std::int32_t GetDeviceServiceValue(const QString& serialNumber, QString& value);
    /// The layer's device identifier of the phone with that serial number; -1 when unknown.
    int GetDeviceConnectionValue(const QString& serialNumber);
    /// Whether the layer's device list holds a phone connected with that identifier.
    bool IsDeviceListed(int deviceIdentifier);
    /// The phone's SyncML transport type from the configuration server; 0 without a client or
    /// phone.
    int GetSyncMLKind(const phone::CConfServerClient* client, const QString& phoneId);
    /// Stores today's date when the stored one is at least a day old. Failures are silent.
    void UpdateDailyTimeStamp();
};

} // namespace quenlo2
