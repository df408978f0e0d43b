#include "phone/info/confserverclient.h"

#include "platform/componentfactory.h"

namespace phone {
namespace {

QString withSerial(const QString& text, const QString& serial)
{
    return serial.isEmpty() ? text : text + kSerialSeparator.toString() + serial;
}

} // namespace

CConfServerClient::CConfServerClient(const QString& manufacturer)
{
    Open(manufacturer, true);
}

bool CConfServerClient::Open(const QString& manufacturer, bool prepare)
{
    m_query = platform::createComponent(kConfServerClass).as<IConfServerQuery>();
    m_values = m_query.as<IConfServerValues>();
    const bool isReady = m_values
                         && (manufacturer.isEmpty() || m_values->setManufacturer(manufacturer))
                         && (!prepare || m_query->prepare());
    if (!isReady)
        Close();
    return isReady;
}

void CConfServerClient::Close()
{
    m_values = {};
    m_query = {};
}

std::optional<QStringList> CConfServerClient::List(const QString& key) const
{
    return isUsable() ? m_query->models(key) : std::nullopt;
}

std::optional<QStringList> CConfServerClient::ListByName(const QString& phoneName) const
{
    return isUsable() ? m_query->modelsByName(phoneName) : std::nullopt;
}

bool CConfServerClient::IsListedForImei(const QString& imei, const QString& model,
                                        const QString& key) const
{
    return !model.isEmpty() && List(withSerial(key, imei)).value_or(QStringList()).contains(model);
}

QString CConfServerClient::getValue(const QString& section, const QString& key) const
{
    return isUsable() ? m_query->value(section, key).value_or(QString()) : QString();
}

QString CConfServerClient::getDeviceValue(const QString& model, const QString& serial,
                                          const QString& key) const
{
    return model.isEmpty() || serial.isEmpty() ? QString() : GetDeviceValue(serial, model, key);
}

QString CConfServerClient::GetDeviceValue(const QString& phoneId, const QString& key,
                                          const QString& section) const
{
    return isUsable() ? m_query->deviceValue(withSerial(key, phoneId), section).value_or(QString())
                      : QString();
}

QString CConfServerClient::GetConfigValue(const QString& key) const
{
    return isUsable() && !key.isEmpty() ? m_values->configValue(key).value_or(QString())
                                        : QString();
}

QString CConfServerClient::GetCapabilityText(const QString& serialNumber) const
{
    return isUsable() && !serialNumber.isEmpty()
               ? m_query->capabilityText(serialNumber).value_or(QString())
               : QString();
}

QString CConfServerClient::GetObjectType(const QString& phone, const QString& object) const
{
    return firstObjectValue(phone, object, u"Object"_qs, u"Type"_qs);
}

QString CConfServerClient::GetObjectVersion(const QString& phone, const QString& object) const
{
    return firstObjectValue(phone, object, {}, u"Version"_qs);
}

QString CConfServerClient::firstObjectValue(const QString& phone, const QString& object,
                                            const QString& attribute,
                                            const QString& valueName) const
{
    if (!isUsable())
        return {};
    return m_values->objectValues(phone, object, attribute, valueName)
        .value_or(QStringList())
        .value(0);
}

} // namespace phone
