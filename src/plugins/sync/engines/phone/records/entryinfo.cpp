/*
 * Builds the records of notes, to-dos and contacts read from the phone, each taking ownership of
 * its converted entry, and finds an entry's properties by name.
 */
#include "sync/engines/phone/records/entryinfo.h"

#include "syncmodel/vobject/data.h"

namespace phoneengine {

// Gives a pointer to the entry's own property, not a copy: it must not be used once the property
// or the entry is gone.
CvProperty* FindProperty(const CEntry& entry, const QString& name)
{
    const syncmodel::CvData* data = entry.GetData();
    if (!data)
        return nullptr;
    for (int index = 0; index < data->GetCount(); ++index) {
        if (data->GetAt(index)->GetName() == name)
            return data->GetAt(index);
    }
    return nullptr;
}

NoteEntryInfo::NoteEntryInfo(std::uint32_t id, std::uint32_t attribute,
                             std::unique_ptr<CEntry> entry)
    : m_dwID(id)
    , m_dwAttribute(attribute)
    , m_pEntry(std::move(entry))
{}

TodoEntryInfo::TodoEntryInfo(std::uint32_t id, std::uint32_t attribute,
                             std::unique_ptr<CEntry> entry)
    : m_dwID(id)
    , m_dwAttribute(attribute)
    , m_pEntry(std::move(entry))
{
    // Looks in the member, as the move has left the `entry` parameter null.
    if (m_pEntry) {
        m_pStart = FindProperty(*m_pEntry, u"DTSTART"_qs);
        m_pDue = FindProperty(*m_pEntry, u"DUE"_qs);
    }
}

ConEntryInfo::ConEntryInfo(std::uint32_t id, std::uint32_t checksum, std::unique_ptr<CEntry> entry)
    : m_dwID(id)
    , m_dwChecksum(checksum)
    , m_pEntry(std::move(entry))
{}

} // namespace phoneengine
