#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

/// What a file is on the disk at one moment: which file it is and how it stood. A file put in
/// place of another under the same name, as a replacement through a temporary file does, is a
/// different file even when its size and time of change are those of the one it replaced.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    /// Nanoseconds since the epoch.
    std::int64_t modified = 0;

    bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file at `path`, a link followed; none when there is no file there.
KAVREL_EXPORT std::optional<FileIdentity> fileIdentityOf(const QString& path);

} // namespace platform
