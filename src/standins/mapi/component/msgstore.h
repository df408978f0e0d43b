#pragma once

#include "propobject.h"

#include <memory>

namespace mapistandin {

class CMsgStore final : public CPropObject<mapi::IMsgStore>
{
public:
    explicit CMsgStore(std::shared_ptr<mapistore::ProfileStore> store);

    HRESULT SaveChanges(ULONG flags) override;
    HRESULT OpenEntry(ULONG size, const mapi::ENTRYID* entryId, const platform::Guid* interfaceId,
                      ULONG flags, ULONG* type, platform::IComponent** object) override;
    HRESULT GetReceiveFolder(const char16_t* messageClass, ULONG flags, ULONG* size,
                             mapi::ENTRYID** entryId, char16_t** explicitClass) override;

protected:
    PropertyBag& properties() override { return m_properties; }
    mapistore::ProfileStore* namedStore() override { return m_store.get(); }
    bool isWritable() const override { return false; }

private:
    std::shared_ptr<mapistore::ProfileStore> m_store;
    PropertyBag m_properties;
};

/// The properties of the store as it shows them, also in the session's store table.
PropertyBag storeProperties(const mapistore::ProfileStore& store);

} // namespace mapistandin
