#include "quenlo2/devices/supporteddevices.h"

#include "quenlo2/devices/devicesupport.h"

#include "platform/resolver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quenlo2 {
namespace {

/// "0x1F" or "31".
std::uint32_t number(const QJsonValue& value)
{
    if (value.isDouble())
        return std::uint32_t(value.toInteger());
    const QString text = value.toString();
    bool isNumber = false;
    const std::uint32_t parsed = text.startsWith(u"0x", Qt::CaseInsensitive)
                                     ? text.mid(2).toUInt(&isNumber, 16)
                                     : text.toUInt(&isNumber, 10);
    return isNumber ? parsed : 0;
}

SupportedDeviceRecord recordOf(const QJsonObject& entry)
{
    SupportedDeviceRecord record;
    record.deviceList = std::int16_t(number(entry.value(u"list")));
    record.deviceType = entry.value(u"type").toString();
    record.modelName = entry.value(u"model").toString();
    record.runFlags = std::uint16_t(number(entry.value(u"runFlags")));
    record.supportedDataTypes = std::uint16_t(number(entry.value(u"dataTypes")));
    record.minimumStartTime = entry.value(u"minimumStartTime").toString();
    record.customClientOptions = number(entry.value(u"customOptions"));
    record.supportedSyncModes = std::uint16_t(number(entry.value(u"syncModes")));
    record.maxEmailSize = std::int16_t(number(entry.value(u"maxEmailSize")));
    record.defaultEmailSize = std::int16_t(number(entry.value(u"defaultEmailSize")));
    record.folderMask = number(entry.value(u"folderMask"));
    record.supportedPCApplications = number(entry.value(u"pcApplications"));
    record.dataOptions = std::int16_t(number(entry.value(u"dataOptions")));
    const QJsonArray limits = entry.value(u"limits").toArray();
    for (int index = 0; index < kLimitCount && index < limits.size(); ++index)
        record.limits[std::size_t(index)] = std::int16_t(number(limits[index]));
    return record;
}

} // namespace

QString SupportedDevicesPath()
{
    return platform::resourceFolder() + u"/Quenlo2.devices"_qs;
}

int LoadSupportedDevices(CDeviceSupport& support, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return -1;
    int added = 0;
    for (const QJsonValue& entry : document.object().value(u"devices").toArray()) {
        if (support.AddDevice(std::make_unique<CDeviceDetails>(recordOf(entry.toObject()))) == 0)
            ++added;
    }
    return added;
}

} // namespace quenlo2
