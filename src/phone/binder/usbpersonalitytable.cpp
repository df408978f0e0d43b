#include "phone/api/usbpersonality.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::UsbPersonality);
}

} // namespace

PHONE_WRAP_LIFETIME(UPAPI);
PHONE_WRAP(UPAPI_GetAPIVersion, 0);
PHONE_WRAP(UPAPI_OpenUSBPersonality, 2);
PHONE_WRAP(UPAPI_CloseUSBPersonality, 1);
PHONE_WRAP(UPAPI_QueryDeviceCount, 2);
PHONE_WRAP(UPAPI_QueryDevices, 3);
PHONE_WRAP(UPAPI_FreeDeviceDescriptor, 2);
PHONE_WRAP(UPAPI_GetConfigurationDescriptor, 3);
PHONE_WRAP(UPAPI_GetStringDescriptor, 5);
PHONE_WRAP(UPAPI_FreeStringDescriptor, 1);
PHONE_WRAP(UPAPI_GetPersonalityDescriptors, 3);
PHONE_WRAP(UPAPI_FreePersonalityDescriptors, 1);
PHONE_WRAP(UPAPI_SetPersonality, 3);
PHONE_WRAP(UPAPI_SendCommandToDevice, 4);

} // namespace phone
