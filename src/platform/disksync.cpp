/*
 * Puts written data on the disk, either at once or through lists that hold one open descriptor per
 * file system. noteUnflushedFile() adds to the list that the thread's current scope names, else to
 * the process's; flush() empties that list and calls syncfs() once per device. A file must be
 * noted before the flush that is to cover it.
 */
#include "platform/disksync.h"

#include <QFile>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

/// The list that the thread notes into, where a scope names one.
thread_local UnflushedFiles* t_noting = nullptr;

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
    // Read once per process; a failed read is kept too, so the answer then stays empty.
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
    // One descriptor per device is enough, since syncfs() covers the whole file system: a second
    // file there needs no further descriptor.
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
    // merge() leaves behind the entries for devices already held here; the clear drops those
    // duplicates.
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
    // Failed file systems are forgotten as well, so the next flush does not try them again unless
    // they are noted anew: the caller must act on this answer.
    m_fileSystems.clear();
    return failed;
}

UnflushedFiles& UnflushedFiles::ofProcess()
{
    static auto* files = new UnflushedFiles;
    return *files;
}

bool UnflushedFiles::note(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    const std::lock_guard guard(m_lock);
    return m_fileSystems.note(descriptor, status.st_dev);
}

bool UnflushedFiles::flush()
{
    // m_flushing comes first and spans the whole flush, m_lock only the short steps inside it;
    // code that took them in the other order could deadlock.
    const std::lock_guard flushing(m_flushing);
    FileSystemFlushes taken;
    {
        const std::lock_guard guard(m_lock);
        taken.take(std::move(m_fileSystems));
    }
    // Flushed outside the lock: the writers go on noting meanwhile, for the next flush.
    if (taken.flush())
        return true;
    const std::lock_guard guard(m_lock);
    ++m_failedFlushes;
    return false;
}

void UnflushedFiles::handTo(UnflushedFiles& other)
{
    // Emptied into a local list first, so that the two locks are never held together and two lists
    // handing to each other cannot deadlock.
    FileSystemFlushes taken;
    {
        const std::lock_guard guard(m_lock);
        taken.take(std::move(m_fileSystems));
    }
    const std::lock_guard guard(other.m_lock);
    other.m_fileSystems.take(std::move(taken));
}

std::uint64_t UnflushedFiles::failedFlushes() const
{
    const std::lock_guard guard(m_lock);
    return m_failedFlushes;
}

// `files` must outlive the scope, and scopes on one thread must end in reverse order, since each
// puts back the pointer it found; null means the process's list again.
UnflushedFiles::Scope::Scope(UnflushedFiles& files)
    : m_before(t_noting)
{
    t_noting = &files;
}

UnflushedFiles::Scope::~Scope()
{
    t_noting = m_before;
}

bool noteUnflushedFile(int descriptor)
{
    UnflushedFiles& files = t_noting ? *t_noting : UnflushedFiles::ofProcess();
    return files.note(descriptor);
}

bool noteUnflushedFolder(const QString& folder)
{
    const FileDescriptor opened(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened)
        return false;
    // The note keeps a duplicate of the descriptor, so `opened` may close on return.
    return noteUnflushedFile(opened.get()) || syncFile(opened.get());
}

bool flushUnflushedFiles()
{
    return UnflushedFiles::ofProcess().flush();
}

} // namespace platform
