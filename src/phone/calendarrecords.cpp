#include "phone/calendarrecords.h"

#include "phone/api/common.h"
#include "phone/api/conversions.h"

namespace phone {

CA_DATE_RECORD calendarDateRecord(const QDateTime& moment, bool keepLocal)
{
    CA_DATE_RECORD record = toDateRecord(keepLocal ? moment : moment.toUTC());
    record.second = 0;
    return record;
}

CA_FIELD_RECORD calendarTextField(std::uint32_t subType, const QString& text)
{
    CA_FIELD_RECORD field{.category = kCategoryCalendar, .subType = subType};
    field.value.text = SARVAllocString(wide(text));
    return field;
}

CA_FIELD_RECORD calendarNumberField(std::uint32_t subType, std::uintptr_t number)
{
    CA_FIELD_RECORD field{.category = kCategoryCalendar, .subType = subType};
    field.value.number = number;
    return field;
}

} // namespace phone
