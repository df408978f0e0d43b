#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"
#include "platform/openfolder.h"

#include <QString>
#include <QStringList>

#include <memory>

#include <sys/types.h>

namespace platform {

/// A folder below a root folder, opened from the root one level at a time with no link followed,
/// as openFolderBelow() does, and kept open for the work that follows in it: the files of one
/// folder walk its path once. Not to be shared between threads.
class KAVREL_EXPORT KeptFolder
{
public:
    /// `root` is the path of the folder that the names lead down from, as openFolder() takes it.
    explicit KeptFolder(QString root);

    /// The folder `names` below the root: the one kept when it has those names, or else opened
    /// and kept. Null when it cannot be opened.
    std::shared_ptr<const FileDescriptor> open(const QStringList& names);
    /// The same, but the folder kept is taken only while the same folder stands at its path, so
    /// that one renamed, removed or replaced by a link meanwhile is looked for anew and what is
    /// done in it is done where the look found it.
    std::shared_ptr<const FileDescriptor> openStillThere(const QStringList& names);
    /// The same as openStillThere(), making each level that is missing; `made` is told of each.
    std::shared_ptr<const FileDescriptor> make(const QStringList& names,
                                               const FolderMade& made = {});

    /// Lets the folder go: the next call opens it anew.
    void forget();

private:
    bool isKept(const QStringList& names) const;
    bool isStillThere() const;
    std::shared_ptr<const FileDescriptor> keep(const QStringList& names, FileDescriptor opened);

    QString m_root;
    std::shared_ptr<const FileDescriptor> m_folder;
    QStringList m_names;
    /// What the kept folder is on the disk.
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace platform
