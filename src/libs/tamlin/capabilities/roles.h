#pragma once

#include "tamlin/parameterkey.h"
#include "tamlin/process/mediakind.h"

namespace tamlin {

/// The subsets in which a capability lists the formats it takes and gives.
inline constexpr PerKind<KEY> kInputRole{KEY::audioIn, KEY::videoIn};
inline constexpr PerKind<KEY> kOutputRole{KEY::audioOut, KEY::videoOut};

} // namespace tamlin
