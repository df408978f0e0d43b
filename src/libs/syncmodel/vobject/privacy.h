#pragma once

// Whether the class of a card or a calendar entry keeps it from everyone but its owner.

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// Whether a store that marks an item private or not marks one of this class private: a
/// private one, and a confidential one, which no one but its owner may see either. The class is
/// compared as the item gives it, in capitals.
KAVREL_EXPORT bool IsPrivateClass(const QString& value);

/// Whether the property `name` with `value` is a class that says only what an item of no class
/// means, public: a store that keeps no class loses nothing by leaving it out.
KAVREL_EXPORT bool IsPublicClass(const QString& name, const QString& value);

} // namespace syncmodel
