/*
 * Keeps the outcome records of outgoing entries in queued order and finds them again by UID. The
 * array pairs the owning list with a hash from UID to positions; as records can lose their entry
 * or change it after being added, a look-up treats the hash as a list of candidates and checks
 * each against its present state.
 */
#include "sync/duzezudaruzi/server/session/entrystatus.h"

namespace syncml {

CEntryStatusObject::CEntryStatusObject(const QString& cmdID, const QString& entryID,
                                       const syncmodel::CvProperty* keyProperty,
                                       std::unique_ptr<syncmodel::CEntry> entry, HRESULT status)
    : m_strCmdID(cmdID)
    , m_strEntryID(entryID)
    , m_pEntry(std::move(entry))
    , m_hrStatus(status)
{
    if (keyProperty) {
        m_KeyProperty.SetParameters(keyProperty->GetParameters());
        m_KeyProperty.SetValue(keyProperty->GetValue());
    }
}

CEntryStatusObject::~CEntryStatusObject() = default;

QString CEntryStatusObject::EntryKey() const
{
    if (!m_pEntry || !m_pEntry->GetUid())
        return {};
    return m_pEntry->GetUid()->GetValue();
}

CEntryStatusObject* CEntryStatusObjectArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_records[std::size_t(index)].get() : nullptr;
}

int CEntryStatusObjectArray::Add(std::unique_ptr<CEntryStatusObject> record)
{
    const int index = GetSize();
    // A record without an entry or UID still takes a position but is found by index alone.
    if (record && record->m_pEntry && record->m_pEntry->GetUid())
        m_byKey[record->EntryKey()].push_back(index);
    m_records.push_back(std::move(record));
    return index;
}

void CEntryStatusObjectArray::DeleteAll()
{
    m_records.clear();
    // The positions point into the list just emptied, so both must go together.
    m_byKey.clear();
}

CEntryStatusObject* CEntryStatusObjectArray::FindByEntryKey(const QString& key) const
{
    const auto found = m_byKey.constFind(key);
    if (found == m_byKey.constEnd())
        return nullptr;
    // A record whose entry was taken over, or whose UID changed since, no longer answers to the
    // key; the next candidate in queued order does.
    for (int index : *found) {
        CEntryStatusObject* record = GetAt(index);
        if (record && record->m_pEntry && record->m_pEntry->GetUid() && record->EntryKey() == key)
            return record;
    }
    return nullptr;
}

CEntryStatusObject* FindEntryStatusByEntryKey(const CEntryStatusObjectArray& statuses,
                                              const QString& key)
{
    return statuses.FindByEntryKey(key);
}

} // namespace syncml
