#pragma once

// The insert records of the Organizer library: the values that each section's insert function
// reads, in order, each a pointer to a value of its own, and the field that each value fills
// (-1 for a value that the library reads without keeping it in a field).

#include "organizer/orgapi.h"

#include <cstdint>
#include <iterator>
#include <span>

namespace organizer {

struct OrgInsertValue
{
    std::int32_t field;
    OrgFieldKind kind;
};

namespace insertlayout {

inline constexpr OrgInsertValue kAppointmentInsert[] = {
    {6, kDateField},  {7, kDateField},  {8, kTextField},   {2, kTextListField},
    {11, kTextField}, {-1, kTextField}, {1, kNumberField},
};
inline constexpr OrgInsertValue kPlannerInsert[] = {
    {8, kTextField}, {2, kTextListField}, {15, kShortField}, {16, kShortField}, {6, kDateField},
    {7, kDateField}, {11, kTextField},    {-1, kTextField},  {1, kNumberField},
};
inline constexpr OrgInsertValue kAnniversaryInsert[] = {
    {8, kTextField},    {6, kDateField},    {-1, kNumberField},
    {-1, kNumberField}, {16, kNumberField}, {2, kTextListField},
    {11, kTextField},   {-1, kTextField},   {1, kNumberField},
};
inline constexpr OrgInsertValue kTaskInsert[] = {
    {8, kTextField},  {6, kDateField},  {7, kDateField},   {17, kNumberField}, {2, kTextListField},
    {11, kTextField}, {-1, kTextField}, {1, kNumberField}, {16, kDateField},   {15, kNumberField},
};
inline constexpr OrgInsertValue kNotepadInsert[] = {
    {6, kTextField},
    {7, kTextField},
    {2, kTextListField},
    {13, kNumberField},
};
// Positions 1 to 35: the name, company and work address first, the home address after them.
inline constexpr OrgInsertValue kAddressInsert[] = {
    {9, kTextField},  {7, kTextField},     {8, kTextField},   {10, kTextField}, {11, kTextField},
    {12, kTextField}, {13, kTextField},    {14, kTextField},  {15, kTextField}, {16, kTextField},
    {17, kTextField}, {18, kTextField},    {19, kTextField},  {20, kTextField}, {60, kTextField},
    {21, kTextField}, {23, kTextField},    {24, kTextField},  {25, kTextField}, {26, kTextField},
    {27, kTextField}, {28, kTextField},    {29, kTextField},  {30, kTextField}, {31, kTextField},
    {32, kTextField}, {33, kTextField},    {34, kTextField},  {35, kTextField}, {36, kTextField},
    {37, kTextField}, {2, kTextListField}, {1, kNumberField}, {43, kTextField}, {44, kTextField},
};
static_assert(std::size(kAddressInsert) == 35);

} // namespace insertlayout

/// The values of the section type's insert record, in order; empty for a type without one.
inline std::span<const OrgInsertValue> orgInsertLayout(std::int32_t sectionType)
{
    using namespace insertlayout;
    switch (sectionType) {
    case kAppointmentSection:
        return kAppointmentInsert;
    case kPlannerSection:
        return kPlannerInsert;
    case kAnniversarySection:
        return kAnniversaryInsert;
    case kTaskSection:
        return kTaskInsert;
    case kAddressSection:
        return kAddressInsert;
    case kNotepadSection:
        return kNotepadInsert;
    default:
        return {};
    }
}

} // namespace organizer
