#include "fieldschema.h"

#include <array>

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
    if (field == kBirthdayField || field == kAnniversaryDateField)
        return kDateField;
    if (field >= 7 && field < kAddressFieldCount)
        return kTextField;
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
        return {};
    }
}

constexpr InsertSlot kAppointmentInsert[] = {
    {6, kDateField},  {7, kDateField},  {8, kTextField},   {2, kTextListField},
    {11, kTextField}, {-1, kTextField}, {1, kNumberField},
};
constexpr InsertSlot kPlannerInsert[] = {
    {8, kTextField}, {2, kTextListField}, {15, kShortField}, {16, kShortField}, {6, kDateField},
    {7, kDateField}, {11, kTextField},    {-1, kTextField},  {1, kNumberField},
};
constexpr InsertSlot kAnniversaryInsert[] = {
    {8, kTextField},    {6, kDateField},    {-1, kNumberField},
    {-1, kNumberField}, {16, kNumberField}, {2, kTextListField},
    {11, kTextField},   {-1, kTextField},   {1, kNumberField},
};
constexpr InsertSlot kTaskInsert[] = {
    {8, kTextField},  {6, kDateField},  {7, kDateField},   {17, kNumberField}, {2, kTextListField},
    {11, kTextField}, {-1, kTextField}, {1, kNumberField}, {16, kDateField},   {15, kNumberField},
};
constexpr InsertSlot kNotepadInsert[] = {
    {6, kTextField},
    {7, kTextField},
    {2, kTextListField},
    {13, kNumberField},
};
// Positions 1 to 35: the name, company and work address first, the home address after them.
constexpr InsertSlot kAddressInsert[] = {
    {9, kTextField},  {7, kTextField},     {8, kTextField},   {10, kTextField}, {11, kTextField},
    {12, kTextField}, {13, kTextField},    {14, kTextField},  {15, kTextField}, {16, kTextField},
    {17, kTextField}, {18, kTextField},    {19, kTextField},  {20, kTextField}, {60, kTextField},
    {21, kTextField}, {23, kTextField},    {24, kTextField},  {25, kTextField}, {26, kTextField},
    {27, kTextField}, {28, kTextField},    {29, kTextField},  {30, kTextField}, {31, kTextField},
    {32, kTextField}, {33, kTextField},    {34, kTextField},  {35, kTextField}, {36, kTextField},
    {37, kTextField}, {2, kTextListField}, {1, kNumberField}, {43, kTextField}, {44, kTextField},
};
static_assert(std::size(kAddressInsert) == 35);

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
    for (const FieldKindEntry& entry : fieldsOf(sectionType))
        count = std::max(count, entry.field + 1);
    return count;
}

std::span<const InsertSlot> insertSlots(std::int32_t sectionType)
{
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

} // namespace orgstore
