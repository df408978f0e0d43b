#pragma once

// Fields of a contact or a to-do that a store has no place for, named in the run that writes the
// item, while the other side keeps them.

#include "syncmodel/results.h"

#include <QList>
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

/// The values of an item given to a store, each as a warning names it: a number with its kinds
/// ("TEL;MODEM", "TEL;HOME"), every other value by its property's name. Taken before the write,
/// since a store may read what it kept back into the same entry.
struct GivenValue
{
    QString name;
    QString property;
    QString value;
};

/// The entry's values that are not empty, in their order.
QList<GivenValue> ValuesGiven(const syncmodel::CEntry& entry);

/// The names of the given values that `kept`, the item as the store gives it back, has no place
/// for: of each property, as many as it holds fewer values of, once for each value that went.
/// Of those the ones that it holds no equal value of go first; a number equals another with the
/// same digits.
QStringList ValuesNotKept(const QList<GivenValue>& given, const syncmodel::CEntry& kept);

/// "DTSTART" when the to-do starts at a time of day, which a store that keeps only the day of a
/// to-do's start loses; none for a start at midnight, a start cleared or no start, and none for
/// a start at the due time, which a phone gives a to-do that is only due.
QStringList StartTimeNotKept(const syncmodel::CEntry& entry);

/// Whether the to-do's start is the one that a phone gives a to-do that is only due: at its due
/// time, the entry's or, where the entry carries no due, `storedDue`, the store's own as its
/// reader gives it. A repeating to-do's start is its series', and a start cleared is none.
bool IsStartAtItsDue(const syncmodel::CEntry& entry, const QString& storedDue);

/// Logs a contact written without the fields: type 9 with the numbers 0, the data type and 0, the
/// title text 1098, the entry as vObject text and text 1099 with each field once, with its count
/// where it comes more than once ("EMAIL, TEL;HOME (4)"); a to-do takes the texts 1100 and 1101.
/// E_INVALIDARG without a progress client, 1 without fields or a text, 0 when logged.
syncmodel::HRESULT LogFieldsNotKept(syncmodel::ISynchProgress* progress, const QStringList& fields,
                                    const syncmodel::CEntry& entry, std::int16_t dataType,
                                    const platform::ResourceModule* strings);

} // namespace engineshell
