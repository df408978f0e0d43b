#pragma once

#include <QString>

#include <optional>

namespace support {

/// Whether all that was written to the file is on the disk, as the system tells it: none of the
/// file's pages waits in memory to be written out, or is being written. Empty when the file
/// cannot be opened, lies on a file system in memory, or the system cannot tell (before Linux
/// 6.5).
std::optional<bool> isOnTheDisk(const QString& path);

} // namespace support
