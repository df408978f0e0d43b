#include "phone/api/content.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::Content);
}

} // namespace

PHONE_WRAP_LIFETIME(CAAPI);
PHONE_WRAP(CAGetAPIVersion, 0);
PHONE_WRAP(DAOpenCA, 4);
PHONE_WRAP(DACloseCA, 1);
PHONE_WRAP(CARegisterNotifyIF, 3);
PHONE_WRAP(CAGetContentCapability, 4);
PHONE_WRAP(CAFreeContentCapability, 3);
PHONE_WRAP(CAGetFolderInfo, 2);
PHONE_WRAP(CAFreeFolderInfoStructure, 1);
PHONE_WRAP(CAGetIDList, 4);
PHONE_WRAP(CAFreeIdListStructure, 1);
PHONE_WRAP(CABeginOperation, 3);
PHONE_WRAP(CAEndOperation, 1);
PHONE_WRAP(CARegisterOperationNotifyIF, 3);
PHONE_WRAP(CAReadItem, 5);
PHONE_WRAP(CAFreeItemData, 3);
PHONE_WRAP(CAWriteItem, 5);
PHONE_WRAP(CADeleteItem, 3);
PHONE_WRAP(CACreateFolder, 3);
PHONE_WRAP(CADeleteFolder, 2);
PHONE_WRAP(CARenameFolder, 3);
PHONE_WRAP(CACommitOperations, 2);
PHONE_WRAP(CAFindBegin, 4);
PHONE_WRAP(CAFindNext, 3);
PHONE_WRAP(CAFindEnd, 1);
PHONE_WRAP(CAGetFolderInfo2, 3);
PHONE_WRAP(CAGetIDList2, 4);
PHONE_WRAP(CAGetFolderPath, 3);
PHONE_WRAP(CAWriteField, 4);
PHONE_WRAP(CADeleteField, 4);
PHONE_WRAP(CARegisterNotifyCallback, 3);
PHONE_WRAP(CARegisterOperationCallback, 3);
PHONE_WRAP(CAChangeLogReadBegin, 4);
PHONE_WRAP(CAChangeLogReadNext, 2);
PHONE_WRAP(CAChangeLogReadEnd, 2);
PHONE_WRAP(CAFreeChangeLogItem, 2);

} // namespace phone
