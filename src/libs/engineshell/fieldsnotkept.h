#pragma once

// Fields of a contact or a to-do that a store has no place for, named in the run that writes the
// item, while the other side keeps them.

#include "syncmodel/results.h"

#include <QStringList>

#include <cstdint>

namespace platform {
class ResourceModule;
}

namespace syncmodel {
class CEntry;
class ISynchProgress;
} // namespace syncmodel

namespace engineshell {

/// The entry's numbers of those kinds, each kind once as the run names it ("TEL;MODEM"), in the
/// order of the kinds; a number cleared is none.
QStringList NumbersOfKinds(const syncmodel::CEntry& entry, const QStringList& kinds);

/// "DTSTART" when the to-do starts at a time of day, which a store that keeps only the day of a
/// to-do's start loses; none for a start at midnight, a start cleared or no start, and none for
/// a start at the due time, which a phone gives a to-do that is only due.
QStringList StartTimeNotKept(const syncmodel::CEntry& entry);

/// Whether the to-do's start is the one that a phone gives a to-do that is only due: at its due
/// time, the entry's or, where the entry carries no due, `storedDue`, the store's own as its
/// reader gives it. A repeating to-do's start is its series', and a start cleared is none.
bool IsStartAtItsDue(const syncmodel::CEntry& entry, const QString& storedDue);

/// Logs a contact written without the fields: type 9 with the numbers 0, the data type and 0, the
/// title text 1098, the entry as vObject text and text 1099 with the fields joined by ", "; a
/// to-do takes the texts 1100 and 1101.
/// E_INVALIDARG without a progress client, 1 without fields or a text, 0 when logged.
syncmodel::HRESULT LogFieldsNotKept(syncmodel::ISynchProgress* progress, const QStringList& fields,
                                    const syncmodel::CEntry& entry, std::int16_t dataType,
                                    const platform::ResourceModule* strings);

} // namespace engineshell
