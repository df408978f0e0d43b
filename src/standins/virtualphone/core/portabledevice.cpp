#include "virtualphone/core/portabledevice.h"

#include "platform/filenames.h"
#include "platform/registry.h"
#include "platform/volumes.h"
#include "virtualphone/core/phonestore.h"

#include <QFile>
#include <QFileInfo>

namespace virtualphone {
namespace {

/// Where the computer lists the portable devices plugged into it, one key for each.
const QString kPortableDevicesKey = u"SYSTEM\\CurrentControlSet\\Enum\\Root\\WPD\\"_qs;

QString portableDeviceKey(const PhoneState& phone)
{
    return kPortableDevicesKey + phone.serial;
}

/// The phone as the desktop shows a plugged portable device: by its name, opening its own memory.
QString volumeEntry(const PhoneState& phone)
{
    return platform::volumesFolder() + u'/' + platform::safeFileName(phone.name);
}

} // namespace

void showAsPortableDevice(const PhoneState& phone)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString key = portableDeviceKey(phone);
    machine.setString(key, u"LocationInformation"_qs, phone.serial);
    machine.setString(key, u"FriendlyName"_qs, phone.name);
    machine.setNumber(key + u"\\Control"_qs, u"DisableCount"_qs, 0);
    QFile::remove(volumeEntry(phone));
    QFile::link(memoryFolder(phone, phone.memories.front()), volumeEntry(phone));
}

void hideAsPortableDevice(const PhoneState& phone)
{
    platform::Registry::machine().removeKey(portableDeviceKey(phone));
    if (QFileInfo(volumeEntry(phone)).isSymLink())
        QFile::remove(volumeEntry(phone));
}

} // namespace virtualphone
