#pragma once

// Outlook calendar items as vCalendar 1.0 events: the item itself, and one changed occurrence
// of a recurring item as an entry of its own.

#include "calendarcontext.h"

#include "mapi/api/interfaces.h"

#include <QString>

namespace syncmodel {
class CEntry;
}

namespace outlook {

using mapi::HRESULT;

/// Appends UID, TZ, DAYLIGHT, SUMMARY, DTSTART, DTEND, STATUS, CLASS, AALARM, LOCATION,
/// DESCRIPTION, RRULE and EXDATE as the item has them. E_FAIL without a valid start and end.
HRESULT LocalToVersitCalendar(mapi::IMessage* message, syncmodel::CEntry* entry,
                              std::int16_t dataType, const CalendarContext& context);
/// Turns the entry of a recurring item into that of its occurrence planned for `key`
/// ("%Y%m%dT%H%M%S" at midnight): its times, reminder, status, subject, location and body.
HRESULT ConvertToExceptionEntry(mapi::IMessage* message, syncmodel::CEntry* entry,
                                const QString& key, std::int16_t dataType,
                                const CalendarContext& context);

} // namespace outlook
