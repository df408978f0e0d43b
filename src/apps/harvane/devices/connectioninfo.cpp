#include "harvane/devices/connectioninfo.h"

#include "phone/api/devices.h"

namespace harvane {

QellConnectionInfo QellConnectionInfo::fromRecord(const phone::PhoneConnectionRecord& record)
{
    QellConnectionInfo info;
    info.deviceId = record.deviceId;
    info.media = record.media;
    info.deviceName = record.deviceName ? QString::fromUtf16(record.deviceName) : QString();
    info.address = record.address ? QString::fromUtf16(record.address) : QString();
    info.state = record.state;
    return info;
}

} // namespace harvane
