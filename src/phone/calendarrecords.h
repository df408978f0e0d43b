#pragma once

#include "phone/api/calendar.h"
#include "platform/export.h"
#include "platform/taskmemory.h"

#include <QDateTime>
#include <QString>

namespace phone {

/// What a PC program puts into a calendar record that it writes. Texts and arrays are
/// allocated as the layer frees them in CAFreeItemData: texts by SARVAllocString, arrays on the
/// task heap.

/// A moment for the phone: converted to UTC, or as it stands where the phone keeps local time
/// (a birthday's or memo's start and end). Seconds are never sent; an invalid moment gives an
/// empty record.
KAVREL_EXPORT CA_DATE_RECORD calendarDateRecord(const QDateTime& moment, bool keepLocal);

KAVREL_EXPORT CA_FIELD_RECORD calendarTextField(std::uint32_t subType, const QString& text);
KAVREL_EXPORT CA_FIELD_RECORD calendarNumberField(std::uint32_t subType, std::uintptr_t number);

/// A zeroed array on the task heap; null for none.
template<typename Element>
Element* allocateTaskArray(std::size_t count)
{
    if (count == 0)
        return nullptr;
    return static_cast<Element*>(platform::taskAllocate(count * sizeof(Element)));
}

} // namespace phone
