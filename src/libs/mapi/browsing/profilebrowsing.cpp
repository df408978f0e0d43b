// What a user chooses from when setting up a partnership with the messaging library: the
// profiles, the stores of the logged-on profile, the sub-folders of a folder and the default
// folders of the default store. Only reads.

#include "mapi/api/tags.h"
#include "mapi/helper/guarded.h"
#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "platform/codepage.h"
#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/text/bracketescapes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace mapi {

namespace {

constexpr std::int32_t kTableBatch = 256;
constexpr ULONG PR_DISPLAY_NAME_A = 0x3001001E;

const QString kMessagingProfilesKey =
    u"SOFTWARE\\Microsoft\\Windows Messaging Subsystem\\Profiles"_qs;
const QString kNtMessagingProfilesKey =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles"_qs;
constexpr int kDefaultProfileBuffer = 512;
constexpr int kProfileNameLength = 256;

/// A tag array of a fixed number of tags, laid out as the library reads one.
template<std::size_t count>
struct TagList
{
    ULONG cValues = count;
    std::array<ULONG, count> tags;

    const SPropTagArray* get() const { return reinterpret_cast<const SPropTagArray*>(this); }
};

template<typename... Tags>
TagList<sizeof...(Tags)> tagsOf(Tags... tags)
{
    return {sizeof...(Tags), {ULONG(tags)...}};
}

/// The values of one GetProps, freed with the helper when it goes.
class Values
{
public:
    explicit Values(CMapiHelper& helper)
        : m_helper(helper)
    {}
    ~Values() { m_helper.FreeBuffer(m_values); }
    Values(const Values&) = delete;
    Values& operator=(const Values&) = delete;

    HRESULT read(IMAPIProp* item, const SPropTagArray* tags, bool unicode)
    {
        m_helper.FreeBuffer(m_values);
        m_values = nullptr;
        m_count = 0;
        const HRESULT result = guarded(
            [&] { return item->GetProps(tags, UnicodeFlag(unicode), &m_count, &m_values); });
        if (result < 0) {
            m_helper.FreeBuffer(m_values);
            m_values = nullptr;
            m_count = 0;
        }
        return result;
    }

    ULONG count() const { return m_count; }
    /// The value at `index` when it came back as `tag`'s type, else null.
    const SPropValue* at(ULONG index, ULONG tag) const
    {
        if (!m_values || index >= m_count || PROP_TYPE(m_values[index].ulPropTag) == PT_ERROR)
            return nullptr;
        return PROP_ID(m_values[index].ulPropTag) == PROP_ID(tag) ? &m_values[index] : nullptr;
    }

private:
    CMapiHelper& m_helper;
    SPropValue* m_values = nullptr;
    ULONG m_count = 0;
};

syncmodel::CByteStream bytesOf(const SPropValue* value)
{
    if (!value || PROP_TYPE(value->ulPropTag) != PT_BINARY)
        return {};
    return syncmodel::CByteStream(value->Value.bin.lpb, int(value->Value.bin.cb));
}

QString textOf(const SPropValue* value)
{
    if (!value)
        return {};
    if (PROP_TYPE(value->ulPropTag) == PT_UNICODE)
        return value->Value.lpszW ? QString::fromUtf16(value->Value.lpszW) : QString();
    if (PROP_TYPE(value->ulPropTag) == PT_STRING8)
        return value->Value.lpszA ? platform::fromSystemCodePage(value->Value.lpszA) : QString();
    return {};
}

bool truthOf(const SPropValue* value)
{
    return value && PROP_TYPE(value->ulPropTag) == PT_BOOLEAN && value->Value.b != 0;
}

syncmodel::CByteStream utf8Of(const QString& text)
{
    return syncmodel::CByteStream(text.toUtf8());
}

syncmodel::CByteStream systemCodePageOf(const QString& text)
{
    return syncmodel::CByteStream(platform::toSystemCodePage(text));
}

const ENTRYID* entryOf(const syncmodel::CByteStream& bytes)
{
    return reinterpret_cast<const ENTRYID*>(bytes.GetData());
}

/// Every row of a table, in batches, handed to `each` and freed after it.
template<typename Each>
HRESULT forEachRow(CMapiHelper& helper, IMAPITable* table, Each&& each)
{
    HRESULT result = S_OK;
    for (;;) {
        SRowSet* rows = nullptr;
        result = guarded([&] { return table->QueryRows(kTableBatch, 0, &rows); });
        if (result < 0 || !rows || rows->cRows == 0) {
            helper.FreeRows(&rows);
            return result;
        }
        for (ULONG index = 0; index < rows->cRows; ++index)
            each(rows->aRow[index]);
        helper.FreeRows(&rows);
    }
}

const SPropValue* rowValue(const SRow& row, ULONG index, ULONG tag)
{
    if (index >= row.cValues || PROP_TYPE(row.lpProps[index].ulPropTag) == PT_ERROR)
        return nullptr;
    return PROP_ID(row.lpProps[index].ulPropTag) == PROP_ID(tag) ? &row.lpProps[index] : nullptr;
}

/// Whether the store keeps its texts wide: STORE_UNICODE_OK in its support mask.
bool isUnicodeStore(CMapiHelper& helper, IMsgStore* store)
{
    Values values(helper);
    const auto tags = tagsOf(PR_STORE_SUPPORT_MASK);
    if (values.read(store, tags.get(), false) < 0)
        return false;
    const SPropValue* mask = values.at(0, PR_STORE_SUPPORT_MASK);
    return mask && PROP_TYPE(mask->ulPropTag) == PT_LONG && (mask->Value.l & STORE_UNICODE_OK);
}

HRESULT openStore(IMAPISession* session, const syncmodel::CByteStream& storeID,
                  Held<IMsgStore>& store)
{
    return guarded([&] {
        return session->OpenMsgStore(0, ULONG(storeID.GetLength()), entryOf(storeID), nullptr,
                                     MAPI_BEST_ACCESS, store.out());
    });
}

/// Opens an entry of a store as a folder; null when it is none.
HRESULT openFolder(IMsgStore* store, const syncmodel::CByteStream& folderID,
                   Held<IMAPIFolder>& folder)
{
    ULONG type = 0;
    platform::IComponent* object = nullptr;
    const HRESULT result = guarded([&] {
        return store->OpenEntry(ULONG(folderID.GetLength()), entryOf(folderID), nullptr,
                                MAPI_BEST_ACCESS, &type, &object);
    });
    if (result < 0 || !object)
        return result < 0 ? result : E_FAIL;
    if (type != MAPI_FOLDER) {
        object->release();
        return E_FAIL;
    }
    *folder.out() = static_cast<IMAPIFolder*>(object);
    return result;
}

bool isOldWindows()
{
    const int version = syncmodel::GetOSVersionCode();
    return version == 1 || version == 2 || version == 5;
}

/// The profile names of one registry key and the index of its "DefaultProfile" among them.
void profilesOfKey(const QString& key, QStringList& profiles, int& defaultIndex)
{
    const platform::Registry user = platform::Registry::user();
    QString defaultName = user.string(key, u"DefaultProfile"_qs).value_or(QString());
    if ((defaultName.size() + 1) * 2 > kDefaultProfileBuffer)
        defaultName.clear();
    for (const QString& subkey : user.subkeys(key)) {
        if (subkey.size() > kProfileNameLength)
            continue;
        if (defaultIndex < 0 && !defaultName.isEmpty() && subkey == defaultName)
            defaultIndex = int(profiles.size());
        QByteArray name = platform::toSystemCodePage(subkey);
        name.append('\0');
        syncmodel::DecodeBracketEscapes(name.data(), std::size_t(name.size()));
        profiles.append(platform::fromSystemCodePage(name.constData()));
    }
}

} // namespace

HRESULT CMapiHelper::GetProfiles(QStringList& profiles, int& defaultIndex)
{
    profiles.clear();
    defaultIndex = -1;
    HRESULT result = E_FAIL;
    if (IsInitialised() && m_pAdminProfiles) {
        Held<IProfAdmin> admin;
        result = guarded([&] { return m_pAdminProfiles(0, admin.out()); });
        Held<IMAPITable> table;
        if (result >= 0 && admin)
            result = guarded([&] { return admin->GetProfileTable(0, table.out()); });
        if (result >= 0 && table) {
            const auto columns = tagsOf(PR_DISPLAY_NAME_A, PR_DEFAULT_PROFILE);
            guarded([&] { return table->SetColumns(columns.get(), 0); });
            result = forEachRow(*this, table.get(), [&](const SRow& row) {
                const SPropValue* name = rowValue(row, 0, PR_DISPLAY_NAME_A);
                if (!name || PROP_TYPE(name->ulPropTag) != PT_STRING8)
                    return;
                profiles.append(textOf(name));
                if (defaultIndex < 0 && truthOf(rowValue(row, 1, PR_DEFAULT_PROFILE)))
                    defaultIndex = int(profiles.size()) - 1;
            });
        }
    }
    if (profiles.isEmpty()) {
        const QString first = isOldWindows() ? kMessagingProfilesKey : kNtMessagingProfilesKey;
        const QString second = isOldWindows() ? kNtMessagingProfilesKey : kMessagingProfilesKey;
        profilesOfKey(first, profiles, defaultIndex);
        if (profiles.isEmpty())
            profilesOfKey(second, profiles, defaultIndex);
    }
    return profiles.isEmpty() ? result : S_OK;
}

HRESULT CMapiHelper::GetMessageStores(std::unique_ptr<CMapiProfileHierarchy>& hierarchy)
{
    if (!IsLoggedOn())
        return E_FAIL;
    Held<IMAPITable> table;
    HRESULT result = guarded([&] { return m_pSession->GetMsgStoresTable(0, table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const auto columns = tagsOf(PR_ENTRYID, PR_DEFAULT_STORE);
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    bool browsable = false;
    forEachRow(*this, table.get(), [&](const SRow& row) {
        if (!hierarchy)
            hierarchy = std::make_unique<CMapiProfileHierarchy>();
        const syncmodel::CByteStream storeID = bytesOf(rowValue(row, 0, PR_ENTRYID));
        Held<IMsgStore> store;
        result = openStore(m_pSession, storeID, store);
        if (result < 0 || !store)
            return;
        auto record = std::make_unique<CMapiMsgStoreTree>();
        record->m_StoreEntryID = storeID;
        record->m_bIsDefault = truthOf(rowValue(row, 1, PR_DEFAULT_STORE));
        const bool unicode = isUnicodeStore(*this, store.get());
        Values values(*this);
        const auto tags = tagsOf(StringPropTag(unicode, PR_DISPLAY_NAME), PR_IPM_SUBTREE_ENTRYID);
        result = values.read(store.get(), tags.get(), unicode);
        record->m_DisplayName = utf8Of(textOf(values.at(0, PR_DISPLAY_NAME)));
        const syncmodel::CByteStream root = bytesOf(values.at(1, PR_IPM_SUBTREE_ENTRYID));
        if (!root.IsEmpty()) {
            record->m_RootEntryID = root;
            Held<IMAPIFolder> top;
            if (openFolder(store.get(), root, top) >= 0) {
                Values subfolders(*this);
                const auto subfolderTag = tagsOf(PR_SUBFOLDERS);
                result = subfolders.read(top.get(), subfolderTag.get(), unicode);
                record->m_bHasFolders = truthOf(subfolders.at(0, PR_SUBFOLDERS));
                browsable = true;
            }
        }
        hierarchy->Add(std::move(record));
    });
    return browsable ? result : E_NOINTERFACE;
}

HRESULT CMapiHelper::GetSubFolders(const syncmodel::CByteStream& storeID,
                                   const syncmodel::CByteStream& folderID,
                                   CMapiFolderTreeArray& folders)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    Held<IMsgStore> store;
    HRESULT result = openStore(m_pSession, storeID, store);
    if (result < 0 || !store)
        return result < 0 ? result : E_FAIL;
    const bool unicode = isUnicodeStore(*this, store.get());
    Held<IMAPIFolder> folder;
    result = openFolder(store.get(), folderID, folder);
    if (result < 0)
        return result;
    Held<IMAPITable> table;
    result = guarded([&] {
        return folder->GetHierarchyTable(kHierarchyProviderFlag | UnicodeFlag(unicode),
                                         table.out());
    });
    if (result == MAPI_E_UNKNOWN_FLAGS)
        result =
            guarded([&] { return folder->GetHierarchyTable(UnicodeFlag(unicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const auto columns = tagsOf(PR_ENTRYID);
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    const auto tags =
        tagsOf(StringPropTag(unicode, PR_DISPLAY_NAME), StringPropTag(unicode, PR_CONTAINER_CLASS),
               PR_SUBFOLDERS, PR_STORE_ENTRYID, PR_ENTRYID);
    forEachRow(*this, table.get(), [&](const SRow& row) {
        const syncmodel::CByteStream entryID = bytesOf(rowValue(row, 0, PR_ENTRYID));
        Held<IMAPIFolder> subfolder;
        if (entryID.IsEmpty() || openFolder(store.get(), entryID, subfolder) < 0)
            return;
        Values values(*this);
        result = values.read(subfolder.get(), tags.get(), unicode);
        const SPropValue* name = values.at(0, PR_DISPLAY_NAME);
        const SPropValue* containerClass = values.at(1, PR_CONTAINER_CLASS);
        const SPropValue* hasSubfolders = values.at(2, PR_SUBFOLDERS);
        const SPropValue* storeEntry = values.at(3, PR_STORE_ENTRYID);
        const SPropValue* ownEntry = values.at(4, PR_ENTRYID);
        if (!name || !containerClass || !hasSubfolders || !storeEntry || !ownEntry)
            return;
        auto record = std::make_unique<CMapiFolderTree>();
        record->m_DisplayName = utf8Of(textOf(name));
        record->m_ContainerClass = systemCodePageOf(textOf(containerClass));
        record->m_bHasSubfolders = truthOf(hasSubfolders);
        record->m_StoreEntryID = bytesOf(storeEntry);
        record->m_EntryID = bytesOf(ownEntry);
        folders.Add(std::move(record));
    });
    return result;
}

namespace {

/// The default folders in the order they are looked for, with the kinds they are found as.
enum DefaultKind : std::uint16_t {
    kInbox = 64,
    kOutbox = 128,
    kDrafts = 256,
    kSentItems = 512,
    kContacts = 16,
    kCalendar = 7,
    kTasks = 8,
    kNotes = 32,
    kDeletedItems = 1024,
};

constexpr std::array<DefaultKind, 9> kDefaultKinds = {
    kInbox, kOutbox, kDrafts, kSentItems, kContacts, kCalendar, kTasks, kNotes, kDeletedItems,
};

/// The entry identifiers that the Inbox tells of the other default folders.
struct InboxEntry
{
    ULONG tag;
    DefaultKind kind;
};

constexpr std::array<InboxEntry, 5> kInboxEntries = {{
    {PR_IPM_CONTACT_ENTRYID, kContacts},
    {PR_IPM_APPOINTMENT_ENTRYID, kCalendar},
    {PR_IPM_NOTE_ENTRYID, kNotes},
    {PR_IPM_TASK_ENTRYID, kTasks},
    {PR_IPM_DRAFTS_ENTRYID, kDrafts},
}};

/// The names of the folders between the top of the personal folders and a folder whose parent
/// is `parentID`, the outermost first.
QStringList ancestorNames(CMapiHelper& helper, IMsgStore* store, bool unicode,
                          syncmodel::CByteStream parentID, const syncmodel::CByteStream& top)
{
    QStringList names;
    const auto tags = tagsOf(StringPropTag(unicode, PR_DISPLAY_NAME), PR_PARENT_ENTRYID);
    // A chain that comes back to itself must not hold the walk for ever.
    for (int depth = 0; depth < 1000 && !parentID.IsEmpty(); ++depth) {
        if (helper.CompareEntryIDs(parentID, top) == S_OK)
            break;
        Held<IMAPIFolder> parent;
        if (openFolder(store, parentID, parent) < 0)
            break;
        Values values(helper);
        values.read(parent.get(), tags.get(), unicode);
        const QString name = textOf(values.at(0, PR_DISPLAY_NAME));
        if (name.isEmpty())
            break;
        names.prepend(name);
        parentID = bytesOf(values.at(1, PR_PARENT_ENTRYID));
    }
    return names;
}

} // namespace

HRESULT CMapiHelper::GetProfileDefaults(std::unique_ptr<CMapiProfileDefaults>& defaults)
{
    if (!IsLoggedOn())
        return E_FAIL;
    Held<IMAPITable> table;
    HRESULT result = guarded([&] { return m_pSession->GetMsgStoresTable(0, table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const auto columns = tagsOf(PR_ENTRYID, PR_DEFAULT_STORE);
    guarded([&] { return table->SetColumns(columns.get(), 0); });
    SPropValue isDefault{};
    isDefault.ulPropTag = PR_DEFAULT_STORE;
    isDefault.Value.b = 1;
    SRestriction restriction{};
    restriction.rt = RES_PROPERTY;
    restriction.res.resProperty = {RELOP_EQ, PR_DEFAULT_STORE, &isDefault};
    guarded([&] { return table->Restrict(&restriction, 0); });

    syncmodel::CByteStream storeID;
    forEachRow(*this, table.get(), [&](const SRow& row) {
        if (storeID.IsEmpty() && truthOf(rowValue(row, 1, PR_DEFAULT_STORE)))
            storeID = bytesOf(rowValue(row, 0, PR_ENTRYID));
    });
    if (storeID.IsEmpty())
        return result < 0 ? result : E_FAIL;
    defaults = std::make_unique<CMapiProfileDefaults>();
    defaults->m_StoreEntryID = storeID;
    Held<IMsgStore> store;
    result = openStore(m_pSession, storeID, store);
    if (result < 0 || !store)
        return result < 0 ? result : E_FAIL;
    const bool unicode = isUnicodeStore(*this, store.get());
    {
        Values own(*this);
        const auto entryTag = tagsOf(PR_ENTRYID);
        own.read(store.get(), entryTag.get(), unicode);
        if (const SPropValue* entry = own.at(0, PR_ENTRYID))
            defaults->m_StoreEntryID = bytesOf(entry);
    }

    Values storeValues(*this);
    const auto storeTags =
        tagsOf(StringPropTag(unicode, PR_DISPLAY_NAME), PR_IPM_OUTBOX_ENTRYID,
               PR_IPM_SENTMAIL_ENTRYID, PR_IPM_WASTEBASKET_ENTRYID, PR_IPM_SUBTREE_ENTRYID);
    result = storeValues.read(store.get(), storeTags.get(), unicode);
    const QString storeName = textOf(storeValues.at(0, PR_DISPLAY_NAME));
    defaults->m_DisplayName = utf8Of(storeName);
    const syncmodel::CByteStream top = bytesOf(storeValues.at(4, PR_IPM_SUBTREE_ENTRYID));
    if (top.IsEmpty())
        return E_NOINTERFACE;

    std::array<syncmodel::CByteStream, kDefaultKinds.size()> entries;
    const auto slotOf = [](DefaultKind kind) {
        return std::size_t(std::find(kDefaultKinds.begin(), kDefaultKinds.end(), kind)
                           - kDefaultKinds.begin());
    };
    entries[slotOf(kOutbox)] = bytesOf(storeValues.at(1, PR_IPM_OUTBOX_ENTRYID));
    entries[slotOf(kSentItems)] = bytesOf(storeValues.at(2, PR_IPM_SENTMAIL_ENTRYID));
    entries[slotOf(kDeletedItems)] = bytesOf(storeValues.at(3, PR_IPM_WASTEBASKET_ENTRYID));
    {
        ULONG size = 0;
        ENTRYID* inbox = nullptr;
        result = guarded([&] {
            return store->GetReceiveFolder(u"IPM", UnicodeFlag(unicode), &size, &inbox, nullptr);
        });
        if (result >= 0 && inbox)
            entries[slotOf(kInbox)] = syncmodel::CByteStream(inbox, int(size));
        FreeBuffer(inbox);
    }

    const auto folderTags =
        tagsOf(StringPropTag(unicode, PR_DISPLAY_NAME), StringPropTag(unicode, PR_CONTAINER_CLASS),
               PR_IPM_CONTACT_ENTRYID, PR_IPM_APPOINTMENT_ENTRYID, PR_IPM_NOTE_ENTRYID,
               PR_IPM_TASK_ENTRYID, PR_IPM_DRAFTS_ENTRYID, PR_PARENT_ENTRYID, PR_ENTRYID);
    for (std::size_t slot = 0; slot < kDefaultKinds.size(); ++slot) {
        if (entries[slot].IsEmpty())
            continue;
        auto record = std::make_unique<CMapiDefaultFolder>();
        record->m_EntryID = entries[slot];
        record->m_nKind = kDefaultKinds[slot];
        Held<IMAPIFolder> folder;
        if (openFolder(store.get(), entries[slot], folder) >= 0) {
            Values values(*this);
            result = values.read(folder.get(), folderTags.get(), unicode);
            if (result >= 0 && values.count() == folderTags.cValues) {
                record->m_ContainerClass =
                    systemCodePageOf(textOf(values.at(1, PR_CONTAINER_CLASS)));
                if (kDefaultKinds[slot] == kInbox) {
                    for (std::size_t index = 0; index < kInboxEntries.size(); ++index) {
                        const InboxEntry& entry = kInboxEntries[index];
                        const syncmodel::CByteStream found =
                            bytesOf(values.at(ULONG(2 + index), entry.tag));
                        if (!found.IsEmpty())
                            entries[slotOf(entry.kind)] = found;
                    }
                }
                if (const SPropValue* own = values.at(8, PR_ENTRYID))
                    record->m_EntryID = bytesOf(own);
            }
            const QString name = textOf(values.at(0, PR_DISPLAY_NAME));
            if (!name.isEmpty()) {
                QStringList parts{storeName};
                parts << ancestorNames(*this, store.get(), unicode,
                                       bytesOf(values.at(7, PR_PARENT_ENTRYID)), top);
                parts << name;
                record->m_Path = utf8Of(parts.join(u'\\'));
            }
        }
        defaults->m_DefaultFolders.Add(std::move(record));
    }
    return result;
}

} // namespace mapi
