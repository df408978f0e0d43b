#pragma once

// The phone's side of SyncML: the user's request for a sync, and what the client keeps.

#include "virtualphone/vphone/command.h"

namespace virtualphone {

void runSync(Arguments& arguments);
void runDock(Arguments& arguments);
/// Prints the items of a store one after the other, as the client sends them to a server.
void runExport(Arguments& arguments);

/// settings {name: value, "login" only as its user}, stores [{store, last, position, changes
/// [{uid, change}]}] where change is "added", "changed" or "deleted"
QJsonArray dumpSyncML(const PhoneState& phone);

} // namespace virtualphone
