#include "platform/openfolder.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

/// Opens a folder to work in, never a link to one.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kNewFolderMode = 0777; // narrowed by the process's umask

FileDescriptor openChild(int folder, const QString& name)
{
    if (!isPlainName(name))
        return {};
    return FileDescriptor(::openat(folder, QFile::encodeName(name).constData(), kFolderFlags));
}

/// The folder `name` in `folder`, made first when nothing has that name.
FileDescriptor openOrMakeChild(int folder, const QString& name, const FolderMade& made)
{
    if (!isPlainName(name))
        return {};
    const QByteArray encoded = QFile::encodeName(name);
    if (::mkdirat(folder, encoded.constData(), kNewFolderMode) == 0) {
        if (made)
            made(folder);
    } else if (errno != EEXIST) {
        return {};
    }
    // Whatever has the name now is opened only if it is a folder, and never through a link.
    return FileDescriptor(::openat(folder, encoded.constData(), kFolderFlags));
}

} // namespace

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(QChar(0));
}

FileDescriptor openFolder(const QString& path)
{
    return FileDescriptor(::open(QFile::encodeName(path).constData(), kFolderFlags));
}

FileDescriptor openFolderBelow(int base, const QStringList& names)
{
    FileDescriptor opened(::fcntl(base, F_DUPFD_CLOEXEC, 0));
    for (const QString& name : names) {
        if (!opened)
            return {};
        opened = openChild(opened.get(), name);
    }
    return opened;
}

FileDescriptor makeFolderBelow(int base, const QStringList& names, const FolderMade& made)
{
    FileDescriptor opened(::fcntl(base, F_DUPFD_CLOEXEC, 0));
    for (const QString& name : names) {
        if (!opened)
            return {};
        opened = openOrMakeChild(opened.get(), name, made);
    }
    return opened;
}

bool renameInFolder(int folder, const QString& name, const QString& newName)
{
    const QByteArray from = QFile::encodeName(name);
    const QByteArray to = QFile::encodeName(newName);
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse to replace: the name is looked at just before.
    struct stat existing = {};
    if (::fstatat(folder, to.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return false;
    return ::renameat(folder, from.constData(), folder, to.constData()) == 0;
}

} // namespace platform
