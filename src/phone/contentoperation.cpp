#include "phone/contentoperation.h"

#include <span>

namespace phone {

Code CommitResult::firstFailure() const
{
    if (failed(code))
        return code;
    for (const CommittedItem& item : items) {
        if (item.status != SARV_OK)
            return item.status;
    }
    return SARV_OK;
}

ContentOperation::ContentOperation(CAHandle connection, CAOperationHandle handle)
    : m_connection(connection)
    , m_handle(handle)
{}

Result<ContentOperation> ContentOperation::begin(CAHandle connection)
{
    CAOperationHandle handle = nullptr;
    if (const Code code = CABeginOperation(connection, 0, &handle); failed(code))
        return code;
    return ContentOperation(connection, handle);
}

Code ContentOperation::remove(const CA_ITEM_ID& id) const
{
    return CADeleteItem(handle(), &id, 0);
}

Code ContentOperation::createFolder(const QString& name) const
{
    const CA_ITEM_ID parent{.folderId = kFolderUserRoot};
    return CACreateFolder(handle(), &parent, wide(fromWide(kUserRootName) + u'\\' + name));
}

Code ContentOperation::renameFolder(std::uint32_t folderId, const QString& name) const
{
    const CA_ITEM_ID folder{.folderId = folderId};
    return CARenameFolder(handle(), &folder, wide(name));
}

Code ContentOperation::removeFolder(std::uint32_t folderId) const
{
    const CA_ITEM_ID folder{.folderId = folderId};
    return CADeleteFolder(handle(), &folder);
}

CommitResult ContentOperation::commit() const
{
    Filled<ItemIdList, CAFreeIdListStructure> list;
    CommitResult result{.code = CACommitOperations(handle(), list.out())};
    for (const CA_ITEM_ID& id : std::span(list->ids, list->count))
        result.items.push_back({uidOf(id), id.folderId, id.temporaryId, toCode(id.status)});
    return result;
}

Result<Registration> ContentOperation::listen(ICAOperationNotify* listener) const
{
    return registerListener(CARegisterOperationNotifyIF, handle(), listener);
}

} // namespace phone
