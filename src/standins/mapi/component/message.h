#pragma once

#include "propobject.h"

#include <functional>
#include <memory>

namespace mapistandin {

/// A message of a folder, or a message embedded in an attachment. Changes are kept by
/// SaveChanges: a message of a folder replaces its file, an embedded one hands itself to its
/// attachment.
class CMessage final : public CPropObject<mapi::IMessage>
{
public:
    using SaveFunction = std::function<void(const mapistore::MessageData&)>;

    /// A message of the folder; a new one has no file yet.
    CMessage(std::shared_ptr<mapistore::ProfileStore> store, std::uint64_t folder,
             std::uint64_t number, mapistore::MessageData data, bool isNew, bool writable);
    /// An embedded message, which holds `attachment`.
    CMessage(std::shared_ptr<mapistore::ProfileStore> store, platform::IComponent* attachment,
             mapistore::MessageData data, bool writable, SaveFunction save);
    ~CMessage() override;

    HRESULT SaveChanges(ULONG flags) override;
    HRESULT GetAttachmentTable(ULONG flags, mapi::IMAPITable** table) override;
    HRESULT OpenAttach(ULONG number, const platform::Guid* interfaceId, ULONG flags,
                       mapi::IAttach** attachment) override;
    HRESULT CreateAttach(const platform::Guid* interfaceId, ULONG flags, ULONG* number,
                         mapi::IAttach** attachment) override;
    HRESULT DeleteAttach(ULONG number, ULONG uiParam, void* progress, ULONG flags) override;
    HRESULT GetRecipientTable(ULONG flags, mapi::IMAPITable** table) override;
    HRESULT ModifyRecipients(ULONG flags, const mapi::ADRLIST* recipients) override;
    HRESULT SubmitMessage(ULONG flags) override;
    HRESULT SetReadFlag(ULONG flags) override;

protected:
    PropertyBag& properties() override { return m_data.properties; }
    PropertyBag shownProperties() override;
    mapistore::ProfileStore* namedStore() override { return m_store.get(); }
    bool isComputed(ULONG id) const override;
    bool isWritable() const override { return m_writable; }

private:
    /// The folder that holds the message's file now, which a hand edit may have changed.
    HRESULT currentFolder(const mapistore::FolderInfo*& folder) const;
    void keepAttachment(const mapistore::Attachment& attachment);
    bool isStored() const { return !m_attachment; }

    std::shared_ptr<mapistore::ProfileStore> m_store;
    std::uint64_t m_folder = 0;
    std::uint64_t m_number = 0;
    mapistore::MessageData m_data;
    bool m_isNew = false;
    bool m_writable = false;
    platform::IComponent* m_attachment = nullptr;
    SaveFunction m_save;
    ULONG m_nextAttachment = 0;
};

} // namespace mapistandin
