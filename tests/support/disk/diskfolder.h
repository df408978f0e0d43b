#pragma once

#include <QString>
#include <QTemporaryDir>

namespace support {

/// Whether the file or folder lies on a file system that keeps its files on a disk, rather than
/// one in memory, where every page waits to be written and a flush has nothing to do.
bool isOnADisk(const QString& path);

/// A new, empty folder, removed with the object, on a file system that keeps its files on a disk:
/// in the temporary folder when that lies on one, else beside the test's program, in the build
/// tree; in the temporary folder all the same when neither does.
QTemporaryDir temporaryFolderOnADisk();

} // namespace support
