#include "phone/api/files.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::Files);
}

} // namespace

PHONE_WRAP_LIFETIME(FSAPI);
PHONE_WRAP(FSAPI_GetAPIVersion, 0);
PHONE_WRAP(SARVOpenFS, 4);
PHONE_WRAP(SARVCloseFS, 1);
PHONE_WRAP(SARVRegisterFSNotifyCallback, 3);
PHONE_WRAP(SARVRegisterFSNotifyIF, 3);
PHONE_WRAP(SARVCancel, 1);
PHONE_WRAP(SARVRefreshDeviceMemoryValues, 1);
PHONE_WRAP(SARVGetMemoryTypes, 2);
PHONE_WRAP(SARVGetMemoryValues, 5);
PHONE_WRAP(SARVFindBegin, 4);
PHONE_WRAP(SARVFindNextFolder, 2);
PHONE_WRAP(SARVFindNextFile, 2);
PHONE_WRAP(SARVFindEnd, 1);
PHONE_WRAP(SARVFreeFolderInfoStructure, 1);
PHONE_WRAP(SARVFreeFileInfoStructure, 1);
PHONE_WRAP(SARVCreateFolder, 3);
PHONE_WRAP(SARVDeleteFolder, 4);
PHONE_WRAP(SARVRenameFolder, 4);
PHONE_WRAP(SARVGetFolderInfo, 6);
PHONE_WRAP(SARVFreeFolderContentStructure, 1);
PHONE_WRAP(SARVGetFileInfo, 4);
PHONE_WRAP(SARVGetFileMetadata, 6);
PHONE_WRAP(SARVFreeFileMetadataStructure, 2);
PHONE_WRAP(SARVDeleteFile, 3);
PHONE_WRAP(SARVRenameFile, 4);
PHONE_WRAP(SARVCopyFile, 5);
PHONE_WRAP(SARVReadFile, 5);
PHONE_WRAP(SARVWriteFile, 4);
PHONE_WRAP(SARVAllocFileDataMemory, 1);
PHONE_WRAP(SARVFreeFileDataMemory, 1);
PHONE_WRAP(SARVInstallApplication, 6);
PHONE_WRAP(SARVSetCurrentFolder, 2);
PHONE_WRAP(SARVGetCurrentFolder, 2);
PHONE_WRAP(SARVMoveFolder, 5);
PHONE_WRAP(SARVCopyFolder, 5);
PHONE_WRAP(SARVMoveFile, 5);
PHONE_WRAP(SARVReadFileInBlocks, 6);
PHONE_WRAP(SARVWriteFileInBlocks, 6);
PHONE_WRAP(SARVListApplications, 4);
PHONE_WRAP(SARVUninstallApplication, 4);
PHONE_WRAP(SARVFreeApplicationInfoStructures, 2);
PHONE_WRAP(SARVConvertFile, 4);
PHONE_WRAP(SARVGetConvertFileTypes, 3);
PHONE_WRAP(SARVFreeConvertFileTypes, 2);

} // namespace phone
