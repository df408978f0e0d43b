#pragma once

// The commands that put items on a phone, plugged in or not.

#include "virtualphone/vphone/command.h"

namespace virtualphone {

void runImport(Arguments& arguments);
void runDeliver(Arguments& arguments);
void runSeed(Arguments& arguments);
void runDemo(Arguments& arguments);

} // namespace virtualphone
