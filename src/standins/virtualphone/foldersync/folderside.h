#pragma once

#include "phone/api/files.h"
#include "phone/result.h"
#include "platform/disksync.h"
#include "platform/filedescriptor.h"
#include "platform/stagedfile.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace virtualphone::foldersync {

/// A file or folder below the synchronised folder of one side.
struct SideEntry
{
    QStringList parts; ///< The names below the synchronised folder, as this side writes them.
    bool isFolder = false;
    qint64 bytes = 0;
    phone::FileTime modified = 0;
};

using ListedEntry = std::function<void(SideEntry&& entry)>;

/// One of the two folders of a run. Nothing it does leaves its folder: links are neither listed
/// nor followed, and a name that could lead elsewhere is refused.
class FolderSide
{
public:
    virtual ~FolderSide() = default;

    /// Where the folder lies on the PC's disk, for its flush.
    virtual QString diskFolder() const = 0;
    /// Whether the folder exists; every other call expects it to.
    virtual phone::Code check() const = 0;
    /// Hands `take` everything below the folder as it is read, each folder before what it holds,
    /// so that a caller need not hold a listing beside what it makes of it.
    virtual phone::Code list(const ListedEntry& take) const = 0;
    virtual std::optional<SideEntry> describe(const QStringList& parts) const = 0;

    /// The name under which this side stores a name of the other side; empty when it cannot.
    virtual QString acceptName(const QString& name) const = 0;

    /// The file open for reading.
    virtual phone::Result<platform::FileDescriptor> openFile(const QStringList& parts) const = 0;
    /// A file that replaces the one of that name only when it is committed; `bytes` is its size.
    /// What it holds is on the disk only once its file system was flushed.
    virtual phone::Result<std::unique_ptr<platform::StagedFile>>
    createFile(const QStringList& parts, qint64 bytes) const = 0;
    /// A file that createFile() gave is committed.
    virtual void committed(platform::StagedFile&) const {}
    virtual phone::Code removeFile(const QStringList& parts) const = 0;
    virtual phone::Code makeFolder(const QStringList& parts) const = 0;
    /// Only an empty folder.
    virtual phone::Code removeFolder(const QStringList& parts) const = 0;
    virtual phone::Code rename(const QStringList& parts, const QString& newName) const = 0;

    /// Hands `flushes` the file systems of the folders in which this side made, renamed or
    /// removed a name since it last did so, folders below a mount point in its folder among them.
    virtual void takeNamesChanged(platform::FileSystemFlushes& flushes) const = 0;

    /// What a write that finds no room answers.
    virtual phone::Code noRoom() const = 0;
    /// ESARV_CONNECTION_LOST once a phone went; 0 for the PC.
    virtual phone::Code proceed() const = 0;
};

} // namespace virtualphone::foldersync
