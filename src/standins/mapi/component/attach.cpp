#include "attach.h"

#include "message.h"

namespace mapistandin {

using namespace mapi;

std::int32_t attachmentSize(const mapistore::Attachment& attachment)
{
    if (attachment.embedded)
        return std::int32_t(mapistore::encodeMessageFile(*attachment.embedded).size());
    return std::int32_t(attachment.properties.binary(PR_ATTACH_DATA_BIN).size());
}

CAttach::CAttach(platform::IComponent* message, std::shared_ptr<mapistore::ProfileStore> store,
                 mapistore::Attachment attachment, bool writable, SaveFunction save)
    : m_message(message)
    , m_store(std::move(store))
    , m_attachment(std::move(attachment))
    , m_writable(writable)
    , m_save(std::move(save))
{
    m_message->addRef();
}

CAttach::~CAttach()
{
    m_message->release();
}

HRESULT CAttach::SaveChanges(ULONG)
{
    if (!m_writable)
        return MAPI_E_NO_ACCESS;
    m_save(m_attachment);
    return S_OK;
}

PropertyBag CAttach::shownProperties()
{
    PropertyBag bag = m_attachment.properties;
    bag.setLong(PR_ATTACH_NUM, std::int32_t(m_attachment.number));
    bag.setLong(PR_ATTACH_SIZE, attachmentSize(m_attachment));
    bag.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_ATTACH));
    return bag;
}

bool CAttach::isComputed(ULONG id) const
{
    return id == PROP_ID(PR_ATTACH_NUM) || id == PROP_ID(PR_ATTACH_SIZE)
           || id == PROP_ID(PR_OBJECT_TYPE);
}

HRESULT CAttach::openObject(ULONG tag, const platform::Guid& interfaceId, ULONG flags,
                            platform::IComponent** object)
{
    if (PROP_ID(tag) != PROP_ID(PR_ATTACH_DATA_OBJ) || interfaceId != IMessage::kInterfaceId)
        return MAPI_E_NO_SUPPORT;
    const bool create = (flags & MAPI_CREATE) != 0;
    if (!m_attachment.embedded && !create)
        return MAPI_E_NOT_FOUND;
    if (create && !m_writable)
        return MAPI_E_NO_ACCESS;
    mapistore::MessageData data =
        m_attachment.embedded ? m_attachment.embedded->deepCopy() : mapistore::MessageData{};
    auto* message = new CMessage(
        m_store, this, std::move(data), m_writable && (flags & (MAPI_CREATE | MAPI_MODIFY)),
        [this](const mapistore::MessageData& saved) {
            m_attachment.embedded = std::make_shared<mapistore::MessageData>(saved.deepCopy());
            m_attachment.properties.setLong(PR_ATTACH_METHOD, std::int32_t(ATTACH_EMBEDDED_MSG));
            m_attachment.properties.remove(PROP_ID(PR_ATTACH_DATA_BIN));
        });
    *object = handOut<IMessage>(message);
    return S_OK;
}

} // namespace mapistandin
