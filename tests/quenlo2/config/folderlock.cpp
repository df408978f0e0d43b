/*
 * Switches write protection on a folder on and off. An ordinary user's call changes the owner's
 * permission bits; root's call goes through setImmutable, because those bits do not hold root
 * back.
 */
#include "folderlock.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool setImmutable(const QString& folder, bool immutable)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // FS_IOC_SETFLAGS replaces the whole set, so the flags just read are written back with
        // only this one changed.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

} // namespace

bool lockFolder(const QString& folder)
{
    if (::geteuid() != 0)
        return ::chmod(QFile::encodeName(folder).constData(), 0500) == 0;
    return setImmutable(folder, true);
}

bool unlockFolder(const QString& folder)
{
    if (::geteuid() != 0)
        return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
    return setImmutable(folder, false);
}
