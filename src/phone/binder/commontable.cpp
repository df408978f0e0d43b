#include "phone/api/common.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::Common);
}

/// The common functions lie in one library with device management and the file system, and free
/// what those hand out, so a user of either need not initialise them as well.
binder::ApiFamily& anyLoadedFamily()
{
    using enum binder::FamilyId;
    for (const binder::FamilyId id : {Common, Devices, Files}) {
        if (binder::familyOf(id).isLoaded())
            return binder::familyOf(id);
    }
    return family();
}

} // namespace

PHONE_WRAP_LIFETIME(CFAPI);
PHONE_WRAP(CFAPI_GetAPIVersion, 0);
PHONE_WRAP_WITH(anyLoadedFamily(), SARVAllocString, 1);
PHONE_WRAP_WITH(anyLoadedFamily(), SARVAllocStringMB, 1);
PHONE_WRAP_WITH(anyLoadedFamily(), SARVFreeString, 1);
PHONE_WRAP_WITH(anyLoadedFamily(), SARVAllocMemory, 1);
PHONE_WRAP_WITH(anyLoadedFamily(), SARVFreeMemory, 2);

} // namespace phone
