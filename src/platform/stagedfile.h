#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <sys/types.h>

namespace platform {

class UnnamedFiles;

/// New content for a file, written beside it with no name, or a temporary one where the file
/// system cannot do that, and given the file's name by commit(), so that a reader finds the old
/// content or the whole new one, never a part, and a process killed meanwhile leaves nothing.
/// Unlike QSaveFile, commit() does not wait for the disk: whoever counts the file as written puts
/// it there first, with the others written meanwhile (FileSystemFlushes), which costs one flush
/// for many files where a flush of each would cost one for every file.
class KAVREL_EXPORT StagedFile
{
public:
    /// For the file at `path`.
    explicit StagedFile(const QString& path);
    /// For the file `name` in the open folder `folder`, wherever the folder lies by then: nothing
    /// looks for it by its path again, so that a folder that was moved, or had a link put in its
    /// place, is not followed. The file keeps the folder open until it is gone.
    StagedFile(std::shared_ptr<const FileDescriptor> folder, const QString& name);
    /// Takes the temporary file away unless it was committed.
    virtual ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    /// Makes the temporary file to write, with the permissions of the file it replaces when there
    /// is one.
    bool create();
    /// The same, for a caller that has looked at the name already: `replaced` holds the
    /// permissions of the file that it replaces, and is empty when there is none.
    bool create(std::optional<mode_t> replaced);
    /// The same with a file that `made` made ahead in the file's folder, when one is ready.
    bool create(std::optional<mode_t> replaced, UnnamedFiles& made);

    /// Writes all `size` bytes at the end of what was written; false when the disk took fewer.
    bool write(const char* data, qint64 size);
    /// Gives the written content the file's name. The file stays open, so that its handle can be
    /// noted for the flush; false, with the old file left in place, when a write or the rename
    /// failed.
    bool commit();
    /// Gives the written content the name `name`, in the same folder and given as the file's own
    /// was, only when no file has that name: false with `errno` EEXIST when one has, and the
    /// content stays to be given another. Nothing that another program made meanwhile is replaced.
    bool commitAsNew(const QString& name);

    /// The open file; -1 before create().
    int handle() const { return m_file.get(); }

private:
    /// The folder that the names are relative to; AT_FDCWD for a file given by its path.
    int folder() const;
    bool makeUnnamed();
    bool makeTemporary();
    /// A name beside the file's for the file that has none.
    bool nameTemporary();
    bool linkAs(const QByteArray& name) const;
    void setPermissions(std::optional<mode_t> replaced);

    std::shared_ptr<const FileDescriptor> m_folder; ///< Null for a file given by its path.
    QByteArray m_folderName; ///< The folder to make the file in, relative to folder().
    QByteArray m_name;       ///< The file's own, relative to folder().
    FileDescriptor m_file;
    QByteArray m_temporary; ///< While the file has a name of its own.
    bool m_failed = false;
    bool m_committed = false;
};

} // namespace platform
