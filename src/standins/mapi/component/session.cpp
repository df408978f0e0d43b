/*
 * Answers the calls on a logged-on session and lists the user's profiles. The session holds one
 * shared profile store, which it passes to the message stores, address books and entries it opens.
 * Its calls test the logged-off flag before anything else, then their arguments, and fill the
 * caller's out pointer only on success. The profile table needs no session: it is built from the
 * profiles found on disk.
 */
#include "session.h"

#include "addressbook.h"
#include "entries.h"
#include "msgstore.h"
#include "table.h"

namespace mapistandin {

using namespace mapi;

CSession::CSession(std::shared_ptr<mapistore::ProfileStore> store)
    : m_store(std::move(store))
{}

HRESULT CSession::GetMsgStoresTable(ULONG flags, IMAPITable** table)
{
    if (m_loggedOff)
        return MAPI_E_NOT_READY;
    if (!table)
        return E_INVALIDARG;
    // The session knows one store, so the table has one row, built from the store's properties at
    // the time of the call.
    std::vector<mapistore::PropertyBag> rows{storeProperties(*m_store)};
    *table = handOut<IMAPITable>(new CTable(std::move(rows),
                                            {PR_ENTRYID, PR_DISPLAY_NAME, PR_DEFAULT_STORE},
                                            (flags & MAPI_UNICODE) != 0));
    return S_OK;
}

HRESULT CSession::OpenMsgStore(ULONG, ULONG size, const ENTRYID* entryId, const platform::Guid*,
                               ULONG, IMsgStore** store)
{
    if (m_loggedOff)
        return MAPI_E_NOT_READY;
    if (!store || !entryId || !size)
        return E_INVALIDARG;
    // Entry identifiers are compared byte for byte; an identifier of another profile's store gives
    // MAPI_E_NOT_FOUND.
    if (bytesOfEntryId(size, entryId) != m_store->storeEntryId())
        return MAPI_E_NOT_FOUND;
    *store = handOut<IMsgStore>(new CMsgStore(m_store));
    return S_OK;
}

HRESULT CSession::OpenEntry(ULONG size, const ENTRYID* entryId, const platform::Guid*, ULONG flags,
                            ULONG* type, platform::IComponent** object)
{
    if (m_loggedOff)
        return MAPI_E_NOT_READY;
    // The store's own identifier is answered here with the store object itself; other identifiers
    // go on to openStoreEntry, along with the unchecked out pointers.
    if (bytesOfEntryId(size, entryId) == m_store->storeEntryId()) {
        if (!type || !object)
            return E_INVALIDARG;
        *type = MAPI_STORE;
        *object = handOut<IMsgStore>(new CMsgStore(m_store));
        return S_OK;
    }
    return openStoreEntry(m_store, size, entryId, flags, type, object);
}

HRESULT CSession::CompareEntryIDs(ULONG size1, const ENTRYID* entryId1, ULONG size2,
                                  const ENTRYID* entryId2, ULONG, ULONG* same)
{
    if (m_loggedOff)
        return MAPI_E_NOT_READY;
    if (!same || !entryId1 || !entryId2)
        return E_INVALIDARG;
    *same = bytesOfEntryId(size1, entryId1) == bytesOfEntryId(size2, entryId2) ? 1 : 0;
    return S_OK;
}

HRESULT CSession::OpenAddressBook(ULONG, const platform::Guid*, ULONG, IAddrBook** book)
{
    if (m_loggedOff)
        return MAPI_E_NOT_READY;
    if (!book)
        return E_INVALIDARG;
    *book = handOut<IAddrBook>(new CAddrBook(m_store));
    return S_OK;
}

HRESULT CSession::Logoff(ULONG, ULONG, ULONG)
{
    if (m_loggedOff)
        return MAPI_E_NOT_READY;
    // Only the flag changes. The session keeps its reference to the store until it is destroyed,
    // and a second Logoff is answered with MAPI_E_NOT_READY.
    m_loggedOff = true;
    return S_OK;
}

HRESULT CProfAdmin::GetProfileTable(ULONG flags, IMAPITable** table)
{
    if (!table)
        return E_INVALIDARG;
    // Stays -1 when no profile is marked as default, and then no row gets a true
    // PR_DEFAULT_PROFILE. With two names and an index of 1, only the second row does.
    int defaultIndex = -1;
    const QStringList names = mapistore::profileNames(&defaultIndex);
    std::vector<mapistore::PropertyBag> rows;
    for (qsizetype index = 0; index < names.size(); ++index) {
        mapistore::PropertyBag row;
        row.setText(PR_DISPLAY_NAME, names[index]);
        row.setBoolean(PR_DEFAULT_PROFILE, index == defaultIndex);
        rows.push_back(std::move(row));
    }
    *table = handOut<IMAPITable>(new CTable(std::move(rows), {PR_DISPLAY_NAME, PR_DEFAULT_PROFILE},
                                            (flags & MAPI_UNICODE) != 0));
    return S_OK;
}

} // namespace mapistandin
