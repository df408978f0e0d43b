#pragma once

// What each field of each kind of section holds.

#include "organizer/orgapi.h"

#include <cstdint>

namespace orgstore {

/// The kind of a field of a section type; `kNoField` for a field that the type does not have.
organizer::OrgFieldKind fieldKind(std::int32_t sectionType, std::int32_t field);
/// One more than the highest field number of the section type.
std::int32_t fieldCount(std::int32_t sectionType);

} // namespace orgstore
