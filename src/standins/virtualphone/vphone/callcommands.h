#pragma once

// The commands that let a call ring on a phone and end it, as its caller would.

#include "virtualphone/vphone/command.h"

namespace virtualphone {

void runRing(Arguments& arguments);
void runHangup(Arguments& arguments);

} // namespace virtualphone
