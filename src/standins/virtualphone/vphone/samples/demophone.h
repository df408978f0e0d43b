#pragma once

#include "virtualphone/core/phonestate.h"

namespace virtualphone {

/// Plugs in and selects the phone that shows the suite off, after making it if there is none.
/// Throws a CommandError when that fails.
PhoneState provideDemoPhone();

} // namespace virtualphone
