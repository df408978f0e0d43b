#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// Whether a property of an entry of that data type stays out of what is shown of the entry:
/// the bookkeeping properties (ids, revisions, categories and the like) are hidden, UID always;
/// a testing level with the debugging bit 0x1000 shows all the others. Names are compared
/// exactly.
KAVREL_EXPORT bool IsHiddenProperty(const QString& name, int dataType, std::uint16_t testingLevel);

} // namespace syncmodel
