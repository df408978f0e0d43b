#pragma once

#include "phone/api/confserver.h"

namespace phone {

/// Asks the configuration server. Without a server, or with one that refuses its set-up, the client
/// is unusable and every answer is empty.
class KAVREL_EXPORT CConfServerClient
{
public:
    /// Unusable until opened.
    CConfServerClient() = default;
    explicit CConfServerClient(const QString& manufacturer);

    /// With `prepare`, the server must also say that it is ready.
    bool Open(const QString& manufacturer, bool prepare);
    void Close();
    bool isUsable() const { return bool(m_query); }

    /// The models that a key stands for; nothing when the server does not know the key.
    std::optional<QStringList> List(const QString& key) const;
    std::optional<QStringList> ListByName(const QString& phoneName) const;
    /// Whether the key lists exactly that model for the phone of that serial number, if given.
    bool IsListedForImei(const QString& imei, const QString& model, const QString& key) const;

    QString getValue(const QString& section, const QString& key) const;
    /// Empty without a model or without a serial number.
    QString getDeviceValue(const QString& model, const QString& serial, const QString& key) const;
    /// The server's value `section` of `key`, for the phone `phoneId` if that is given.
    QString GetDeviceValue(const QString& phoneId, const QString& key,
                           const QString& section) const;
    QString GetConfigValue(const QString& key) const;
    /// The server's text of the phone's capabilities; empty for an empty serial number.
    QString GetCapabilityText(const QString& serialNumber) const;
    QString GetObjectType(const QString& phone, const QString& object) const;
    QString GetObjectVersion(const QString& phone, const QString& object) const;

private:
    QString firstObjectValue(const QString& phone, const QString& object, const QString& attribute,
                             const QString& valueName) const;

    platform::ComponentPtr<IConfServerQuery> m_query;
    platform::ComponentPtr<IConfServerValues> m_values;
};

} // namespace phone
