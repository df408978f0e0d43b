#include "phone/info/deviceentries.h"

#include "phone/info/csdconfigurationprovider.h"
#include "phone/info/supportedlist.h"

#include <QSet>

#include <optional>

namespace phone {
namespace {

/// The texts of one device that its connections share and carry from one to the next.
struct WorkingTexts
{
    QString displayName;
    QString model;
    QString connectionName;
    QString deviceName;
    QString serial;
    QString manufacturer;
};

std::optional<MediaKind> mediaKindOf(std::uint32_t media)
{
    switch (media) {
    case kMediaSerial:
        return MediaKind::Serial;
    case kMediaBluetooth:
        return MediaKind::Bluetooth;
    case kMediaUsb:
        return MediaKind::Usb;
    case kMediaInfrared:
        return MediaKind::Infrared;
    default:
        return std::nullopt;
    }
}

bool needsModelByName(const WorkingTexts& texts, MediaKind kind, bool unusable)
{
    return !texts.manufacturer.isEmpty()
           && (kind == MediaKind::Infrared || kind == MediaKind::Serial) && !unusable
           && texts.serial.isEmpty() && texts.model.isEmpty();
}

QString modelByName(const CCSDConfigurationProvider& provider, const QString& name)
{
    const std::optional<QStringList> models = provider.client().ListByName(name);
    return models && !models->isEmpty() ? models->first() : QString();
}

} // namespace

QString GetDeviceName(const DeviceManager& manager, const QString& serial)
{
    if (serial.isEmpty())
        return {};
    return manager.name(serial).valueOr(QString());
}

std::vector<DeviceEntry> BuildDeviceList(const DeviceManager& manager,
                                         const CCSDConfigurationProvider& provider)
{
    std::vector<DeviceEntry> entries;
    const Result<std::vector<Device>> devices = manager.devices();
    if (!devices)
        return entries;

    const QString suiteManufacturer = provider.uiManufacturer();
    MediaKind kind = MediaKind::Serial;
    for (const Device& device : *devices) {
        WorkingTexts texts;
        for (const DeviceConnection& connection : device.connections) {
            if (connection.media == kMediaBluetooth) {
                texts.deviceName = GetDeviceName(manager, device.serial);
            } else if (!connection.deviceName.isEmpty()) {
                texts.deviceName = connection.deviceName;
            }
            if (!connection.deviceName.isEmpty())
                texts.connectionName = connection.deviceName;
            if (!device.friendlyName.isEmpty())
                texts.displayName = device.friendlyName;
            else if (!connection.deviceName.isEmpty())
                texts.displayName = connection.deviceName;
            if (!device.model.isEmpty())
                texts.model = device.model;
            kind = mediaKindOf(connection.media).value_or(kind);
            const bool unusable = connection.state == kConnectionWrongUsbMode;
            if (!device.serial.isEmpty())
                texts.serial = device.serial;
            if (!device.manufacturer.isEmpty())
                texts.manufacturer = device.manufacturer;
            if (needsModelByName(texts, kind, unusable) && texts.manufacturer == suiteManufacturer)
                texts.model = modelByName(provider, device.friendlyName);

            entries.push_back({texts.displayName, texts.model, texts.connectionName,
                               texts.deviceName, std::uint16_t(connection.deviceId), kind,
                               texts.manufacturer, texts.serial, unusable});
        }
    }
    return entries;
}

int CountSupportedDevices(const std::vector<DeviceEntry>& entries, const QString& list)
{
    QSet<QString> serials;
    for (const DeviceEntry& entry : entries)
        if (!entry.unusable && MatchesSupportedList(entry.model, list))
            serials.insert(entry.serial);
    return int(serials.size());
}

} // namespace phone
