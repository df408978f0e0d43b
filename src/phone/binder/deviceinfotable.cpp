#include "phone/api/deviceinfo.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::DeviceInfo);
}

} // namespace

PHONE_WRAP_LIFETIME(DIAPI);
PHONE_WRAP(DIAPI_GetAPIVersion, 1);
PHONE_WRAP(DIAPI_OpenHandle, 4);
PHONE_WRAP(DIAPI_CloseHandle, 1);
PHONE_WRAP(DIAPI_GetDeviceInfo, 3);
PHONE_WRAP(DIAPI_FreeDeviceInfo, 1);
PHONE_WRAP(DIAPI_GetPlatformInfo, 3);
PHONE_WRAP(DIAPI_GetBatteryInfo, 4);
PHONE_WRAP(DIAPI_GetNetworkLevel, 3);
PHONE_WRAP(DIAPI_GetOperatorInfo, 3);
PHONE_WRAP(DIAPI_FreeOperatorInfo, 1);
PHONE_WRAP(DIAPI_RegisterNotifyIF, 4);
PHONE_WRAP(DIAPI_GetDeviceTime, 3);

} // namespace phone
