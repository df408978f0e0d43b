#include "platform/runtimefile.h"

#include "platform/complaint.h"
#include "platform/folders.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>

namespace platform {

QString runtimePath(const QString& name, QLatin1String suffix)
{
    constexpr qsizetype kLongestPlainName = 64;

    QByteArray file = name.toUtf8().toPercentEncoding();
    if (file.size() > kLongestPlainName)
        file = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
    return knownFolder(Folder::Runtime) + '/' + QLatin1String(file) + suffix;
}

FileDescriptor openRuntimeFile(const QString& name, QLatin1String suffix)
{
    const QByteArray path = QFile::encodeName(runtimePath(name, suffix));
    FileDescriptor file(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file)
        complainOfUnwritable(knownFolder(Folder::Runtime));
    return file;
}

namespace {

/// Gives the file `size` bytes with their blocks, keeping what it holds; false with errno set.
bool makeWhole(const FileDescriptor& file, off_t size)
{
    const int error = ::posix_fallocate(file.get(), 0, size);
    errno = error;
    return error == 0;
}

/// A new file of `size` bytes under the name `path`; invalid with errno EEXIST when another
/// process made it first.
FileDescriptor linkNewFile(const QByteArray& path, off_t size)
{
    QByteArray temporary = path + ".XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        return {};
    const bool linked =
        makeWhole(file, size) && ::link(temporary.constData(), path.constData()) == 0;
    const int error = errno;
    ::unlink(temporary.constData());
    errno = error;
    return linked ? std::move(file) : FileDescriptor();
}

} // namespace

FileDescriptor openWholeRuntimeFile(const QString& name, QLatin1String suffix, off_t size)
{
    const QByteArray path = QFile::encodeName(runtimePath(name, suffix));
    for (;;) {
        FileDescriptor file(::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        // One that another process made is whole already; this only gives blocks to the file of
        // a process that died before it could.
        if (file)
            return makeWhole(file, size) ? std::move(file) : FileDescriptor();
        if (errno != ENOENT)
            break;
        file = linkNewFile(path, size);
        if (file)
            return file;
        if (errno != EEXIST)
            break;
    }
    complainOfUnwritable(knownFolder(Folder::Runtime));
    return {};
}

bool lockFile(const FileDescriptor& file, int operation)
{
    return TEMP_FAILURE_RETRY(::flock(file.get(), operation)) == 0;
}

LockedRuntimeFile::LockedRuntimeFile(const QString& name, QLatin1String suffix)
    : m_file(openRuntimeFile(name, suffix))
{
    if (m_file)
        lockFile(m_file, LOCK_EX);
}

LockedRuntimeFile::~LockedRuntimeFile()
{
    if (m_file)
        lockFile(m_file, LOCK_UN);
}

} // namespace platform
