#pragma once

// Whether the class of a card or a calendar entry keeps it from everyone but its owner.

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// Whether a store that marks an item private or not marks one of this class private: a
/// private one, and a confidential one, which no one but its owner may see either. The class is
/// compared as the item gives it, in capitals.
KAVREL_EXPORT bool IsPrivateClass(const QString& value);

} // namespace syncmodel
