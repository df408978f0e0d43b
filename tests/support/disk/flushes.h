#pragma once

#include <QString>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace support {

/// Records, while it lives, each call by which this process had the system put what it wrote on
/// the disk, in the order in which they succeeded, whoever made them: the suite's code, Qt or
/// another library. It sees what a flush reached on any file system, where the system cannot tell
/// which pages still wait to be written. It records each file's removal among them, so that a
/// test sees what was on the disk before a file went. One at a time.
///
/// The program that links this stands in for the C library's flushes and removals, which it
/// passes on.
class DiskFlushes
{
public:
    enum class Kind {
        File,         ///< fsync or fdatasync: the file is on the disk.
        FileSystem,   ///< syncfs: all that was written to the file system is on the disk.
        Everything,   ///< sync: all that was written to every file system is on the disk.
        StartWriting, ///< sync_file_range: the file's writing has begun; none of it need be there.
        Removal, ///< unlink or unlinkat: the name of the file went; nothing need be on the disk.
    };

    /// A file as the system knows it, whatever its name.
    struct File
    {
        dev_t device = 0;
        ino_t inode = 0;
    };

    struct Call
    {
        Kind kind = Kind::File;
        dev_t device = 0; ///< The file system of the file named in the call.
        ino_t inode = 0;
        off_t size = 0; ///< The size of that file once the call succeeded.
    };

    /// The file at `path` now, a link not followed, to be found among the calls once it is gone.
    static std::optional<File> fileAt(const QString& path);

    DiskFlushes();
    ~DiskFlushes();
    DiskFlushes(const DiskFlushes&) = delete;
    DiskFlushes& operator=(const DiskFlushes&) = delete;

    /// Runs `act` once, just before this process next asks the system to make, remove or rename
    /// a name in a folder (mkdir, rmdir, unlink, rename and their forms relative to a folder):
    /// to put something in a folder's place at the moment that hurts most.
    void beforeNextNameChange(std::function<void()> act);

    /// Makes the next flush of that kind (File or FileSystem) fail with `error`, as a failing disk
    /// does, without asking the system: to see what is done when a flush cannot put what was
    /// written on the disk. A failed flush is not among the calls.
    void failNextFlush(Kind kind, int error = EIO);
    /// The same for the flush of that kind that follows `passing` others, which succeed: the
    /// second of two flushes that one step makes, say.
    void failFlush(Kind kind, int passing, int error = EIO);

    /// The calls so far, in order.
    std::vector<Call> calls() const;

    /// The place among `calls` of the first call of that kind, from `from` on, that named the file
    /// that is at `path` now. Empty when there is none, or no file there.
    std::optional<std::size_t> firstCall(Kind kind, const QString& path,
                                         std::size_t from = 0) const;
    /// The same for a file known before: one that was removed, say.
    std::optional<std::size_t> firstCall(Kind kind, const File& file, std::size_t from = 0) const;

    /// Whether one of the calls from `from` up to, not including, `to` put the file that is at
    /// `path` now on the disk: a flush of the file itself, of its whole file system, or of all.
    bool putOnTheDisk(const QString& path, std::size_t from, std::size_t to) const;
};

} // namespace support
