#pragma once

// The fields of contacts and calendar entries, to and from their records.

#include "virtualphone/content/items.h"

#include <span>

namespace virtualphone {

/// A record's array; a null pointer is an empty one, whatever the count says.
template<typename Element>
std::span<Element> elementsOf(Element* first, std::size_t count)
{
    return {first, first ? count : 0};
}

Date normalized(const Date& date);

Field fromFieldRecord(const phone::CA_FIELD_RECORD& record, phone::ValueKind kind);
phone::CA_FIELD_RECORD toFieldRecord(const Field& field);
void releaseFieldValue(phone::FieldValue& value, phone::ValueKind kind);

} // namespace virtualphone
