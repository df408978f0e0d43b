#include "platform/disksync.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool syncFile(int descriptor)
{
    while (::fsync(descriptor) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool syncFolder(const QString& folder)
{
    const FileDescriptor opened(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened && syncFile(opened.get());
}

void startWritingOut(int descriptor)
{
    // Whole file; a failure only leaves the writing to the flush.
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool syncFileSystem(int descriptor)
{
    while (::syncfs(descriptor) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool FileSystemFlushes::note(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    if (m_fileSystems.contains(status.st_dev))
        return true;
    // A descriptor of its own, since the caller's may be closed before the flush.
    FileDescriptor own(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    if (!own)
        return false;
    m_fileSystems.emplace(status.st_dev, std::move(own));
    return true;
}

bool FileSystemFlushes::note(const QString& path)
{
    const FileDescriptor opened(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    return opened && note(opened.get());
}

bool FileSystemFlushes::flush()
{
    bool allOnDisk = true;
    for (const auto& [device, anyFile] : m_fileSystems)
        allOnDisk = syncFileSystem(anyFile.get()) && allOnDisk;
    m_fileSystems.clear();
    return allOnDisk;
}

} // namespace platform
