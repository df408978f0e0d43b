#pragma once

#include "harvane/devices/phonetypes.h"

#include <QString>

namespace phone {
struct PhoneConnectionRecord;
}

namespace harvane {

/// One connection of a phone, as the connectivity layer lists it.
struct QellConnectionInfo
{
    DWORD deviceId = 0;
    /// One of PhoneMedia.
    DWORD media = 0;
    QString deviceName;
    /// For USB the device path that holds the vendor and product ids.
    QString address;
    DWORD state = 0;

    static QellConnectionInfo fromRecord(const phone::PhoneConnectionRecord& record);
};

/// One memory of a phone: a folder of its root.
struct QellRootFolder
{
    QString name;
    QString label;
    QString memoryType;
};

} // namespace harvane
