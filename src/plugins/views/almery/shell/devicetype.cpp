/*
 * Reads the phone's general record through the device manager and gives the entry editor a flag
 * that is false just for a phone that reports itself as basic. An empty IMEI, a failed open and a
 * failed read all end in true.
 */
#include "almery/shell/devicetype.h"

#include "almery/editor/entryeditor.h"
#include "phone/api/devices.h"
#include "phone/apiscope.h"

namespace almery {
namespace {

/// Whether the phone reports itself as a basic phone, which has the full calendar.
bool isBasicPhone(const QString& imei)
{
    // Declared first so that it is destroyed last, after the handle is closed.
    const phone::ApiScope api(phone::Api::Devices);
    phone::DMHandle handle = nullptr;
    if (!phone::succeeded(phone::SARVOpenDM(&handle)))
        return false;

    phone::DeviceGeneralRecord record;
    // The call gets the pointer's address, so the result is read through the pointer.
    void* pointer = &record;
    bool basic = false;
    if (phone::succeeded(phone::SARVGetDeviceInfo(handle,
                                                  reinterpret_cast<const char16_t*>(imei.utf16()),
                                                  phone::kInfoGeneral, &pointer))) {
        basic = pointer
                && static_cast<phone::DeviceGeneralRecord*>(pointer)->deviceType
                       == phone::kDeviceTypeBasic;
        phone::SARVFreeDeviceInfoStructure(phone::kInfoGeneral, pointer);
    }
    phone::SARVCloseDM(handle);
    return basic;
}

} // namespace

void checkDeviceType(const QString& imei)
{
    CEntryEditor::setDeviceTypeFlag(imei.isEmpty() || !isBasicPhone(imei));
}

} // namespace almery
