/*
 * Declares the objects that a program gets from an opened address book. The book and the container
 * both open entries through openEntry, and they and the people share one const WabStore, which
 * lives as long as any of them. Each keeps its properties in a bag of its own, and only a person
 * opened for writing can save it. The memory object stands apart from the store.
 */
#pragma once

// The address book's objects over one folder of contacts: the book itself, its one container of
// contacts, the people in it, and the object that hands out and frees their memory.

#include "wab/store/wabstore.h"

#include "mapi/component/propobject.h"

#include "wab/wabapi.h"

#include <memory>

namespace wabstandin {

using mapi::HRESULT;
using mapi::ULONG;
using mapistandin::CObject;
using mapistandin::CPropObject;
using mapistore::PropertyBag;
using wabstore::WabStore;

// A person or a distribution list, held as a private copy of its entry. Two objects opened on the
// same entry do not see each other's edits, and the one saved last replaces the file.
class CWabMailUser final : public CPropObject<mapi::IMailUser>
{
public:
    // A bag without PR_ENTRYID stands for a new entry, which gets its identifier at the first
    // save.
    CWabMailUser(std::shared_ptr<const WabStore> store, PropertyBag properties, bool writable);

    HRESULT SaveChanges(ULONG flags) override;

protected:
    PropertyBag& properties() override { return m_properties; }
    mapistore::ProfileStore* namedStore() override { return nullptr; }
    bool isComputed(ULONG id) const override;
    bool isWritable() const override { return m_writable; }

private:
    // Shared ownership lets a person be saved after the book and container it came from were
    // released.
    std::shared_ptr<const WabStore> m_store;
    PropertyBag m_properties;
    // Fixed when the object is made: an entry opened for reading must be opened again to change
    // it.
    bool m_writable;
};

/// Opens what an identifier names: the container or one of its entries.
HRESULT openEntry(const std::shared_ptr<const WabStore>& store, ULONG size,
                  const mapi::ENTRYID* entryId, ULONG flags, ULONG* type,
                  platform::IComponent** object);

// The container's own properties are fixed by its constructor, so SaveChanges is refused; its
// contents change through DeleteEntries and through the SaveChanges of people.
class CWabContainer final : public CPropObject<mapi::IABContainer, mapi::IMAPIContainer>
{
public:
    explicit CWabContainer(std::shared_ptr<const WabStore> store);

    // Agrees with isWritable below: there is no file in which the container's own properties could
    // be kept.
    HRESULT SaveChanges(ULONG) override { return mapi::MAPI_E_NO_SUPPORT; }
    HRESULT GetContentsTable(ULONG flags, mapi::IMAPITable** table) override;
    HRESULT GetHierarchyTable(ULONG flags, mapi::IMAPITable** table) override;
    HRESULT OpenEntry(ULONG size, const mapi::ENTRYID* entryId, const platform::Guid* interfaceId,
                      ULONG flags, ULONG* type, platform::IComponent** object) override;
    HRESULT CreateEntry(ULONG templateSize, const mapi::ENTRYID* templateId, ULONG flags,
                        mapi::IMAPIProp** entry) override;
    HRESULT DeleteEntries(const mapi::ENTRYLIST* entries, ULONG flags) override;

protected:
    PropertyBag& properties() override { return m_properties; }
    mapistore::ProfileStore* namedStore() override { return nullptr; }
    bool isWritable() const override { return false; }

private:
    std::shared_ptr<const WabStore> m_store;
    PropertyBag m_properties;
};

// The way in: GetPAB gives the container's identifier, and OpenEntry opens that or a person
// directly. Its own bag holds nothing but the object type.
class CWabAddrBook final : public CPropObject<mapi::IAddrBook>
{
public:
    explicit CWabAddrBook(std::shared_ptr<const WabStore> store);

    HRESULT SaveChanges(ULONG) override { return mapi::MAPI_E_NO_SUPPORT; }
    HRESULT OpenEntry(ULONG size, const mapi::ENTRYID* entryId, const platform::Guid* interfaceId,
                      ULONG flags, ULONG* type, platform::IComponent** object) override;
    // Refused without touching the output parameters, so a caller must look at the result before
    // reading them.
    HRESULT CreateOneOff(const char16_t*, const char16_t*, const char16_t*, ULONG, ULONG*,
                         mapi::ENTRYID**) override
    {
        return mapi::MAPI_E_NO_SUPPORT;
    }
    // The address list is left as the caller passed it, with no name resolved.
    HRESULT ResolveName(ULONG, ULONG, const char16_t*, mapi::ADRLIST*) override
    {
        return mapi::MAPI_E_NO_SUPPORT;
    }
    HRESULT GetPAB(ULONG* size, mapi::ENTRYID** entryId) override;

protected:
    PropertyBag& properties() override { return m_properties; }
    mapistore::ProfileStore* namedStore() override { return nullptr; }
    bool isWritable() const override { return false; }

private:
    std::shared_ptr<const WabStore> m_store;
    PropertyBag m_properties;
};

// Holds no state, so any instance can free a block that another one, or GetPAB, has allocated.
class CWabObject final : public CObject<wab::IWABObject>
{
public:
    HRESULT AllocateBuffer(ULONG size, void** block) override;
    HRESULT AllocateMore(ULONG size, void* parent, void** block) override;
    ULONG FreeBuffer(void* block) override;
};

} // namespace wabstandin
