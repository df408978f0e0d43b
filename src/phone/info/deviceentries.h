#pragma once

#include "phone/devicemanager.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace phone {

class CCSDConfigurationProvider;

/// The kind of connection an entry shows: what its picture in the phone selector tells.
enum class MediaKind : std::uint32_t { Serial = 0, Bluetooth = 1, Usb = 2, Infrared = 3 };

/// One connection of a connected phone, as the device service lists it. No text is null.
struct KAVREL_EXPORT DeviceEntry
{
    QString displayName;
    QString model;
    QString connectionName;
    QString deviceName;
    std::uint16_t identifier = 0;
    MediaKind mediaKind = MediaKind::Serial;
    QString manufacturer;
    /// Also the phone's IMEI.
    QString serial;
    /// The connection cannot be used: its phone is in a USB mode without phone services.
    bool unusable = false;
};

/// The name that the phone's device information gives it; empty for an empty serial or when
/// the information cannot be read.
KAVREL_EXPORT QString GetDeviceName(const DeviceManager& manager, const QString& serial);

/// One entry per connection of every connected phone, in the layer's order; empty when the
/// phones cannot be read. A phone of the suite's manufacturer that gives neither serial nor
/// model is asked of the configuration server by its name.
KAVREL_EXPORT std::vector<DeviceEntry> BuildDeviceList(const DeviceManager& manager,
                                                       const CCSDConfigurationProvider& provider);

/// The number of distinct phones with a usable entry whose model the list names.
KAVREL_EXPORT int CountSupportedDevices(const std::vector<DeviceEntry>& entries,
                                        const QString& list);

} // namespace phone
