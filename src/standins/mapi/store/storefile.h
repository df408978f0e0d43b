#pragma once

// A file of a messaging store written whole, and the store's answer when it cannot be.

#include "mapi/api/codes.h"

#include <QByteArray>
#include <QString>

namespace mapistore {

/// Replaces the file at `path` by `bytes`, readable by its owner alone: S_OK, or why it could
/// not be written: MAPI_E_NOT_ENOUGH_DISK, MAPI_E_NO_ACCESS for a folder or file that may not be
/// changed, or MAPI_E_CALL_FAILED.
mapi::HRESULT replaceStoreFile(const QString& path, const QByteArray& bytes);

} // namespace mapistore
