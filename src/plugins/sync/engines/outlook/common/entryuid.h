#pragma once

// The UID of an entry read from Outlook: the item's entry id, by which the engine finds the
// item again.

#include "mapi/api/interfaces.h"

#include <QString>

namespace mapi {
class CMapiHelper;
}

namespace syncmodel {
class CEntry;
}

namespace outlook {

/// Gives the entry `uid` as its UID: the value of the UID it has, or a UID of its own.
void SetEntryUid(syncmodel::CEntry& entry, const QString& uid);

/// Gives the entry the item's entry id as its UID, in hexadecimal digits, from the item's value
/// of PR_ENTRYID; nothing changes where the value holds no entry id.
void SetUidFromEntryId(mapi::CMapiHelper& helper, const mapi::SPropValue* entryId,
                       syncmodel::CEntry& entry);

} // namespace outlook
