/*
 * Serves the stored listing while the serial and every memory's free space match, and reads the
 * phone again otherwise. An empty listing, which a failed read also leaves, is never reused. The
 * lock is held during the reading, so a second caller waits for its result.
 */
#include "flickwell/core/collection/phonelisting.h"

namespace flickwell {

QList<PhoneFileEntry> PhoneListing::videosOf(DeviceInfo& device, std::stop_token stop)
{
    QList<qint64> freeBytes;
    for (const MemoryRecord& memory : device.memoryList(/*reread=*/true, stop))
        freeBytes.append(memory.free);

    const QMutexLocker locker(&m_lock);
    if (m_videos.isEmpty() || m_serial != device.serial() || m_freeBytes != freeBytes) {
        m_videos =
            device.readVideoFiles(std::move(stop)) ? device.videoFiles() : QList<PhoneFileEntry>();
        m_serial = device.serial();
        m_freeBytes = freeBytes;
    }
    return m_videos;
}

} // namespace flickwell
