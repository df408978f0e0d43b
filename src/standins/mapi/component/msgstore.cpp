/*
 * Presents the profile store as a MAPI message store, with its properties, its entries and its
 * receive folder. openStoreEntry does the opening for the store and its folders alike: it turns
 * the identifier into a number, then tries that number as a folder and after that as a message.
 * The store's properties are worked out once, when the object is made.
 */
#include "msgstore.h"

#include "entries.h"
#include "faultanswers.h"
#include "folder.h"
#include "memory.h"
#include "message.h"

#include <cstring>

namespace mapistandin {

using namespace mapi;
using mapistore::FolderRole;

namespace {

/// The support mask of a store that keeps texts in 8 bits: entry identifiers that stay, and
/// attachments, recipients and submission.
constexpr std::int32_t kStoreSupport = 0x00000001 | 0x00000020 | 0x00000040 | 0x00000080;

struct DefaultFolderTag
{
    ULONG tag;
    FolderRole role;
};

constexpr DefaultFolderTag kStoreFolderTags[] = {
    {PR_IPM_SUBTREE_ENTRYID, FolderRole::Top},
    {PR_IPM_OUTBOX_ENTRYID, FolderRole::Outbox},
    {PR_IPM_WASTEBASKET_ENTRYID, FolderRole::DeletedItems},
    {PR_IPM_SENTMAIL_ENTRYID, FolderRole::SentItems},
};

} // namespace

// Copies the bytes, so the result doesn't depend on the caller's memory; no size or no pointer
// gives an empty array.
QByteArray bytesOfEntryId(ULONG size, const ENTRYID* entryId)
{
    if (!size || !entryId)
        return {};
    return QByteArray(reinterpret_cast<const char*>(entryId), qsizetype(size));
}

// The block has no parent, so whoever receives it frees it with freeBuffer. On failure the size is
// left untouched.
ENTRYID* entryIdBlock(const QByteArray& bytes, ULONG* size)
{
    void* block = nullptr;
    if (allocateBuffer(ULONG(bytes.size()), &block) != S_OK)
        return nullptr;
    std::memcpy(block, bytes.constData(), std::size_t(bytes.size()));
    if (size)
        *size = ULONG(bytes.size());
    return static_cast<ENTRYID*>(block);
}

HRESULT openStoreEntry(const std::shared_ptr<mapistore::ProfileStore>& store, ULONG size,
                       const ENTRYID* entryId, ULONG flags, ULONG* type,
                       platform::IComponent** object)
{
    if (!type || !object)
        return E_INVALIDARG;
    *object = nullptr;
    // The object is already null here, so no later failure leaves a stale pointer; the type is set
    // only on success.
    if (const HRESULT refused = faultAnswer(store->path(), StoreAccess::Read); refused != S_OK)
        return refused;
    // Both flags lead to a writable object; without either it is read-only.
    const bool writable = (flags & (MAPI_MODIFY | MAPI_BEST_ACCESS)) != 0;
    std::optional<std::uint64_t> number;
    // No identifier opens the root folder. If the store has none, 0 goes through the same lookups
    // as any other number.
    if (!size || !entryId)
        number = store->folder(FolderRole::Root) ? store->folder(FolderRole::Root)->number : 0;
    else
        number = store->numberOf(bytesOfEntryId(size, entryId));
    if (!number)
        return MAPI_E_NOT_FOUND;
    // A number that the store lists as a folder is never tried as a message: if the folder itself
    // no longer exists, the answer is MAPI_E_NOT_FOUND at once.
    if (const mapistore::FolderInfo* folder = store->folder(*number)) {
        if (!store->folderExists(*folder))
            return MAPI_E_NOT_FOUND;
        *type = MAPI_FOLDER;
        *object = handOut<IMAPIFolder>(new CFolder(store, *number, writable));
        return S_OK;
    }
    mapistore::MessageData message;
    const mapistore::FolderInfo* where = nullptr;
    const HRESULT found = store->readMessage(*number, message, &where);
    if (found != S_OK)
        return found;
    *type = MAPI_MESSAGE;
    *object = handOut<IMessage>(
        new CMessage(store, where->number, *number, std::move(message), false, writable));
    return S_OK;
}

PropertyBag storeProperties(const mapistore::ProfileStore& store)
{
    PropertyBag bag;
    bag.setBinary(PR_ENTRYID, store.storeEntryId());
    bag.setBinary(PR_STORE_ENTRYID, store.storeEntryId());
    bag.setText(PR_DISPLAY_NAME, store.storeName());
    bag.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_STORE));
    bag.setBoolean(PR_DEFAULT_STORE, true);
    // STORE_UNICODE_OK tells clients that the store takes wide text, so it is added for a Unicode
    // store only.
    bag.setLong(PR_STORE_SUPPORT_MASK,
                kStoreSupport | (store.isUnicode() ? std::int32_t(STORE_UNICODE_OK) : 0));
    for (const DefaultFolderTag& entry : kStoreFolderTags) {
        // A role without a folder leaves its tag out of the bag.
        if (const mapistore::FolderInfo* folder = store.folder(entry.role))
            bag.setBinary(entry.tag, store.entryIdOf(folder->number));
    }
    return bag;
}

CMsgStore::CMsgStore(std::shared_ptr<mapistore::ProfileStore> store)
    : m_store(std::move(store))
    , m_properties(storeProperties(*m_store))
{}

HRESULT CMsgStore::SaveChanges(ULONG)
{
    return MAPI_E_NO_ACCESS;
}

HRESULT CMsgStore::OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid*, ULONG flags,
                             ULONG* type, platform::IComponent** object)
{
    return openStoreEntry(m_store, size, entryId, flags, type, object);
}

// The Inbox receives messages of each class, so the class asked for isn't looked at, and the
// explicit class is null for a caller that wants it.
HRESULT CMsgStore::GetReceiveFolder(const char16_t*, ULONG, ULONG* size, ENTRYID** entryId,
                                    char16_t** explicitClass)
{
    if (!size || !entryId)
        return E_INVALIDARG;
    const mapistore::FolderInfo* inbox = m_store->folder(FolderRole::Inbox);
    if (!inbox)
        return MAPI_E_NOT_FOUND;
    *entryId = entryIdBlock(m_store->entryIdOf(inbox->number), size);
    if (explicitClass)
        *explicitClass = nullptr;
    // The Inbox was found, so a null block can only mean that the allocation failed.
    return *entryId ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

} // namespace mapistandin
