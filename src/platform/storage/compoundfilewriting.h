#pragma once

#include "platform/storage/storageerror.h"
#include "platform/storage/storagenode.h"

#include <QString>

namespace platform {

/// Writes `root`'s tree over the file at `path`, through a temporary file that is synced and
/// renamed, so that the file is either as it was or wholly new. A new file is its owner's alone.
/// STG_E_MEDIUMFULL when the disk is full, STG_E_ACCESSDENIED when the folder may not be written.
StorageStatus writeCompoundFileAtomically(const QString& path, const StorageNode& root);

} // namespace platform
