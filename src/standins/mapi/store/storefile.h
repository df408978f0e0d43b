#pragma once

// A file of a messaging store written whole, and the store's answer when it cannot be.

#include "mapi/api/codes.h"

#include <QByteArray>
#include <QString>

namespace mapistore {

// A new file's content is on the disk when it is written, its name and a removal only once its
// folder is flushed: each is left for the one flush of what the process wrote that comes before
// anything counts the change (the synchronizer's commit), so that after a power cut no entry
// that a commit counts is lost, and none that it counts as deleted comes back.

/// Replaces the file at `path` by `bytes`, readable by its owner alone: S_OK, or why it could
/// not be written: MAPI_E_NOT_ENOUGH_DISK, MAPI_E_NO_ACCESS for a folder or file that may not be
/// changed, or MAPI_E_CALL_FAILED.
mapi::HRESULT replaceStoreFile(const QString& path, const QByteArray& bytes);

/// Removes the file at `path`: whether it was there and went.
bool removeStoreFile(const QString& path);

} // namespace mapistore
