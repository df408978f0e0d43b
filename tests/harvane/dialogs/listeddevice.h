#pragma once

#include "harvane/devices/device.h"
#include "phone/api/devices.h"

#include <QList>

#include <memory>
#include <string>
#include <vector>

namespace harvane::test {

/// A phone as device management makes it of the connectivity layer's record: one that the
/// settings dialog lists. A device made of texts alone stands for a copy and is not listed.
inline std::unique_ptr<QellDevice> listedDevice(const QString& serial, const QString& friendlyName,
                                                const QList<std::uint32_t>& media = {},
                                                const QString& modelName = u"V-1"_qs)
{
    std::u16string serialText = serial.toStdU16String();
    std::u16string nameText = friendlyName.toStdU16String();
    std::u16string model = modelName.toStdU16String();
    std::u16string manufacturer = u"Kavrel";
    std::vector<phone::PhoneConnectionRecord> connections(media.size());
    for (std::size_t index = 0; index < connections.size(); ++index)
        connections[index].media = media[qsizetype(index)];

    phone::PhoneDeviceRecord record;
    record.serialNumber = serialText.data();
    record.friendlyName = nameText.data();
    record.model = model.data();
    record.manufacturer = manufacturer.data();
    record.connectionCount = std::uint32_t(connections.size());
    record.connections = connections.empty() ? nullptr : connections.data();
    return std::make_unique<QellDevice>(record);
}

} // namespace harvane::test
