#pragma once

#include "flickwell/core/phone/deviceinfo.h"

#include <QMutex>

#include <stop_token>

namespace flickwell {

/// The video listing of the phone that was listed last. Listing a phone is slow, so it serves until
/// another phone is asked about or a memory's free space changes. Any thread.
class PhoneListing
{
public:
    QList<PhoneFileEntry> videosOf(DeviceInfo& device, std::stop_token stop);

private:
    QMutex m_lock;
    QString m_serial;
    QList<qint64> m_freeBytes;
    QList<PhoneFileEntry> m_videos;
};

} // namespace flickwell
