/*
 * Asks the file system for its sizes by path or by descriptor, repeating a call that a signal
 * interrupted; another error gives an empty result.
 */
#include "platform/diskspace.h"

#include <QFile>

#include <cerrno>

#include <sys/statvfs.h>

namespace platform {

namespace {

DiskSpace spaceOf(const struct statvfs& status)
{
    // Both counts are in units of f_frsize: 1000 blocks of 4096 give 4096000 bytes.
    return {qint64(status.f_bavail * status.f_frsize), qint64(status.f_blocks * status.f_frsize)};
}

} // namespace

std::optional<DiskSpace> diskSpace(const QString& path)
{
    struct statvfs status = {};
    while (::statvfs(QFile::encodeName(path).constData(), &status) != 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    return spaceOf(status);
}

std::optional<DiskSpace> diskSpace(int descriptor)
{
    struct statvfs status = {};
    while (::fstatvfs(descriptor, &status) != 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    return spaceOf(status);
}

} // namespace platform
