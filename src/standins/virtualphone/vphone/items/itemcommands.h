#pragma once

// The commands that put items on a phone or change them, plugged in or not.

#include "virtualphone/vphone/command.h"

namespace virtualphone {

void runImport(Arguments& arguments);
void runDeliver(Arguments& arguments);
void runSeed(Arguments& arguments);
void runDemo(Arguments& arguments);
void runEdit(Arguments& arguments);
void runDelete(Arguments& arguments);

} // namespace virtualphone
