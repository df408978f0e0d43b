#include "platform/disksync.h"

#include <QFile>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

/// The file systems of the files that the process wrote and left for a later flush.
struct UnflushedFiles
{
    std::mutex lock;
    FileSystemFlushes fileSystems;
    /// Held for a whole flush, so that a flush that comes meanwhile waits until the files taken
    /// before it, among them those that its own record may count, are on the disk.
    std::mutex flushing;
};

/// Never destroyed, so that threads still running while the process exits find it.
UnflushedFiles& unflushedFiles()
{
    static auto* files = new UnflushedFiles;
    return *files;
}

} // namespace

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

void syncAllFileSystems()
{
    ::sync();
}

QByteArray bootIdentity()
{
    static const QByteArray identity = [] {
        QFile file(u"/proc/sys/kernel/random/boot_id"_qs);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }();
    return identity;
}

std::optional<dev_t> FileSystemFlushes::note(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !note(descriptor, status.st_dev))
        return std::nullopt;
    return status.st_dev;
}

bool FileSystemFlushes::note(int descriptor, dev_t device)
{
    if (m_fileSystems.contains(device))
        return true;
    // A descriptor of its own, since the caller's may be closed before the flush.
    FileDescriptor own(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    if (!own)
        return false;
    m_fileSystems.emplace(device, std::move(own));
    return true;
}

std::optional<dev_t> FileSystemFlushes::note(const QString& path)
{
    const FileDescriptor opened(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!opened)
        return std::nullopt;
    return note(opened.get());
}

void FileSystemFlushes::take(FileSystemFlushes&& other)
{
    m_fileSystems.merge(other.m_fileSystems);
    other.m_fileSystems.clear();
}

std::set<dev_t> FileSystemFlushes::flushEach()
{
    std::set<dev_t> failed;
    for (const auto& [device, anyFile] : m_fileSystems) {
        if (!syncFileSystem(anyFile.get()))
            failed.insert(device);
    }
    m_fileSystems.clear();
    return failed;
}

bool noteUnflushedFile(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    UnflushedFiles& files = unflushedFiles();
    const std::lock_guard guard(files.lock);
    return files.fileSystems.note(descriptor, status.st_dev);
}

bool noteUnflushedFolder(const QString& folder)
{
    const FileDescriptor opened(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened)
        return false;
    return noteUnflushedFile(opened.get()) || syncFile(opened.get());
}

bool flushUnflushedFiles()
{
    UnflushedFiles& files = unflushedFiles();
    const std::lock_guard flushing(files.flushing);
    FileSystemFlushes taken;
    {
        const std::lock_guard guard(files.lock);
        taken.take(std::move(files.fileSystems));
    }
    // Flushed outside the lock: the writers go on noting meanwhile, for the next flush.
    return taken.flush();
}

} // namespace platform
