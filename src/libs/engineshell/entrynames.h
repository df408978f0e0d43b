#pragma once

// How the engines name an entry in the titles of their log lines.

#include <QString>

#include <cstdint>

namespace platform {
class ResourceModule;
}

namespace syncmodel {
class CEntry;
}

namespace engineshell {

/// The language text that names an entry of the data type: 1050 appointment, 1051 event, 1052
/// anniversary, 1053 to-do, 1054 contact, 1063 bookmark, 1056 e-mail, 1057 note, 1065 files;
/// text 1059 for any other type or when that text is empty.
QString GetEntryTypeName(std::int16_t dataType, const platform::ResourceModule* strings);

/// The entry on one line: the summary of a calendar entry, the name of a contact, the title of a
/// bookmark, the subject of an e-mail, the text of a note. Line breaks and runs of blanks become
/// one blank; empty when the entry has no such property.
QString GetEntrySummary(const syncmodel::CEntry& entry, std::int16_t dataType);

} // namespace engineshell
