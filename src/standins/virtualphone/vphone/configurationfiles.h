#pragma once

// The files in which the configuration server describes each phone that it has seen.

#include "virtualphone/core/phonestate.h"

namespace virtualphone {

void writeConfigurationFiles(const PhoneState& phone);
void removeConfigurationFiles(const PhoneState& phone);

} // namespace virtualphone
