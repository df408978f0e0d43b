#include "phone/api/calls.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::Calls);
}

} // namespace

PHONE_WRAP_LIFETIME(CCAPI);
PHONE_WRAP(CCAPI_GetAPIVersion, 1);
PHONE_WRAP(CCAPI_OpenHandle, 4);
PHONE_WRAP(CCAPI_CloseHandle, 1);
PHONE_WRAP(CCAPI_CreateCall, 6);
PHONE_WRAP(CCAPI_AnswerCall, 4);
PHONE_WRAP(CCAPI_ReleaseCall, 4);
PHONE_WRAP(CCAPI_RegisterNotifyIF, 3);
PHONE_WRAP(CCAPI_ControlCall, 5);
PHONE_WRAP(CCAPI_GetCallStatus, 4);
PHONE_WRAP(CCAPI_FreeCallInfoStruct, 1);
PHONE_WRAP(CCAPI_SendDTMF, 5);

} // namespace phone
