#include "componentlist.h"

#include <algorithm>

namespace windowspim {

namespace {
const std::vector<syncmodel::CEntry*> kNone;
}

QString CComponentList::uidOf(const syncmodel::CEntry& component)
{
    return component.GetUid() ? component.GetUid()->GetValue() : QString();
}

void CComponentList::Add(std::unique_ptr<syncmodel::CEntry> component)
{
    if (!component)
        return;
    m_byUid[uidOf(*component)].push_back(component.get());
    m_entries.Add(std::move(component));
}

void CComponentList::forget(const syncmodel::CEntry* component)
{
    auto found = m_byUid.find(uidOf(*component));
    if (found == m_byUid.end())
        return;
    std::vector<syncmodel::CEntry*>& same = found.value();
    same.erase(std::remove(same.begin(), same.end(), component), same.end());
    if (same.empty())
        m_byUid.erase(found);
}

void CComponentList::Replace(const syncmodel::CEntry* old,
                             std::unique_ptr<syncmodel::CEntry> component)
{
    const int index = m_entries.IndexOf(old);
    if (index < 0 || !component)
        return;
    forget(old);
    syncmodel::CEntry* added = component.get();
    m_entries.RemoveAt(index);
    m_entries.InsertAt(index, std::move(component));
    // Keep the index in list order: the new component takes the place among its equals that
    // its position gives.
    std::vector<syncmodel::CEntry*>& same = m_byUid[uidOf(*added)];
    const auto later = std::find_if(same.begin(), same.end(), [&](syncmodel::CEntry* other) {
        return m_entries.IndexOf(other) > index;
    });
    same.insert(later, added);
}

void CComponentList::Remove(const syncmodel::CEntry* component)
{
    const int index = m_entries.IndexOf(component);
    if (index < 0)
        return;
    forget(component);
    m_entries.RemoveAt(index);
}

void CComponentList::DeleteAll()
{
    m_byUid.clear();
    m_entries.DeleteAll();
}

const std::vector<syncmodel::CEntry*>& CComponentList::WithUid(const QString& uid) const
{
    const auto found = m_byUid.constFind(uid);
    return found == m_byUid.constEnd() ? kNone : found.value();
}

void CComponentList::Reindex()
{
    m_byUid.clear();
    for (const auto& component : m_entries)
        m_byUid[uidOf(*component)].push_back(component.get());
}

} // namespace windowspim
