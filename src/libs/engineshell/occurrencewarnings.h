#pragma once

#include "syncmodel/results.h"

#include <cstdint>

namespace platform {
class ResourceModule;
}

namespace syncmodel {
class CEntry;
class ISynchProgress;
} // namespace syncmodel

namespace engineshell {

/// Warning bits of an occurrence that was written only in part.
enum OccurrenceWarning : std::uint32_t {
    /// A repeat rule that the store could not keep.
    kRuleNotKept = 0x1,
    /// An alarm that the store could not set.
    kAlarmNotSet = 0x2,
    /// A priority of an entry that the store has no place for.
    kPriorityNotKept = 0x4,
    /// An alarm that sounds, which the store keeps as one that shows the entry without a sound.
    kAlarmSoundNotKept = 0x8,
};

/// Logs an entry that was written only in part: type 9 with the numbers 0, the data type and 0,
/// the title text 1073, the entry as vObject text and the warnings' texts (1074, 1075, 1095, 1096)
/// joined by "\n". E_INVALIDARG without a progress client, 1 without warning bits or when no
/// warning has a text, 0 when logged.
syncmodel::HRESULT LogOccurrenceWarnings(syncmodel::ISynchProgress* progress, std::uint32_t bits,
                                         const syncmodel::CEntry& entry, std::int16_t dataType,
                                         const platform::ResourceModule* strings);

} // namespace engineshell
