#pragma once

#include "syncmodel/vobject/entry.h"

#include "platform/export.h"

#include <vector>

namespace syncmodel {

/// The mappings of one side and data type: each property is a source property whose value is
/// the target "name;parameters;[n]". Sorted by name, with the start of each run of names.
class KAVREL_EXPORT CMapEntry : public CEntry
{
public:
    CMapEntry(std::int16_t action, std::int32_t type)
        : CEntry(action, type)
    {}

    void BuildNameIndex();
    /// The run of properties of that name: [start, end). Unchanged when the name has none.
    void FindNameRange(const QString& name, int& start, int& end) const;

private:
    std::vector<int> m_nameIndex;
};

} // namespace syncmodel
