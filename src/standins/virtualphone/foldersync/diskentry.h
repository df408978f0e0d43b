#pragma once

#include "virtualphone/foldersync/folderside.h"

#include <ctime>
#include <optional>

#include <sys/stat.h>

namespace virtualphone::foldersync {

/// A time of the disk as a listing gives it: to the millisecond.
phone::FileTime fileTimeOf(const struct timespec& time);

/// What an lstat of the entry showed; nothing when it is neither a file nor a folder (a link, or a
/// special file), which no listing shows.
std::optional<SideEntry> entryOf(const struct stat& status, QStringList parts);

/// What `path` names on the disk, read by one lstat; nothing when it is gone, or is neither a
/// file nor a folder (a link, or a special file), which no listing shows. Cheaper than the times
/// of a QFileInfo, which convert through the local time zone.
std::optional<SideEntry> entryOnDisk(const QString& path, QStringList parts);

} // namespace virtualphone::foldersync
