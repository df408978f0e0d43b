#pragma once

#include "propobject.h"

#include <functional>
#include <memory>

namespace mapistandin {

/// One attachment of an open message; its SaveChanges hands it to the message, which keeps it
/// with its own SaveChanges.
class CAttach final : public CPropObject<mapi::IAttach>
{
public:
    using SaveFunction = std::function<void(const mapistore::Attachment&)>;

    CAttach(platform::IComponent* message, std::shared_ptr<mapistore::ProfileStore> store,
            mapistore::Attachment attachment, bool writable, SaveFunction save);
    ~CAttach() override;

    HRESULT SaveChanges(ULONG flags) override;

protected:
    PropertyBag& properties() override { return m_attachment.properties; }
    PropertyBag shownProperties() override;
    mapistore::ProfileStore* namedStore() override { return m_store.get(); }
    bool isComputed(ULONG id) const override;
    bool isWritable() const override { return m_writable; }
    HRESULT openObject(ULONG tag, const platform::Guid& interfaceId, ULONG flags,
                       platform::IComponent** object) override;

private:
    platform::IComponent* m_message;
    std::shared_ptr<mapistore::ProfileStore> m_store;
    mapistore::Attachment m_attachment;
    bool m_writable;
    SaveFunction m_save;
};

/// The attachment's size as the table shows it.
std::int32_t attachmentSize(const mapistore::Attachment& attachment);

} // namespace mapistandin
