#pragma once

#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "platform/export.h"

#include <cstdint>
#include <optional>

namespace syncmodel {
class CSMLDeviceObject;
} // namespace syncmodel

namespace duzezudaruzi {

/// The largest property size that a SyncML 1.0 or 1.1 phone declares for a store of the data
/// type, and the size limit of the sync session that it goes to.
struct DeclaredPropertySize
{
    PropertySizeSlot slot;
    std::int32_t size;
};

/// Reads the flat capabilities of the phone's description for the content type of the data type,
/// compared without regard to case. In each matching content type the property named "Size"
/// gives its size, even 0; failing that the first property of a size above 0 does. The last
/// matching content type wins. None for a data type without a size limit, or where no matching
/// content type declares a size.
KAVREL_EXPORT std::optional<DeclaredPropertySize>
ReadDeclaredPropertySize(const syncmodel::CSMLDeviceObject& description, std::uint16_t dataType);

} // namespace duzezudaruzi
