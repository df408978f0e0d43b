#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"

#include <QHash>
#include <QString>

#include <vector>

namespace platform {

/// The changes to the entries of the folders that it watches, told by the system as each is
/// made, by whatever program: an entry that comes or goes, and a watched folder that goes away
/// or is moved. A change that a program has made, such as a rename that has returned, is among
/// the next `changes`, whatever the disk's clock for the times of change shows. Without the
/// system's service, or past its limit of watches, a folder cannot be watched.
class KAVREL_EXPORT FolderChanges
{
public:
    FolderChanges();

    struct Change
    {
        enum class Kind {
            /// An entry of the name came into the folder: made, or moved or renamed there.
            Added,
            /// The entry of the name left the folder: deleted, or moved or renamed away.
            Removed,
            /// The folder is no longer watched: deleted, moved, or its disk gone.
            FolderGone,
            /// The system dropped changes: any watched folder may have changed. No folder.
            Lost,
        };
        Kind kind = Kind::Added;
        QString folder;
        QString name;
    };

    /// Starts telling the changes of the folder's entries from now; false where it cannot. A
    /// folder that the path named before, and that stands elsewhere now, is no longer watched.
    bool watch(const QString& folder);
    /// The changes since the last call, in the order they were made.
    std::vector<Change> changes();

private:
    void read(std::vector<Change>& changes);
    void forget(int watch);

    FileDescriptor m_notices;
    /// The folders by their watch, and the watches by their folders.
    QHash<int, QString> m_folders;
    QHash<QString, int> m_watches;
};

} // namespace platform
