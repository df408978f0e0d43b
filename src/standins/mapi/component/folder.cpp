/*
 * Serves a folder of the profile store through the MAPI folder interface: tables of its messages
 * and subfolders, opening and creating entries, and copying, moving and deleting messages. The
 * object keeps the shared store and a folder number and looks up the FolderInfo when a call needs
 * it; the property bag alone is built once, at construction. Listing, copying and deleting ask
 * faultAnswer before they touch messages, and the two that write take a WriteHold before that.
 * Copying and deleting pass each identifier through ownMessage, so that a message of another
 * folder counts as failed while the rest of the batch goes on.
 */
#include "folder.h"

#include "entries.h"
#include "faultanswers.h"
#include "message.h"
#include "table.h"

#include "faults/store/storefaults.h"

namespace mapistandin {

using namespace mapi;
using mapistore::FolderRole;

namespace {

const std::vector<ULONG> kContentsColumns{PR_ENTRYID, PR_MESSAGE_CLASS, PR_SUBJECT,
                                          PR_LAST_MODIFICATION_TIME, PR_MESSAGE_FLAGS};
const std::vector<ULONG> kHierarchyColumns{PR_ENTRYID, PR_DISPLAY_NAME, PR_CONTAINER_CLASS,
                                           PR_SUBFOLDERS};

/// The folders that the Inbox names, as the top of a store's default folders.
struct NamedFolder
{
    ULONG tag;
    FolderRole role;
};

constexpr NamedFolder kInboxNames[] = {
    {PR_IPM_CONTACT_ENTRYID, FolderRole::Contacts},
    {PR_IPM_APPOINTMENT_ENTRYID, FolderRole::Calendar},
    {PR_IPM_NOTE_ENTRYID, FolderRole::Notes},
    {PR_IPM_TASK_ENTRYID, FolderRole::Tasks},
    {PR_IPM_DRAFTS_ENTRYID, FolderRole::Drafts},
};

// Looks at direct children only. A folder that names itself as its parent is no child of its own:
// number 5 with parent 5 doesn't make folder 5 have subfolders.
bool hasSubfolders(const mapistore::ProfileStore& store, std::uint64_t number)
{
    for (const mapistore::FolderInfo& folder : store.folders()) {
        if (folder.parent == number && folder.number != number)
            return true;
    }
    return false;
}

} // namespace

PropertyBag folderProperties(const mapistore::ProfileStore& store,
                             const mapistore::FolderInfo& folder)
{
    PropertyBag bag;
    bag.setBinary(PR_ENTRYID, store.entryIdOf(folder.number));
    // A parent of 0 stands for none; such a folder gives its own identifier as its parent's.
    bag.setBinary(PR_PARENT_ENTRYID,
                  store.entryIdOf(folder.parent ? folder.parent : folder.number));
    bag.setBinary(PR_STORE_ENTRYID, store.storeEntryId());
    bag.setText(PR_DISPLAY_NAME, folder.name);
    bag.setText(PR_CONTAINER_CLASS, folder.containerClass);
    bag.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_FOLDER));
    bag.setBoolean(PR_SUBFOLDERS, hasSubfolders(store, folder.number));
    // Only the Inbox carries the identifiers of these default folders. A role for which the store
    // has no folder leaves its tag out of the bag, so that a reader finds the property missing
    // rather than empty.
    if (folder.role == FolderRole::Inbox) {
        for (const NamedFolder& named : kInboxNames) {
            if (const mapistore::FolderInfo* other = store.folder(named.role))
                bag.setBinary(named.tag, store.entryIdOf(other->number));
        }
    }
    return bag;
}

// The number must be one the store knows as a folder, because info() is dereferenced here to build
// the properties.
CFolder::CFolder(std::shared_ptr<mapistore::ProfileStore> store, std::uint64_t number,
                 bool writable)
    : m_store(std::move(store))
    , m_number(number)
    , m_writable(writable)
    , m_properties(folderProperties(*m_store, *info()))
{}

HRESULT CFolder::SaveChanges(ULONG)
{
    return MAPI_E_NO_ACCESS;
}

HRESULT CFolder::GetContentsTable(ULONG flags, IMAPITable** table)
{
    if (!table)
        return E_INVALIDARG;
    // Asked before the store is read: a refused call returns before this method changes the table
    // pointer or the last error.
    if (const HRESULT refused = faultAnswer(m_store->path(), StoreAccess::Read); refused != S_OK)
        return refused;
    // GetLastError tells which folder or message file failed, and why.
    std::vector<mapistore::ListedMessage> messages;
    mapistore::ListFailure failure;
    const HRESULT listed = m_store->listFolder(*info(), messages, &failure);
    if (listed != S_OK) {
        lastError().set(listed, failure.why, failure.place);
        return listed;
    }
    lastError().clear();
    // The rows are worked out now and moved into the table, so messages that arrive later need a
    // new table to be seen.
    std::vector<PropertyBag> rows;
    rows.reserve(messages.size());
    for (const mapistore::ListedMessage& listedMessage : messages)
        rows.push_back(mapistore::presentedProperties(*m_store, *info(), listedMessage.number,
                                                      listedMessage.message));
    *table = handOut<IMAPITable>(
        new CTable(std::move(rows), kContentsColumns, (flags & MAPI_UNICODE) != 0));
    return S_OK;
}

HRESULT CFolder::GetHierarchyTable(ULONG flags, IMAPITable** table)
{
    if (!table)
        return E_INVALIDARG;
    std::vector<PropertyBag> rows;
    for (const mapistore::FolderInfo& folder : m_store->folders()) {
        // The second test keeps a folder that is its own parent out of its own table, as in
        // hasSubfolders.
        if (folder.parent == m_number && folder.number != m_number)
            rows.push_back(folderProperties(*m_store, folder));
    }
    *table = handOut<IMAPITable>(
        new CTable(std::move(rows), kHierarchyColumns, (flags & MAPI_UNICODE) != 0));
    return S_OK;
}

HRESULT CFolder::OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid*, ULONG flags,
                           ULONG* type, platform::IComponent** object)
{
    // No identifier means this folder itself, answered by a second object with the same number and
    // write permission. It has to be handled here, since openStoreEntry takes a missing identifier
    // for the root folder of the store.
    if (!size || !entryId) {
        if (!object || !type)
            return E_INVALIDARG;
        *type = MAPI_FOLDER;
        *object = handOut<IMAPIFolder>(new CFolder(m_store, m_number, m_writable));
        return S_OK;
    }
    return openStoreEntry(m_store, size, entryId, flags, type, object);
}

HRESULT CFolder::CreateMessage(const platform::Guid*, ULONG, IMessage** message)
{
    if (!message)
        return E_INVALIDARG;
    // The new message gets a number but no file until its SaveChanges, so a folder that is gone is
    // reported here, before a number is taken.
    if (!m_store->folderExists(*info()))
        return MAPI_E_NOT_FOUND;
    *message = handOut<IMessage>(
        new CMessage(m_store, m_number, m_store->newMessageNumber(), {}, true, true));
    return S_OK;
}

// Reads the message to learn which folder holds it now, as the number alone doesn't tell. An
// identifier that gives no number, a message that can't be read and one that lies elsewhere all
// end as nullopt; `where` is looked at only after a successful read.
std::optional<std::uint64_t> CFolder::ownMessage(const SBinary& entryId) const
{
    const std::optional<std::uint64_t> number = m_store->numberOf(
        QByteArray(reinterpret_cast<const char*>(entryId.lpb), qsizetype(entryId.cb)));
    mapistore::MessageData message;
    const mapistore::FolderInfo* where = nullptr;
    if (!number || m_store->readMessage(*number, message, &where) != S_OK
        || where->number != m_number)
        return std::nullopt;
    return number;
}

HRESULT CFolder::CopyMessages(const ENTRYLIST* messages, const platform::Guid*, void* destination,
                              ULONG, void*, ULONG flags)
{
    if (!messages || !destination)
        return E_INVALIDARG;
    // The caller's void pointer must be an IMAPIFolder pointer. The cast back names that very
    // interface, since CFolder has more than one base; only then can dynamic_cast tell whether the
    // folder is a CFolder.
    auto* target = dynamic_cast<CFolder*>(static_cast<IMAPIFolder*>(destination));
    const mapistore::FolderInfo* targetInfo = target ? m_store->folder(target->number()) : nullptr;
    // Both folders must share one store object. Pointers are compared, not paths, so a second
    // store object on the same path is refused as well.
    if (!targetInfo || target->m_store != m_store)
        return MAPI_E_NO_SUPPORT;
    // Lives until the method returns, so one hold covers the whole batch.
    const standinfaults::WriteHold hold(m_store->path());
    if (const HRESULT refused = faultAnswer(m_store->path(), StoreAccess::Write); refused != S_OK)
        return refused;
    bool all = true;
    for (ULONG index = 0; index < messages->cValues; ++index) {
        const std::optional<std::uint64_t> number = ownMessage(messages->lpbin[index]);
        // A failure is noted and the batch goes on: if the second of three identifiers is foreign,
        // the first and third are still handled and the answer is MAPI_W_PARTIAL_COMPLETION.
        if (!number) {
            all = false;
            continue;
        }
        if (flags & MESSAGE_MOVE) {
            all &= m_store->moveMessage(*number, *targetInfo) == S_OK;
            continue;
        }
        mapistore::MessageData copy;
        m_store->readMessage(*number, copy);
        // A copy is written under a fresh number, since the original keeps its own; a move hands
        // the old number on.
        all &= m_store->writeMessage(*targetInfo, m_store->newMessageNumber(), copy) == S_OK;
    }
    return all ? S_OK : MAPI_W_PARTIAL_COMPLETION;
}

HRESULT CFolder::DeleteMessages(const ENTRYLIST* messages, ULONG, void*, ULONG)
{
    if (!messages)
        return E_INVALIDARG;
    const standinfaults::WriteHold hold(m_store->path());
    if (const HRESULT refused = faultAnswer(m_store->path(), StoreAccess::Write); refused != S_OK)
        return refused;
    bool all = true;
    for (ULONG index = 0; index < messages->cValues; ++index) {
        const std::optional<std::uint64_t> number = ownMessage(messages->lpbin[index]);
        // The && keeps removeMessage from running without a number, while &= still evaluates its
        // right side after an earlier failure, so later messages are removed all the same.
        all &= number && m_store->removeMessage(*number) == S_OK;
    }
    return all ? S_OK : MAPI_W_PARTIAL_COMPLETION;
}

} // namespace mapistandin
