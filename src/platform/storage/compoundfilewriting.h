#pragma once

#include "platform/fileidentity.h"
#include "platform/storage/storageerror.h"
#include "platform/storage/storagenode.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

/// Writes `root`'s tree over the file at `path`, through a temporary file that is synced and
/// renamed, so that the file is either as it was or wholly new. A new file is its owner's alone.
/// STG_E_MEDIUMFULL when the disk is full, STG_E_ACCESSDENIED when the folder may not be written.
StorageStatus writeCompoundFileAtomically(const QString& path, const StorageNode& root);

/// What one writer last put into its file: the bytes, and the file as it stood once they were
/// there.
struct WrittenCompoundFile
{
    QByteArray content;
    std::optional<FileIdentity> file;
};

/// The same, but where the file is still the one that `last` tells of and the tree makes the
/// bytes that it told of, nothing is written: the file holds them. `last` follows each write.
StorageStatus writeCompoundFileAtomically(const QString& path, const StorageNode& root,
                                          WrittenCompoundFile& last);

} // namespace platform
