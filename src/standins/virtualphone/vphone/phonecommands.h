#pragma once

// The commands that deal with a phone as a whole.

#include "virtualphone/vphone/command.h"

namespace virtualphone {

void runCreate(Arguments& arguments);
void runRemove(Arguments& arguments);
void runPlug(Arguments& arguments);
void runUnplug(Arguments& arguments);
void runSelect(Arguments& arguments);
void runList(Arguments& arguments);
void runDump(Arguments& arguments);
void runSet(Arguments& arguments);
void runFault(Arguments& arguments);

/// For the help: a line for each.
QString describeModels();
QString describeSettings();
QString describeFaults();

QJsonArray dumpMemories(const PhoneState& phone);
QJsonArray dumpHandles(const PhoneState& phone);
QJsonArray dumpApplications(const PhoneState& phone);

} // namespace virtualphone
