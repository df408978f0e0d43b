/*
 * Declares the session object and the profile administrator that callers reach through the MAPI
 * interfaces. The session's calls share one profile store and a flag that ends the session; the
 * administrator has no state of its own.
 */
#pragma once

#include "object.h"

#include "mapi/store/profilestore.h"

#include "mapi/api/interfaces.h"

#include <memory>

namespace mapistandin {

using mapi::HRESULT;
using mapi::ULONG;

/// A session on one profile. After Logoff every call answers MAPI_E_NOT_READY.
class CSession final : public CObject<mapi::IMAPISession>
{
public:
    explicit CSession(std::shared_ptr<mapistore::ProfileStore> store);

    HRESULT GetMsgStoresTable(ULONG flags, mapi::IMAPITable** table) override;
    HRESULT OpenMsgStore(ULONG uiParam, ULONG size, const mapi::ENTRYID* entryId,
                         const platform::Guid* interfaceId, ULONG flags,
                         mapi::IMsgStore** store) override;
    HRESULT OpenEntry(ULONG size, const mapi::ENTRYID* entryId, const platform::Guid* interfaceId,
                      ULONG flags, ULONG* type, platform::IComponent** object) override;
    HRESULT CompareEntryIDs(ULONG size1, const mapi::ENTRYID* entryId1, ULONG size2,
                            const mapi::ENTRYID* entryId2, ULONG flags, ULONG* same) override;
    HRESULT OpenAddressBook(ULONG uiParam, const platform::Guid* interfaceId, ULONG flags,
                            mapi::IAddrBook** book) override;
    HRESULT Logoff(ULONG uiParam, ULONG flags, ULONG reserved) override;

private:
    // Shared ownership: the store lives on while the session or another holder still refers to it.
    std::shared_ptr<mapistore::ProfileStore> m_store;
    // Set by Logoff and never cleared, so a session cannot be used again after it.
    bool m_loggedOff = false;
};

/// The profiles of the user.
class CProfAdmin final : public CObject<mapi::IProfAdmin>
{
public:
    // Reads the profiles afresh on each call, so a later table shows profiles added in between.
    HRESULT GetProfileTable(ULONG flags, mapi::IMAPITable** table) override;
};

} // namespace mapistandin
