#include "platform/diskspace.h"

#include <QFile>

#include <cerrno>

#include <sys/statvfs.h>

namespace platform {

std::optional<DiskSpace> diskSpace(const QString& path)
{
    struct statvfs status = {};
    while (::statvfs(QFile::encodeName(path).constData(), &status) != 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    return DiskSpace{qint64(status.f_bavail * status.f_frsize),
                     qint64(status.f_blocks * status.f_frsize)};
}

} // namespace platform
