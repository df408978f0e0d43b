/*
 * Tells memory from disk by the file system's type, and tries the temporary folder before the
 * program's own.
 */
#include "support/disk/diskfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <linux/magic.h>
#include <sys/statfs.h>

namespace support {

bool isOnADisk(const QString& path)
{
    struct statfs fileSystem = {};
    // A path that statfs fails on, such as a missing one, counts as not on a disk.
    return ::statfs(QFile::encodeName(path).constData(), &fileSystem) == 0
           && fileSystem.f_type != TMPFS_MAGIC && fileSystem.f_type != RAMFS_MAGIC;
}

QTemporaryDir temporaryFolderOnADisk()
{
    const QString pattern = QStringLiteral("/kavrel-on-disk-XXXXXX");
    if (isOnADisk(QDir::tempPath()))
        return QTemporaryDir(QDir::tempPath() + pattern);
    // Needs a living QCoreApplication, which knows the program's path.
    const QString programs = QCoreApplication::applicationDirPath();
    if (isOnADisk(programs))
        return QTemporaryDir(programs + pattern);
    // A test that can't do without a disk must check the result with isOnADisk.
    return QTemporaryDir(QDir::tempPath() + pattern);
}

} // namespace support
