#pragma once

// Opening what an entry identifier names, for the session, the store and its folders.

#include "mapi/store/profilestore.h"

#include "mapi/api/interfaces.h"

#include <memory>

namespace mapistandin {

using mapi::HRESULT;
using mapi::ULONG;

/// A folder or message of the store; null or empty `entryId` is the store's root folder.
/// MAPI_E_NOT_FOUND for what the store does not hold (or a folder whose files are gone).
HRESULT openStoreEntry(const std::shared_ptr<mapistore::ProfileStore>& store, ULONG size,
                       const mapi::ENTRYID* entryId, ULONG flags, ULONG* type,
                       platform::IComponent** object);

QByteArray bytesOfEntryId(ULONG size, const mapi::ENTRYID* entryId);
/// A copy in a new block of the library, for the caller to free.
mapi::ENTRYID* entryIdBlock(const QByteArray& bytes, ULONG* size);

} // namespace mapistandin
