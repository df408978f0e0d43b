#include "phone/api/devices.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::Devices);
}

} // namespace

PHONE_WRAP_LIFETIME(DMAPI);
PHONE_WRAP(DMAPI_GetAPIVersion, 0);
PHONE_WRAP(SARVOpenDM, 1);
PHONE_WRAP(SARVCloseDM, 1);
PHONE_WRAP(SARVSetDeviceListOption, 3);
PHONE_WRAP(SARVRefreshDeviceList, 2);
PHONE_WRAP(SARVGetDeviceCount, 2);
PHONE_WRAP(SARVGetDevices, 3);
PHONE_WRAP(SARVGetDevice, 3);
PHONE_WRAP(SARVFreeDeviceStructure, 2);
PHONE_WRAP(SARVRenameFriendlyName, 3);
PHONE_WRAP(SARVRegisterNotifyCallback, 3);
PHONE_WRAP(SARVRegisterDMNotifyIF, 3);
PHONE_WRAP(SARVGetDeviceInfo, 4);
PHONE_WRAP(SARVFreeDeviceInfoStructure, 2);
PHONE_WRAP(SARVGetDeviceServiceInfo, 4);
PHONE_WRAP(SARVFreeDeviceServiceInfoStructure, 1);
PHONE_WRAP(SARVInstallDeviceService, 5);
PHONE_WRAP(SARVSearchDevices, 6);
PHONE_WRAP(SARVFreeConnectionInfoStructures, 2);
PHONE_WRAP(SARVChangeDeviceTrustedState, 5);
PHONE_WRAP(SARVModemConfig, 6);
PHONE_WRAP(SARVFreeModemConfigData, 2);

} // namespace phone
