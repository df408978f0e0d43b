#pragma once

#include "platform/export.h"

#include <string>

namespace mediagraph {

/// The ALSA device that sound goes to: the value of KAVREL_SOUND_DEVICE, or "default".
KAVREL_EXPORT std::string soundDeviceName();

/// Whether a device is named or the machine has a sound card. Opens nothing.
KAVREL_EXPORT bool hasSoundDevice();

} // namespace mediagraph
