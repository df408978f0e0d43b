/*
 * Answers MAPI calls on an address book by turning them into reads and writes of one WabStore,
 * which all the objects share. Entries are opened by identifier, listed into a table, or created
 * from a template; a person's properties then live in its own bag until SaveChanges writes them.
 * Calls that touch entry files first ask faultAnswer whether the folder is to refuse them. Results
 * go out through handOut, after the caller's pointer was checked and cleared.
 */
#include "wabobjects.h"

#include "mapi/component/faultanswers.h"
#include "mapi/component/memory.h"
#include "mapi/component/table.h"

#include "faults/store/storefaults.h"

#include <QStringList>

#include <cstring>

namespace wabstandin {

using namespace mapi;
using mapistandin::faultAnswer;
using mapistandin::StoreAccess;

namespace {

/// The template of a new person, and of a new distribution list.
const QByteArray kMailUserTemplate = QByteArray(4, '\0') + "TM";
// Templates are six bytes long, so neither can be taken for the container's identifier of five
// bytes or an entry's of twenty-one.
const QByteArray kListTemplate = QByteArray(4, '\0') + "TL";

// Copies the caller's bytes, so the result outlives them. A null pointer or a size of zero gives
// an empty array, which matches no identifier or template and so ends as an invalid identifier.
QByteArray bytesOf(ULONG size, const ENTRYID* entryId)
{
    if (!entryId || size == 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(entryId), qsizetype(size));
}

/// The name that the address book shows for a person who has none of their own: the given,
/// middle and family names, else the company, else the e-mail address.
QString composedDisplayName(const PropertyBag& properties)
{
    // Blank parts are dropped before joining: "Anna", a middle name of spaces and "Berg" give
    // "Anna Berg" with one space.
    QStringList names;
    for (const ULONG tag : {PR_GIVEN_NAME, PR_MIDDLE_NAME, PR_SURNAME}) {
        const QString name = properties.text(tag).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    if (!names.isEmpty())
        return names.join(u' ');
    // The result may still be empty, when the e-mail address is missing too.
    const QString company = properties.text(PR_COMPANY_NAME).trimmed();
    return company.isEmpty() ? properties.text(PR_EMAIL_ADDRESS).trimmed() : company;
}

/// A person saved without a display name gets one made of their names, as the address book
/// does for every program that writes to it; a display name of its own is kept.
void completeDisplayName(PropertyBag& properties)
{
    // An entry without an object type counts as a person, as it does in openEntry and
    // WabStore::save. Distribution lists are left without a composed name.
    const bool person =
        properties.number(PR_OBJECT_TYPE).value_or(std::int32_t(MAPI_MAILUSER)) == MAPI_MAILUSER;
    if (!person || !properties.text(PR_DISPLAY_NAME).isEmpty())
        return;
    const QString name = composedDisplayName(properties);
    // With nothing to make a name of, the property stays unset rather than being set to empty
    // text.
    if (!name.isEmpty())
        properties.setText(PR_DISPLAY_NAME, name);
}

} // namespace

CWabMailUser::CWabMailUser(std::shared_ptr<const WabStore> store, PropertyBag properties,
                           bool writable)
    : m_store(std::move(store))
    , m_properties(std::move(properties))
    , m_writable(writable)
{}

// These four are filled in by CreateEntry and WabStore::save. Only the identifier part of the tag
// is compared, so the property type asked for does not matter.
bool CWabMailUser::isComputed(ULONG id) const
{
    return id == PROP_ID(PR_ENTRYID) || id == PROP_ID(PR_OBJECT_TYPE)
           || id == PROP_ID(PR_CREATION_TIME) || id == PROP_ID(PR_LAST_MODIFICATION_TIME);
}

HRESULT CWabMailUser::SaveChanges(ULONG)
{
    if (!m_writable)
        return MAPI_E_NO_ACCESS;
    // The hold is taken before the fault is asked for and lasts until the method returns, so it
    // covers both the check and the write.
    const standinfaults::WriteHold hold(m_store->folder());
    if (const HRESULT refused = faultAnswer(m_store->folder(), StoreAccess::Write); refused != S_OK)
        return refused;
    completeDisplayName(m_properties);
    // The store writes a new entry's identifier back into m_properties, so a second SaveChanges
    // replaces the same file instead of making another entry.
    return m_store->save(m_properties);
}

// Serves OpenEntry of both the book and the container. Without MAPI_MODIFY the person is opened
// for reading, and its SaveChanges answers MAPI_E_NO_ACCESS.
HRESULT openEntry(const std::shared_ptr<const WabStore>& store, ULONG size, const ENTRYID* entryId,
                  ULONG flags, ULONG* type, platform::IComponent** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    const QByteArray id = bytesOf(size, entryId);
    // The container needs no file, so it opens before the fault check and even while reads are
    // refused.
    if (id == WabStore::containerId()) {
        if (type)
            *type = MAPI_ABCONT;
        *object = mapistandin::handOut<IABContainer>(new CWabContainer(store));
        return S_OK;
    }
    // An identifier of the wrong shape is invalid; one of the right shape that yields no entry is
    // not found.
    if (!WabStore::isContactId(id))
        return MAPI_E_INVALID_ENTRYID;
    if (const HRESULT refused = faultAnswer(store->folder(), StoreAccess::Read); refused != S_OK)
        return refused;
    // No failure record is passed, so a damaged or unreadable entry file gives the same answer as
    // a missing one.
    std::optional<PropertyBag> properties = store->load(id);
    if (!properties)
        return MAPI_E_NOT_FOUND;
    if (type)
        *type = ULONG(properties->number(PR_OBJECT_TYPE).value_or(std::int32_t(MAPI_MAILUSER)));
    *object = mapistandin::handOut<IMailUser>(
        new CWabMailUser(store, std::move(*properties), (flags & MAPI_MODIFY) != 0));
    return S_OK;
}

CWabContainer::CWabContainer(std::shared_ptr<const WabStore> store)
    : m_store(std::move(store))
{
    m_properties.setBinary(PR_ENTRYID, WabStore::containerId());
    m_properties.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_ABCONT));
    m_properties.setText(PR_DISPLAY_NAME, u"Contacts"_qs);
    // Callers read these two templates and pass one back to CreateEntry, which compares it byte
    // for byte.
    m_properties.setBinary(PR_DEF_CREATE_MAILUSER, kMailUserTemplate);
    m_properties.setBinary(PR_DEF_CREATE_DL, kListTemplate);
}

HRESULT CWabContainer::GetContentsTable(ULONG flags, IMAPITable** table)
{
    if (!table)
        return E_INVALIDARG;
    *table = nullptr;
    if (const HRESULT refused = faultAnswer(m_store->folder(), StoreAccess::Read); refused != S_OK)
        return refused;
    // A folder that cannot be read fails the listing; it never lists as empty. GetLastError
    // tells which folder or entry file failed, and why.
    mapistore::ListFailure failure;
    std::optional<std::vector<PropertyBag>> entries = m_store->list(&failure);
    if (!entries) {
        // The failure is kept for GetLastError as well as returned, because the result code alone
        // does not name the place.
        lastError().set(failure.result, failure.why, failure.place);
        return failure.result;
    }
    // Cleared on success, so that an earlier listing's failure is not reported for this one. The
    // table takes over the entries just read and is a snapshot: later saves and deletions do not
    // show in it.
    lastError().clear();
    *table = mapistandin::handOut<IMAPITable>(
        new mapistandin::CTable(std::move(*entries), {PR_DISPLAY_NAME, PR_ENTRYID, PR_OBJECT_TYPE},
                                (flags & MAPI_UNICODE) != 0));
    return S_OK;
}

HRESULT CWabContainer::GetHierarchyTable(ULONG, IMAPITable** table)
{
    // The pointer is cleared even though the call is refused, so the caller is not left with an
    // old value.
    if (table)
        *table = nullptr;
    return MAPI_E_NO_SUPPORT;
}

HRESULT CWabContainer::OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid*,
                                 ULONG flags, ULONG* type, platform::IComponent** object)
{
    return openEntry(m_store, size, entryId, flags, type, object);
}

// Makes the entry in memory only: no file exists until the new object's SaveChanges, and releasing
// it before that leaves no trace.
HRESULT CWabContainer::CreateEntry(ULONG templateSize, const ENTRYID* templateId, ULONG,
                                   IMAPIProp** entry)
{
    if (!entry)
        return E_INVALIDARG;
    *entry = nullptr;
    const QByteArray chosen = bytesOf(templateSize, templateId);
    if (chosen != kMailUserTemplate && chosen != kListTemplate)
        return MAPI_E_INVALID_ENTRYID;
    PropertyBag properties;
    // The bag has no PR_ENTRYID, which is how WabStore::save knows that it must make an
    // identifier. A list is handed out as the same class as a person and differs only in this
    // type.
    properties.setLong(PR_OBJECT_TYPE,
                       std::int32_t(chosen == kListTemplate ? MAPI_DISTLIST : MAPI_MAILUSER));
    *entry =
        mapistandin::handOut<IMailUser>(new CWabMailUser(m_store, std::move(properties), true));
    return S_OK;
}

HRESULT CWabContainer::DeleteEntries(const ENTRYLIST* entries, ULONG)
{
    if (!entries)
        return E_INVALIDARG;
    const standinfaults::WriteHold hold(m_store->folder());
    if (const HRESULT refused = faultAnswer(m_store->folder(), StoreAccess::Write); refused != S_OK)
        return refused;
    bool all = true;
    for (ULONG index = 0; index < entries->cValues; ++index) {
        const SBinary& id = entries->lpbin[index];
        // The removal stands left of `&&`, so it runs even after an earlier one failed. Of three
        // entries with the second missing, the first and third are deleted and the answer is
        // MAPI_E_NOT_FOUND. An empty list answers S_OK.
        all = m_store->remove(QByteArray(reinterpret_cast<const char*>(id.lpb), qsizetype(id.cb)))
              && all;
    }
    return all ? S_OK : MAPI_E_NOT_FOUND;
}

CWabAddrBook::CWabAddrBook(std::shared_ptr<const WabStore> store)
    : m_store(std::move(store))
{
    m_properties.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_ADDRBOOK));
}

HRESULT CWabAddrBook::OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid*,
                                ULONG flags, ULONG* type, platform::IComponent** object)
{
    return openEntry(m_store, size, entryId, flags, type, object);
}

// Gives the container's identifier, which OpenEntry then opens. The caller owns the block and
// frees it with CWabObject::FreeBuffer, which uses the same allocator.
HRESULT CWabAddrBook::GetPAB(ULONG* size, ENTRYID** entryId)
{
    if (!size || !entryId)
        return E_INVALIDARG;
    const QByteArray id = WabStore::containerId();
    void* block = nullptr;
    // Neither output is set until the block exists, so a failed call leaves both as they were.
    if (mapistandin::allocateBuffer(ULONG(id.size()), &block) != S_OK)
        return MAPI_E_NOT_ENOUGH_MEMORY;
    std::memcpy(block, id.constData(), std::size_t(id.size()));
    *size = ULONG(id.size());
    *entryId = static_cast<ENTRYID*>(block);
    return S_OK;
}

HRESULT CWabObject::AllocateBuffer(ULONG size, void** block)
{
    return mapistandin::allocateBuffer(size, block);
}

// As usual in MAPI, a block linked to a parent is freed along with it and not on its own.
HRESULT CWabObject::AllocateMore(ULONG size, void* parent, void** block)
{
    return mapistandin::allocateMore(size, parent, block);
}

ULONG CWabObject::FreeBuffer(void* block)
{
    return mapistandin::freeBuffer(block);
}

} // namespace wabstandin
