/*
 * Answers what kind of value a numbered field holds in a section type, and how many field numbers
 * that type spans. The address section is answered by comparing numbers, because its fields form
 * one long run of texts; the other types are looked up by a linear scan of a small constant table.
 * Both public functions test for the address section first and share the tables otherwise, so a
 * section type without a table has no fields at all.
 */
#include "fieldschema.h"

#include <algorithm>
#include <span>

namespace orgstore {

using namespace organizer;

namespace {

struct FieldKindEntry
{
    std::int32_t field;
    OrgFieldKind kind;
};

constexpr FieldKindEntry kAppointmentFields[] = {
    {0, kUniqueIdField}, {1, kNumberField}, {2, kTextListField},
    {3, kNumberField},   {6, kDateField},   {7, kDateField},
    {8, kTextField},     {11, kTextField},  {15, kNumberField},
};
constexpr FieldKindEntry kPlannerFields[] = {
    {0, kUniqueIdField}, {1, kNumberField}, {2, kTextListField}, {3, kNumberField},
    {6, kDateField},     {7, kDateField},   {8, kTextField},     {11, kTextField},
    {15, kShortField},   {16, kShortField},
};
constexpr FieldKindEntry kAnniversaryFields[] = {
    {0, kUniqueIdField}, {1, kNumberField},  {2, kTextListField}, {3, kNumberField},
    {6, kDateField},     {7, kDateField},    {8, kTextField},     {11, kTextField},
    {15, kNumberField},  {16, kNumberField}, {17, kShortField},
};
constexpr FieldKindEntry kTaskFields[] = {
    {0, kUniqueIdField}, {1, kNumberField}, {2, kTextListField}, {3, kNumberField},
    {6, kDateField},     {7, kDateField},   {8, kTextField},     {11, kTextField},
    {15, kNumberField},  {16, kDateField},  {17, kNumberField},
};
constexpr FieldKindEntry kNotepadFields[] = {
    {0, kUniqueIdField}, {2, kTextListField}, {6, kTextField},
    {7, kTextField},     {12, kDateField},    {13, kNumberField},
};
constexpr FieldKindEntry kReminderFields[] = {
    {0, kUniqueIdField}, {1, kNumberField}, {2, kDateField},   {3, kNumberField},
    {4, kShortField},    {5, kShortField},  {6, kTextField},   {7, kTextField},
    {8, kNumberField},   {9, kNumberField}, {12, kShortField},
};

// Address fields are numbered up to 125, so the two dates below are the last two.
constexpr std::int32_t kAddressFieldCount = 126;
constexpr std::int32_t kBirthdayField = 124;
constexpr std::int32_t kAnniversaryDateField = 125;

OrgFieldKind addressFieldKind(std::int32_t field)
{
    if (field == 0)
        return kUniqueIdField;
    if (field == 1)
        return kNumberField;
    if (field == 2)
        return kTextListField;
    // Must come before the range test below, which would otherwise report 124 and 125 as text.
    if (field == kBirthdayField || field == kAnniversaryDateField)
        return kDateField;
    if (field >= 7 && field < kAddressFieldCount)
        return kTextField;
    // Numbers 3 to 6, negative ones and those from 126 up end here.
    return kNoField;
}

std::span<const FieldKindEntry> fieldsOf(std::int32_t sectionType)
{
    switch (sectionType) {
    case kAppointmentSection:
        return kAppointmentFields;
    case kPlannerSection:
        return kPlannerFields;
    case kAnniversarySection:
        return kAnniversaryFields;
    case kTaskSection:
        return kTaskFields;
    case kNotepadSection:
        return kNotepadFields;
    case kReminderSection:
        return kReminderFields;
    default:
        // An empty span makes the loops of both callers run zero times, which gives kNoField and a
        // count of 0.
        return {};
    }
}

} // namespace

OrgFieldKind fieldKind(std::int32_t sectionType, std::int32_t field)
{
    if (sectionType == kAddressSection)
        return addressFieldKind(field);
    for (const FieldKindEntry& entry : fieldsOf(sectionType)) {
        if (entry.field == field)
            return entry.kind;
    }
    return kNoField;
}

std::int32_t fieldCount(std::int32_t sectionType)
{
    if (sectionType == kAddressSection)
        return kAddressFieldCount;
    std::int32_t count = 0;
    // The numbering has gaps, so the count is not the table's length: the notepad table has six
    // entries but ends at field 13, which gives 14.
    for (const FieldKindEntry& entry : fieldsOf(sectionType))
        count = std::max(count, entry.field + 1);
    return count;
}

} // namespace orgstore
