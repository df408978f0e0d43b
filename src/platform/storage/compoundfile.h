#pragma once

#include "platform/export.h"
#include "platform/storage/storage.h"

#include <QString>

namespace platform {

/// Files of storages and streams in the compound file format (version 3, 512-byte sectors).
///
/// The root storage holds its whole tree in memory and, while it lives, the file's lock: a second
/// opener of the same path, in this process or another, gets STG_E_SHAREVIOLATION until it is
/// released or its process ends. A transacted root writes only at `commit`, through a temporary
/// file that is synced and renamed over the path, so after a crash the file is old or new, whole.
/// A direct root also writes its changes when it is released.
///
/// The files hold settings, credentials and personal data: one that is made here may be read and
/// written by its owner alone, and a file that exists keeps the permissions it has.
class KAVREL_EXPORT CompoundFile
{
public:
    /// STG_E_FILENOTFOUND for a missing file, STG_E_FILEALREADYEXISTS for one that is no compound
    /// file, STG_E_DOCFILECORRUPT for a damaged one.
    static IStorage::Opened<IStorage> open(const QString& path, std::uint32_t mode);
    /// An empty root. An existing file gives STG_E_FILEALREADYEXISTS unless `mode` has
    /// STGM_CREATE; it keeps its content until the first commit. A missing file is made at once.
    static IStorage::Opened<IStorage> create(const QString& path, std::uint32_t mode);
};

} // namespace platform
