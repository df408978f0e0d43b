// Content access (CAAPI): connections, what they list, and searches.

#include "virtualphone/content/messagefolders.h"
#include "virtualphone/content/records.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/mirelda/capability.h"
#include "virtualphone/mirelda/contactsearch.h"
#include "virtualphone/mirelda/entries.h"
#include "virtualphone/mirelda/listings.h"

using namespace virtualphone;
using phone::CAHandle;
using phone::Code;
using phone::ESARV_INVALID_PARAMETER;
using phone::SARV_OK;

Family& virtualphone::contentFamily()
{
    // Made on first use and not deleted, so a call that comes late, while the process is ending,
    // still finds it.
    static Family& family = *new Family;
    return family;
}

namespace {

/// Nothing when there is no such folder. A quick listing of messages gives only the newest.
std::optional<std::vector<ItemPlace>> listFolder(ItemStore& store, Kind kind, std::uint32_t id,
                                                 std::uint32_t options)
{
    // The root is valid for any kind. Other ids are valid for messages alone, and only where the
    // store knows the folder, so a contact listing with another id gives nothing. An existing
    // folder without items gives an empty vector instead.
    if (id != phone::kFolderRoot && !(isMessage(kind) && isMessageFolder(store, id)))
        return std::nullopt;
    // For other kinds the quick option has no effect and the full list comes back.
    if (isMessage(kind) && (options & phone::kListQuick))
        return store.listLast(kind, id, phone::kQuickListLength);
    return store.list(kind, id);
}

} // namespace

VIRTUALPHONE_ENTRY(CAAPI_Initialize)(std::uint32_t, void*)
{
    return contentFamily().initialize();
}

VIRTUALPHONE_ENTRY(CAAPI_Terminate)(void*)
{
    return contentFamily().terminate();
}

VIRTUALPHONE_ENTRY(CAGetAPIVersion)()
{
    return phone::kContentApiVersion;
}

VIRTUALPHONE_ENTRY(DAOpenCA)
(const char16_t* serial, std::uint32_t* media, std::uint32_t target, CAHandle* handle)
{
    if (!handle)
        return ESARV_INVALID_PARAMETER;
    *handle = nullptr;
    const auto link = PhoneLink::open(serial, media, "DAOpenCA");
    if (!link)
        return link.error();

    // Bits outside the mask are dropped, so they do not disturb the kind.
    const auto kind = Kind(target & phone::kTargetMask);
    // The kind stays fixed for the life of the session, so a phone that lacks the feature is
    // refused here, before a handle exists.
    if (!(*link)->state()->has(featureOf(kind)))
        return phone::ESARV_NOT_SUPPORTED_DEVICE;
    *handle = contentFamily().open<CAHandle>(std::make_shared<ContentSession>(*link, kind));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(DACloseCA)(CAHandle handle)
{
    return contentFamily().close<ContentSession>(handle);
}

VIRTUALPHONE_ENTRY(CARegisterNotifyIF)
(CAHandle handle, std::uint32_t action, phone::ICANotify* listener)
{
    const auto apply = [&](const auto& session) {
        return session->notifier().apply(action, listener);
    };
    // Unregistering looks the handle up directly, so no refusal by callPhone can keep a listener
    // from being removed.
    if (action != phone::kUnregister)
        return callPhone<ContentSession>(handle, "CARegisterNotifyIF", apply);
    const auto session = contentFamily().find<ContentSession>(handle);
    return session ? apply(session) : phone::ESARV_INVALID_HANDLE;
}

VIRTUALPHONE_ENTRY(CAGetContentCapability)
(CAHandle handle, std::uint32_t, std::uint32_t kind, phone::CapabilityData* capability)
{
    if (!capability || kind != phone::kCapabilityXml)
        return ESARV_INVALID_PARAMETER;
    return callPhone<ContentSession>(handle, "CAGetContentCapability", [&](const auto& session) {
        // The XML lives only in this scope, so the caller gets a heap copy, which
        // CAFreeContentCapability releases. The length counts the bytes of the text without a
        // terminator.
        const QByteArray xml = capabilityXml(*session->link().state(), session->kind());
        *capability = {.dataLength = std::uint32_t(xml.size()), .data = heap::copyBytes(xml)};
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(CAFreeContentCapability)
(CAHandle, std::uint32_t, phone::CapabilityData* capability)
{
    if (!capability)
        return ESARV_INVALID_PARAMETER;
    heap::release(capability->data);
    capability->dataLength = 0;
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(CAGetFolderInfo)(CAHandle handle, phone::FolderInfoRecord* root)
{
    if (!root)
        return ESARV_INVALID_PARAMETER;
    return callPhone<ContentSession>(handle, "CAGetFolderInfo", [&](const auto& session) {
        // Asked for before the record is written, so a failing query leaves the caller's record
        // untouched.
        const auto folders = session->query([](ItemStore& store) { return store.userFolders(); });
        if (!folders)
            return folders.error();

        *root = {.name = heap::copyText(u"\\")};
        // A null pointer stands for a phone that has no user folders at all, as opposed to an
        // empty list from one that has none yet. Kinds other than messages get the root alone,
        // which takes items.
        if (isMessage(session->kind()))
            fillMessageFolders(*root,
                               session->link().state()->has(UserFolders) ? &*folders : nullptr);
        else
            root->options = phone::CA_FOLDER_ACCESS_WRITE_ITEM;
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(CAFreeFolderInfoStructure)(phone::FolderInfoRecord* root)
{
    if (!root)
        return ESARV_INVALID_PARAMETER;
    releaseFolder(*root);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(CAGetIDList)
(CAHandle handle, std::uint32_t folderId, std::uint32_t options, phone::ItemIdList* list)
{
    if (!list)
        return ESARV_INVALID_PARAMETER;
    *list = {};
    return callPhone<ContentSession>(handle, "CAGetIDList", [&](const auto& session) {
        // The answer has two layers: the outer one fails when the query does, and the inner one is
        // empty when there is no such folder. Both must be checked before the double dereference
        // below.
        const auto listed = session->query([&](ItemStore& store) {
            return listFolder(store, session->kind(), folderId, options);
        });
        if (!listed)
            return listed.error();
        if (!*listed)
            return phone::ESARV_FOLDER_NOT_FOUND;

        const std::vector<ItemPlace>& places = **listed;
        // The list was cleared above, so count starts at 0 and serves as the index of the next id.
        // With three places it ends at 3, the size of the array.
        list->ids = heap::newRecords<phone::CA_ITEM_ID>(places.size());
        for (const ItemPlace& place : places)
            list->ids[list->count++] = toItemId(*session, place);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(CAFreeIdListStructure)(phone::ItemIdList* list)
{
    if (!list)
        return ESARV_INVALID_PARAMETER;
    releaseIdList(*list);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(CAFreeItemData)(CAHandle, std::uint32_t format, void* record)
{
    if (!record)
        return ESARV_INVALID_PARAMETER;
    // The pointer does not tell what it points to, so the format must be the one that the record
    // was filled with. Another would release the memory by the wrong layout.
    if (format == phone::kFormatVersit)
        releaseVersitRecord(*static_cast<phone::VersitRecord*>(record));
    else
        releaseRecord(record);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(CAFindBegin)
(CAHandle handle, std::uint32_t options, const phone::CA_DATA_CONTACT* filter,
 phone::CAFindHandle* find)
{
    // Empty for a null filter as well as for one that ContactFilter does not accept. Both end as
    // an invalid parameter.
    const auto wanted =
        filter ? ContactFilter::from(*filter, options & phone::kSearchExact) : std::nullopt;
    if (!wanted || !find)
        return ESARV_INVALID_PARAMETER;
    *find = nullptr;
    return callPhone<ContentSession>(handle, "CAFindBegin", [&](const auto& session) {
        if (session->kind() != Kind::Contact)
            return phone::ESARV_NOT_SUPPORTED_DEVICE;
        // The store is searched once, here, and the hits go into the object that CAFindNext draws
        // from. Finding nothing is no error: a handle is opened all the same, and the caller has
        // to end it with CAFindEnd.
        const auto hits = session->query([&](ItemStore& store) { return wanted->search(store); });
        if (!hits)
            return hits.error();
        *find = contentFamily().open<phone::CAFindHandle>(
            std::make_shared<ContactSearch>(session, *hits));
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(CAFindNext)(phone::CAFindHandle find, std::uint32_t format, void* record)
{
    return callPhone<ContactSearch>(find, "CAFindNext", [&](const auto& search) {
        // Checked before a hit is taken, so a call with an unsuitable record does not use one up.
        if (!search->session().canFill(format, record))
            return ESARV_INVALID_PARAMETER;
        const std::optional<Item> hit = search->takeNext();
        // The normal end of a search, told by a code of its own. The handle stays open until
        // CAFindEnd.
        if (!hit)
            return phone::ESARV_ALL_LISTED;
        fillItem(hit->content, format, record);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(CAFindEnd)(phone::CAFindHandle find)
{
    return contentFamily().close<ContactSearch>(find);
}
