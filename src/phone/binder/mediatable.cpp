#include "phone/api/media.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::Media);
}

} // namespace

PHONE_WRAP_LIFETIME(MCAPI);
PHONE_WRAP(MCAPI_GetAPIVersion, 0);
PHONE_WRAP(SARVOpenMM, 2);
PHONE_WRAP(SARVCloseMM, 1);
PHONE_WRAP(SARVMMGetMedia, 3);
PHONE_WRAP(SARVMMSetMedia, 2);
PHONE_WRAP(SARVMMFreeMediaStructures, 2);
PHONE_WRAP(MCAPI_GetMediaInfo, 3);
PHONE_WRAP(MCAPI_FreeMediaInfo, 1);
PHONE_WRAP(SARVRegisterMMNotifyCallback, 3);
PHONE_WRAP(SARVRegisterMCNotifyIF, 3);

} // namespace phone
