#pragma once

#include "virtualphone/foldersync/folderside.h"

#include <ctime>
#include <optional>

namespace virtualphone::foldersync {

/// A time of the disk as a listing gives it: to the millisecond.
phone::FileTime fileTimeOf(const struct timespec& time);

/// What `path` names on the disk, read by one lstat; nothing when it is gone, or is neither a
/// file nor a folder (a link, or a special file), which no listing shows. Cheaper than the times
/// of a QFileInfo, which convert through the local time zone.
std::optional<SideEntry> entryOnDisk(const QString& path, QStringList parts);

} // namespace virtualphone::foldersync
