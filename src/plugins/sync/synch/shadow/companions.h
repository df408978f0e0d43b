#pragma once

#include "sync/synch/shadow/describe.h"

#include <vector>

namespace synch {

/// The properties that a field-level write of the data type sends with each key property, which
/// the receiving side reads together: a start with its end, alarm and repeats.
std::vector<CompanionList> CompanionsOf(int type);

} // namespace synch
