#pragma once

#include "platform/disksync.h"
#include "platform/keptfolder.h"

#include <QString>
#include <QStringList>

namespace fenlow {

/// The backup folder in the synchronised PC folder, which receives a copy of each PC file before
/// the layer deletes it, at the place below it that the file has in the synchronised folder. The
/// file is read, and its copy written, in folders opened one level at a time with no link followed,
/// so that neither lies outside the synchronised folder whatever is put in a folder's place; each
/// is kept for the files that follow in it while it stands at its path. The copies reach the disk
/// together: a file may go only once putOnDisk() has put its copy there.
class CBackupFolder
{
public:
    /// `name` is the backup folder's, directly in `pcLocation`.
    CBackupFolder(const QString& pcLocation, QString name);

    /// Copies the file `name` in `folders` below the synchronised folder, over an older backup of
    /// the same name, which stays until the new copy is whole; false when it could not be copied.
    bool backUp(const QStringList& folders, const QString& name);

    /// Puts the backups made since the last call on the disk, with the folders made for them.
    /// Answers the ones that may not be there, by their paths below the synchronised folder: all of
    /// them, when a flush failed.
    QStringList putOnDisk();

private:
    QString m_name;
    /// The folder of the last file backed up, and the one of its backup.
    platform::KeptFolder m_sourceFolder;
    platform::KeptFolder m_backupFolder;
    platform::FileSystemFlushes m_flushes;
    /// The backups not yet on the disk.
    QStringList m_waiting;
};

} // namespace fenlow
