#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <sys/types.h>

namespace platform {

/// Waits until what was written to the open file `descriptor`, with its size and times, is on the
/// disk, so that a power cut can no longer take it. False when the system could not put it there
/// (a full disk, a failing device; `errno` tells which): what was written may then be lost.
KAVREL_EXPORT bool syncFile(int descriptor);

/// Waits until the names that were made, linked, renamed or removed in `folder` are on the disk.
/// False when the folder cannot be opened for it or the system could not write them.
KAVREL_EXPORT bool syncFolder(const QString& folder);

/// Starts writing to the disk what was written to the open file `descriptor`, and returns without
/// waiting for it: a flush of the file or of its file system later has that much less to wait for.
KAVREL_EXPORT void startWritingOut(int descriptor);

/// Waits until all that was written to the file system that holds the open file `descriptor` is
/// on the disk: the contents and sizes of its files and the names in its folders, whoever wrote
/// them. One call for many files, far cheaper than flushing each; it also waits for what other
/// programs wrote there. False when the system could not put it all there.
KAVREL_EXPORT bool syncFileSystem(int descriptor);

/// Waits until all that was written to every file system is on the disk, whoever wrote it: for
/// what a process that ended before its own flushes left behind, whose files no one can name.
/// Far slower than a flush of one file system, and the system tells no failure of it.
KAVREL_EXPORT void syncAllFileSystems();

/// The present boot of the system, the same for every process until the system starts again;
/// empty when the system does not tell it. What a process wrote outlives the process while the
/// system runs, but once it started again only what was flushed is sure to be there: a record
/// written in an earlier boot may name files that the disk lost.
KAVREL_EXPORT QByteArray bootIdentity();

/// The file systems that a piece of work wrote to, each put on the disk by one flush once the work
/// is done and before anything counts it as done.
class KAVREL_EXPORT FileSystemFlushes
{
public:
    /// Notes the file system that holds the open file or folder `descriptor`, and answers it.
    /// Nothing when it cannot be kept for the flush (no descriptor left).
    std::optional<dev_t> note(int descriptor);
    /// The same for a descriptor whose file system the caller knows already.
    bool note(int descriptor, dev_t device);
    /// Notes the file system that holds the file or folder at `path`; nothing when there is none.
    std::optional<dev_t> note(const QString& path);

    /// Takes over what `other` noted, which then holds nothing.
    void take(FileSystemFlushes&& other);

    /// Flushes each file system noted, once, and forgets them. False when one of them could not
    /// be put on the disk; what was written there may then be lost.
    bool flush() { return flushEach().empty(); }
    /// The same, answering the file systems that could not be put on the disk.
    std::set<dev_t> flushEach();

private:
    std::map<dev_t, FileDescriptor> m_fileSystems;
};

/// The files that a piece of work wrote and left for a later flush, such as the files that the
/// engines of a run wrote for the next commit of its settings file: a flush of the list puts on
/// the disk what the work's records count and answers for no one else's files, so that a failure
/// to put another's files there neither fails this work nor is lost to the other. One thread may
/// note files while another flushes.
class KAVREL_EXPORT UnflushedFiles
{
public:
    /// The list of the process, which takes what a thread notes where no `Scope` names another.
    /// Never destroyed, so that threads still running while the process exits find it.
    static UnflushedFiles& ofProcess();

    UnflushedFiles() = default;
    UnflushedFiles(const UnflushedFiles&) = delete;
    UnflushedFiles& operator=(const UnflushedFiles&) = delete;

    /// Notes the file system of the open file `descriptor`. False when it cannot be kept for the
    /// flush (no descriptor left): the caller then flushes the file itself.
    bool note(int descriptor);
    /// Puts on the disk, with one flush of each file system, the files noted since the last
    /// flush, and forgets them. A flush that comes while another runs waits for it, since the
    /// files that the other took may be among those that its caller's record counts. False when
    /// one of them could not be put there; what was written may then be lost, and nothing that
    /// counts it may be committed.
    bool flush();
    /// Hands the files noted here over to `other`, whose next flush puts them on the disk.
    void handTo(UnflushedFiles& other);
    /// How many flushes of the list failed so far: one that failed while a piece of work that
    /// cannot tell its files from the others' was going on may have lost its files.
    std::uint64_t failedFlushes() const;

    /// While it lives, noteUnflushedFile() and noteUnflushedFolder() on this thread note into
    /// `files`; the list that they noted into before comes back as it ends.
    class KAVREL_EXPORT Scope
    {
    public:
        explicit Scope(UnflushedFiles& files);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        UnflushedFiles* m_before;
    };

private:
    mutable std::mutex m_lock;
    FileSystemFlushes m_fileSystems;
    std::uint64_t m_failedFlushes = 0;
    /// Held for a whole flush.
    std::mutex m_flushing;
};

/// Notes that the open file `descriptor` was written and left for a later flush: in the list that
/// a `UnflushedFiles::Scope` names on this thread, else in the process's. Whatever makes a record
/// durable that counts such files as written, such as the commit of the synchronizer's settings
/// and shadow, flushes that list first, so that after a power cut no record on the disk names a
/// file that the disk lost. False when the file cannot be kept for the flush (no descriptor
/// left): the caller then flushes it itself.
KAVREL_EXPORT bool noteUnflushedFile(int descriptor);

/// The same for the folder at `folder`, in which names were made, renamed or removed and left for
/// a later flush: after a power cut a removed file could come back, or a new one be gone. Where
/// the folder cannot be kept for the flush, it is flushed at once. False when neither could be
/// done: the names may then be lost.
KAVREL_EXPORT bool noteUnflushedFolder(const QString& folder);

/// Flushes the process's list of unflushed files: `UnflushedFiles::ofProcess().flush()`.
KAVREL_EXPORT bool flushUnflushedFiles();

} // namespace platform
