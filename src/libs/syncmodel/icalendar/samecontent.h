#pragma once

#include "syncmodel/vobject/entry.h"

#include "platform/export.h"

namespace syncmodel {

/// Whether two calendar components say the same: the same kind and UID, the same properties
/// (name, parameters and value, in any order) and, alike, the same sub-components in the same
/// order. DTSTAMP, which each conversion writes anew, takes no part.
KAVREL_EXPORT bool SameContent(const CEntry& first, const CEntry& second);

} // namespace syncmodel
