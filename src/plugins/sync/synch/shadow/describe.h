#pragma once

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/stream.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {
class ResourceModule;
}

namespace syncmodel {
class CMapEntry;
}

namespace synch {

/// One line for progress texts and logs: dates (when detailed), the title, and for a contact
/// its first phone number.
QString DescribeEntry(const syncmodel::CvData* data, int type, int nameFlags, bool detailed,
                      const platform::ResourceModule* strings = nullptr);

/// Properties that go with a key property when it is written alone.
struct CompanionList
{
    QString key;
    std::vector<QString> companions;
};

/// What `WriteMerged` writes: the entry's properties onto the receiving side's copy of it.
struct MergeRequest
{
    /// The properties to write; a set number word marks a value to be written.
    const syncmodel::CvData* data = nullptr;
    /// Only the marked properties (and their companions) are written.
    bool fieldLevel = false;
    /// The entry is new to the receiving side, which holds no earlier version of it: a copy that
    /// the shadow keeps of that side, such as what a run cut short sent it, lends names only.
    bool insert = false;
    /// E-mail whose attachments are left out.
    std::int32_t mailMode = 0;
    /// The entry as the receiving side last delivered it, or null.
    const syncmodel::CvData* targetCopy = nullptr;
    const std::vector<CompanionList>* companions = nullptr;
    /// The receiving side's property map of the type, or null: mapped properties are written
    /// under the receiving side's names.
    const syncmodel::CMapEntry* mapTemplates = nullptr;
    /// Written into X-VOSSA-PARENT-UID.
    QString parentUid;
};

/// Writes the merged properties (without BEGIN and END). Answers 0.
int WriteMerged(syncmodel::CvStream& stream, const MergeRequest& request);

} // namespace synch
