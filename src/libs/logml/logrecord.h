#pragma once

// The record that a log element carries as its text: an entry of the sync family's vObject
// forms, written inside a container or bare.

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {
class CEntry;
}

namespace logml {

/// The record of the text, read as an object of its own or inside a container, whichever the
/// data type makes likelier first; null when the text holds none.
KAVREL_EXPORT std::unique_ptr<syncmodel::CEntry> ReadLogRecord(const QString& record,
                                                               std::int32_t dataType);

/// The name by which the user knows the record's item: a contact's name, given name first, else
/// its organisation; a calendar entry's or to-do's summary; a note's or message's subject; a
/// bookmark's title. Empty when the record names none.
KAVREL_EXPORT QString RecordItemName(const QString& record, std::int32_t dataType);

} // namespace logml
