/*
 * Declares the folder object and the function that builds a folder's properties, which serves both
 * the object itself and the rows of a hierarchy table. The object shares ownership of the store,
 * so the store lives at least as long as the folder.
 */
#pragma once

#include "propobject.h"

#include <memory>

namespace mapistandin {

class CFolder final : public CPropObject<mapi::IMAPIFolder, mapi::IMAPIContainer>
{
public:
    CFolder(std::shared_ptr<mapistore::ProfileStore> store, std::uint64_t number, bool writable);

    std::uint64_t number() const { return m_number; }

    HRESULT SaveChanges(ULONG flags) override;
    HRESULT GetContentsTable(ULONG flags, mapi::IMAPITable** table) override;
    HRESULT GetHierarchyTable(ULONG flags, mapi::IMAPITable** table) override;
    HRESULT OpenEntry(ULONG size, const mapi::ENTRYID* entryId, const platform::Guid* interfaceId,
                      ULONG flags, ULONG* type, platform::IComponent** object) override;
    HRESULT CreateMessage(const platform::Guid* interfaceId, ULONG flags,
                          mapi::IMessage** message) override;
    HRESULT CopyMessages(const mapi::ENTRYLIST* messages, const platform::Guid* interfaceId,
                         void* destination, ULONG uiParam, void* progress, ULONG flags) override;
    HRESULT DeleteMessages(const mapi::ENTRYLIST* messages, ULONG uiParam, void* progress,
                           ULONG flags) override;

protected:
    PropertyBag& properties() override { return m_properties; }
    mapistore::ProfileStore* namedStore() override { return m_store.get(); }
    // False even when m_writable is set: that flag is only passed on to the object that OpenEntry
    // makes for this same folder.
    bool isWritable() const override { return false; }

private:
    // Looked up anew on each call instead of being kept; null when the store knows no folder of
    // that number.
    const mapistore::FolderInfo* info() const { return m_store->folder(m_number); }
    /// The message's number when it lies in this folder.
    std::optional<std::uint64_t> ownMessage(const mapi::SBinary& entryId) const;

    std::shared_ptr<mapistore::ProfileStore> m_store;
    std::uint64_t m_number;
    bool m_writable;
    // Must stay below m_store and m_number: members are initialised in the order of declaration,
    // and the constructor fills this one from both.
    PropertyBag m_properties;
};

/// The properties of a folder as the store shows them.
PropertyBag folderProperties(const mapistore::ProfileStore& store,
                             const mapistore::FolderInfo& folder);

} // namespace mapistandin
