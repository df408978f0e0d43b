#pragma once

#include "platform/export.h"

#include <QFile>

namespace platform {

/// New content for the file at a path, written beside it with no name, or a temporary one where
/// the file system cannot do that, and given the path by commit(), so that a reader finds the old
/// content or the whole new one, never a part, and a process killed meanwhile leaves nothing.
/// Unlike QSaveFile, commit() does not wait for the disk: whoever counts the file as written puts
/// it there first, with the others written meanwhile (FileSystemFlushes), which costs one flush
/// for many files where a flush of each would cost one for every file.
class KAVREL_EXPORT StagedFile : public QFile
{
public:
    explicit StagedFile(QString path);
    /// Takes the temporary file away unless it was committed.
    ~StagedFile() override;
    Q_DISABLE_COPY_MOVE(StagedFile)

    /// Makes the temporary file to write, with the permissions of the file it replaces when there
    /// is one.
    bool create();
    /// Gives the written content the path. The file stays open, so that its handle can be noted
    /// for the flush; false, with the old file left in place, when a write or the rename failed.
    bool commit();

    const QString& path() const { return m_path; }

private:
    bool makeUnnamed();
    bool makeTemporary();
    bool openDescriptor(int descriptor);
    /// A name beside the path for the file that has none.
    bool nameTemporary();

    QString m_path;
    QString m_temporary; ///< While the file has a name of its own; QFile has none for it.
    bool m_unnamed = false;
    bool m_committed = false;
};

} // namespace platform
