#pragma once

// Filling and freeing the records that describe a phone.

#include "phone/api/devices.h"
#include "virtualphone/core/phonestate.h"

namespace virtualphone {

/// Empty for a phone in the wrong USB mode, which lists without it.
QString listedSerial(const PhoneState& state);
/// The address of its USB connection, which names the phone to the USB personality functions.
QString usbIdentifier(const PhoneState& state);

phone::PhoneDeviceRecord makeDeviceRecord(const PhoneState& state);
void freeDeviceRecord(phone::PhoneDeviceRecord& record);

/// Fills `record`, which it allocates first when that is null and the kind allows it.
phone::Code fillDeviceInfo(const PhoneState& state, std::uint32_t kind, void*& record);
phone::Code freeDeviceInfo(std::uint32_t kind, void* record);

void fillServiceList(const PhoneState& state, phone::DeviceServiceList& list);
void freeServiceList(phone::DeviceServiceList& list);

} // namespace virtualphone
