/*
 * Sorts mappings by name and records where each run of equal names starts, so a lookup steps
 * through runs; after properties are added, BuildNameIndex must run again.
 */
#include "syncmodel/maps/mapentry.h"

namespace syncmodel {

void CMapEntry::BuildNameIndex()
{
    CvData& data = *GetData();
    data.SortByName();
    m_nameIndex.clear();
    QString previous;
    for (int i = 0; i < data.GetCount(); ++i) {
        const QString& name = data.GetAt(i)->GetName();
        // Leading nameless properties get no run: names "", "A", "A", "B" give starts 1 and 3, so
        // "A" is [1, 3).
        if (i == 0 ? !name.isEmpty() : name != previous)
            m_nameIndex.push_back(i);
        previous = name;
    }
}

void CMapEntry::FindNameRange(const QString& name, int& start, int& end) const
{
    const CvData& data = *GetData();
    for (std::size_t run = 0; run < m_nameIndex.size(); ++run) {
        const CvProperty* first = data.GetAt(m_nameIndex[run]);
        if (!first || first->GetName() != name)
            continue;
        start = m_nameIndex[run];
        end = run + 1 < m_nameIndex.size() ? m_nameIndex[run + 1] : data.GetCount();
        return;
    }
}

} // namespace syncmodel
