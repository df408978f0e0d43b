#include "phone/api/foldersync.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::FolderSync);
}

} // namespace

PHONE_WRAP_LIFETIME(FSyncAPI);
PHONE_WRAP(FSyncAPI_GetAPIVersion, 1);
PHONE_WRAP(DAOpenFolderSync, 2);
PHONE_WRAP(DACloseFolderSync, 1);
PHONE_WRAP(FolderSyncRegisterNotificationIF, 3);
PHONE_WRAP(FolderSyncRegisterFolderFilterIF, 3);
PHONE_WRAP(FolderSyncRegisterFileFilterIF, 3);
PHONE_WRAP(FolderSyncRegisterConflictResolverIF, 3);
PHONE_WRAP(FolderSyncItemCreate, 5);
PHONE_WRAP(FolderSyncItemClose, 1);
PHONE_WRAP(FolderSyncItemRegisterFolderPreDeleteIF, 3);
PHONE_WRAP(FolderSyncItemRegisterFilePreDeleteIF, 3);
PHONE_WRAP(FolderSyncSynchronize, 6);

} // namespace phone
