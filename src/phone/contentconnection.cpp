#include "phone/contentconnection.h"

namespace phone {
namespace {

ContentFolder toFolder(const FolderInfoRecord& record)
{
    ContentFolder folder{record.folderId, record.options, fromWide(record.name), {}};
    for (const FolderInfoRecord& subFolder : std::span(record.subFolders, record.subFolderCount))
        folder.subFolders.push_back(toFolder(subFolder));
    return folder;
}

} // namespace

ContentConnection::ContentConnection(ApiScope api, CAHandle handle)
    : m_api(std::move(api))
    , m_handle(handle)
{}

Result<ContentConnection> ContentConnection::open(const QString& serial, Target target)
{
    ApiScope api(Api::Content);
    if (!api)
        return api.code();
    std::uint32_t media = kMediaAny;
    CAHandle handle = nullptr;
    if (const Code code =
            DAOpenCA(wide(serial), &media, static_cast<std::uint32_t>(target), &handle);
        failed(code))
        return code;
    return ContentConnection(std::move(api), handle);
}

Result<QString> ContentConnection::capability() const
{
    CapabilityData data;
    if (const Code code = CAGetContentCapability(handle(), 0, kCapabilityXml, &data); failed(code))
        return code;
    QByteArray text = fromBytes(data.data, data.dataLength);
    CAFreeContentCapability(handle(), kCapabilityXml, &data);
    text.removeIf([](char byte) { return byte == '\0'; });
    return QString::fromUtf8(text);
}

Result<ContentFolder> ContentConnection::rootFolder() const
{
    Filled<FolderInfoRecord, CAFreeFolderInfoStructure> root;
    if (const Code code = CAGetFolderInfo(handle(), root.out()); failed(code))
        return code;
    return toFolder(*root);
}

Result<IdList> ContentConnection::list(std::uint32_t folderId, std::uint32_t options) const
{
    IdList list;
    if (const Code code = CAGetIDList(handle(), folderId, options, list.out()); failed(code))
        return code;
    return list;
}

Result<ContentOperation> ContentConnection::begin() const
{
    return ContentOperation::begin(handle());
}

Result<Registration> ContentConnection::listen(ICANotify* listener) const
{
    return registerListener(CARegisterNotifyIF, handle(), listener);
}

Code ContentConnection::findContacts(const CA_DATA_CONTACT& filter, std::uint32_t options,
                                     const std::function<bool(const CA_DATA_CONTACT&)>& visit) const
{
    return phone::findContacts(handle(), filter, options, visit);
}

Code findContacts(CAHandle handle, const CA_DATA_CONTACT& filter, std::uint32_t options,
                  const std::function<bool(const CA_DATA_CONTACT&)>& visit)
{
    CAFindHandle find = nullptr;
    if (const Code code = CAFindBegin(handle, options, &filter, &find); failed(code))
        return code;
    const UniqueHandle<CAFindHandle, CAFindEnd> owner(find);

    while (true) {
        Item<CA_DATA_CONTACT> contact(handle);
        if (const Code code = CAFindNext(find, kFormatRecord, contact.out()); failed(code))
            return code == ESARV_ALL_LISTED ? SARV_OK : code;
        if (!visit(*contact))
            return SARV_OK;
    }
}

} // namespace phone
