#include "tessaly/model/phone/aoloadfolders.h"

#include "phone/contentconnection.h"

#include <QMutexLocker>

CAO_LoadFolders::CAO_LoadFolders(CAsyncManager* manager, int dependency)
    : CAsyncOperation(manager, dependency)
{}

void CAO_LoadFolders::SetPhone(const QString& serial, bool generalInfo)
{
    m_serial = serial;
    m_generalInfo = generalInfo;
}

void CAO_LoadFolders::cancel()
{
    CAsyncOperation::cancel();
    m_wake.wakeAll();
}

void CAO_LoadFolders::run()
{
    if (isCancelled())
        return;
    {
        const QMutexLocker lock(&m_mutex);
        // Text and multimedia messages share their folders: the second target is asked only when
        // the first lists none.
        if (ReadTarget(phone::CA_TARGET_SMS_MESSAGES) == 0 && !isCancelled())
            ReadTarget(phone::CA_TARGET_MMS_MESSAGES);
    }
    if (!isCancelled())
        emit FoldersFinished();
}

int CAO_LoadFolders::ReadTarget(std::uint32_t target)
{
    QList<std::uint32_t> ids;
    QList<QString> names;
    QList<std::uint32_t> userIds;
    QList<QString> userNames;
    bool hasUserRoot = false;
    {
        const auto connection = phone::ContentConnection::open(m_serial, phone::Target(target));
        if (!connection)
            return 0;
        const auto root = connection->rootFolder();
        if (!root || root->id != phone::kFolderRoot)
            return 0;
        for (const phone::ContentFolder& folder : root->subFolders) {
            ids.append(folder.id);
            names.append(folder.name);
            if (folder.id != phone::kFolderUserRoot)
                continue;
            hasUserRoot = true;
            emit UserFoldersSupported(phone::kFolderUserRoot,
                                      (folder.options & phone::CA_FOLDER_ACCESS_WRITE_ITEM) != 0);
            for (const phone::ContentFolder& userFolder : folder.subFolders) {
                userIds.append(userFolder.id);
                userNames.append(userFolder.name);
            }
        }
    }

    if (!ids.isEmpty() && m_generalInfo && !hasUserRoot)
        emit UserFoldersSupported(phone::kFolderUserRoot, false);
    if (!ids.isEmpty())
        emit InsertFolder(&ids, &names);
    if (!userIds.isEmpty())
        emit InsertUserFolder(&userIds, &userNames);
    return int(ids.size() + userIds.size());
}
