#pragma once

// A plugged phone as the computer shows a portable device: a key among the plugged devices, and an
// entry among the desktop's volumes, named as the phone is, that opens its first memory.

#include "virtualphone/core/phonestate.h"

namespace virtualphone {

void showAsPortableDevice(const PhoneState& phone);
void hideAsPortableDevice(const PhoneState& phone);

} // namespace virtualphone
