#pragma once

#include "platform/export.h"

#include <QString>

#include <optional>

namespace platform {

struct DiskSpace
{
    qint64 available = 0; ///< What this process may still write.
    qint64 total = 0;
};

/// The room of the file system that holds `path`, asked of it at once: unlike QStorageInfo, which
/// reads the system's whole list of mounts for it, cheap enough to ask before each file written.
/// Empty when `path` cannot be reached.
KAVREL_EXPORT std::optional<DiskSpace> diskSpace(const QString& path);
/// The same for the file system that holds the open file or folder `descriptor`.
KAVREL_EXPORT std::optional<DiskSpace> diskSpace(int descriptor);

} // namespace platform
