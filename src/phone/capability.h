#pragma once

#include "platform/export.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace phone {

/// Which of an item's value elements counts when a capability document gives it several.
enum class CapabilityPick {
    FirstElement, ///< The first element of the tag; nothing when its text is not a number.
    LastNumber,   ///< The last element of the tag whose text is a number.
};

struct CapabilityValue
{
    std::uint32_t id = 0; ///< The item's "value" attribute; 0xFFFFFFFF when it is not a number.
    int value = 0;
};

/// Each `<item value="id"><valueTag>n</valueTag></item>` below the root's `section` children,
/// in document order; tags compare trimmed and in any case. Empty for an empty document or one
/// that is not well-formed.
KAVREL_EXPORT std::vector<CapabilityValue> capabilityValues(const QString& document,
                                                            QStringView section,
                                                            QStringView valueTag,
                                                            CapabilityPick pick);

/// The longest text that each field of a calendar takes (`field_data`, `max_length`).
KAVREL_EXPORT std::vector<CapabilityValue> fieldLengths(const QString& document,
                                                        CapabilityPick pick);

} // namespace phone
