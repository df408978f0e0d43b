#pragma once

// vCalendar 1.0 events written into Outlook calendar items: the item with its recurrence, one
// changed occurrence of a recurring item, and the removal of an occurrence's changes.

#include "calendarcontext.h"

#include "mapi/api/interfaces.h"

#include <QString>

#include <cstdint>

namespace syncmodel {
class CEntry;
}

namespace outlook {

using mapi::HRESULT;

/// Set in the warning bits when an occurrence entry carries a repeat rule, which is ignored.
inline constexpr std::uint32_t kOccurrenceRuleIgnored = 0x1;

/// Writes the entry onto a new (`isNew`) or stored item and saves it; with `withRecurrence` its
/// RRULE and EXDATE too. 1, and nothing saved, when its dates are not usable.
HRESULT VersitToLocalCalendar(mapi::IMessage* message, syncmodel::CEntry* entry,
                              std::int16_t dataType, bool isNew, bool withRecurrence,
                              const CalendarContext& context);
/// Writes the occurrence planned for `key` as the recurring item's exception. 1 when the item
/// does not recur.
HRESULT VersitToLocalException(mapi::IMessage* item, syncmodel::CEntry* entry, const QString& key,
                               std::int16_t dataType, std::uint32_t& warnings,
                               const CalendarContext& context);
/// Forgets the changes of the occurrence planned for `key`; it stays deleted. 1 when the item
/// does not recur.
HRESULT DeleteOccurrence(mapi::IMessage* item, const QString& key, std::int16_t dataType,
                         const CalendarContext& context);

} // namespace outlook
