#pragma once

// What each field of each kind of section holds, and which field each value of a section's
// insert record fills.

#include "organizer/orgapi.h"

#include <cstdint>
#include <span>

namespace orgstore {

/// The kind of a field of a section type; `kNoField` for a field that the type does not have.
organizer::OrgFieldKind fieldKind(std::int32_t sectionType, std::int32_t field);
/// One more than the highest field number of the section type.
std::int32_t fieldCount(std::int32_t sectionType);

/// One value of an insert record: the field it fills, or -1 for a value that the section only
/// reads, and its kind.
struct InsertSlot
{
    std::int32_t field;
    organizer::OrgFieldKind kind;
};

/// The values of the section type's insert record, in order; empty for a type without one.
std::span<const InsertSlot> insertSlots(std::int32_t sectionType);

} // namespace orgstore
