/*
 * Turns what lstat tells of a path into a listing entry, with entryOnDisk() making the call and
 * entryOf() deciding what counts as an entry.
 */
#include "virtualphone/foldersync/diskentry.h"

#include "phone/api/conversions.h"

#include <QFile>

#include <sys/stat.h>

namespace virtualphone::foldersync {

phone::FileTime fileTimeOf(const struct timespec& time)
{
    // What lies below a millisecond is cut off: 1 s and 2,999,999 ns give 1002.
    const std::int64_t milliseconds = std::int64_t(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
    return phone::FileTime(milliseconds + phone::kMillisecondsFrom1601To1970)
           * phone::kFileTimeTicksPerMillisecond;
}

std::optional<SideEntry> entryOnDisk(const QString& path, QStringList parts)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return entryOf(status, std::move(parts));
}

std::optional<SideEntry> entryOf(const struct stat& status, QStringList parts)
{
    const bool isFolder = S_ISDIR(status.st_mode);
    if (!isFolder && !S_ISREG(status.st_mode))
        return std::nullopt;
    // A folder's size on the disk says nothing of its content, so it is given as 0.
    return SideEntry{std::move(parts), isFolder, isFolder ? 0 : qint64(status.st_size),
                     fileTimeOf(status.st_mtim)};
}

} // namespace virtualphone::foldersync
