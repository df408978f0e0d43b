/*
 * Marks a file with an extended attribute while holding an flock lock on it, and removes marked
 * files whose lock is free. lockAndMark locks before it marks, so that the mark does not appear on
 * a file that its writer has yet to lock. removeIfAbandoned checks the mark through an open
 * descriptor, then tries the lock, and unlinks by name while it still holds it.
 */
#include "platform/writermarks.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {
namespace {

bool isSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Whether the open file carries `mark`, of `value` when one is given.
bool carries(int descriptor, const char* mark, const std::optional<QByteArray>& value)
{
    const ssize_t size = ::fgetxattr(descriptor, mark, nullptr, 0);
    if (size < 0)
        return false;
    if (!value)
        return true;
    if (size != value->size())
        return false;
    QByteArray stored(size, '\0');
    // An attribute that grew or shrank since the first call gives another size here and counts as
    // no match.
    return ::fgetxattr(descriptor, mark, stored.data(), std::size_t(size)) == size
           && stored == *value;
}

} // namespace

bool lockAndMark(int descriptor, const char* mark, QByteArrayView value)
{
    int locked = -1;
    do {
        locked = ::flock(descriptor, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return false;
    ::fsetxattr(descriptor, mark, value.isEmpty() ? "" : value.data(), std::size_t(value.size()),
                0);
    return true;
}

bool stillNamed(int descriptor, const QByteArray& path)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.constData(), &named) == 0
           && isSameFile(opened, named);
}

bool removeIfAbandoned(const QString& path, const char* mark,
                       const std::optional<QByteArray>& value)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The lock comes before stillNamed, since a writer may rename its file and let go of it
    // between the open and the lock; the name is then gone or leads to another file, which must
    // stay.
    struct stat opened = {};
    const bool abandoned = ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode)
                           && opened.st_uid == ::geteuid() && carries(descriptor, mark, value)
                           && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0
                           && stillNamed(descriptor, name) && ::unlink(name.constData()) == 0;
    ::close(descriptor);
    return abandoned;
}

} // namespace platform
