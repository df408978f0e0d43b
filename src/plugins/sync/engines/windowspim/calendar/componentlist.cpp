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

syncmodel::CEntry* CComponentList::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_entries[std::size_t(index)].get() : nullptr;
}

void CComponentList::Add(std::unique_ptr<syncmodel::CEntry> component)
{
    if (!component)
        return;
    m_places.insert(component.get(), m_entries.size());
    m_byUid[uidOf(*component)].push_back(component.get());
    m_entries.push_back(std::move(component));
}

void CComponentList::Replace(const syncmodel::CEntry* old,
                             std::unique_ptr<syncmodel::CEntry> component)
{
    const auto place = m_places.constFind(old);
    if (place == m_places.constEnd() || !component)
        return;
    const std::size_t index = place.value();
    const QString oldUid = uidOf(*old);
    syncmodel::CEntry* added = component.get();
    m_places.erase(place);
    m_places.insert(added, index);
    m_entries[index] = std::move(component);
    if (uidOf(*added) != oldUid) {
        reindex();
        return;
    }
    std::vector<syncmodel::CEntry*>& same = m_byUid[oldUid];
    std::replace(same.begin(), same.end(), const_cast<syncmodel::CEntry*>(old), added);
}

void CComponentList::Remove(const syncmodel::CEntry* component)
{
    const auto place = m_places.constFind(component);
    if (place == m_places.constEnd())
        return;
    const std::size_t index = place.value();
    auto found = m_byUid.find(uidOf(*component));
    if (found != m_byUid.end()) {
        std::erase(found.value(), component);
        if (found.value().empty())
            m_byUid.erase(found);
    }
    m_places.erase(place);
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(index));
    for (std::size_t later = index; later < m_entries.size(); ++later)
        m_places[m_entries[later].get()] = later;
}

void CComponentList::DeleteAll()
{
    m_byUid.clear();
    m_places.clear();
    m_entries.clear();
}

const std::vector<syncmodel::CEntry*>& CComponentList::WithUid(const QString& uid) const
{
    const auto found = m_byUid.constFind(uid);
    return found == m_byUid.constEnd() ? kNone : found.value();
}

void CComponentList::reindex()
{
    m_byUid.clear();
    m_places.clear();
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        m_places.insert(m_entries[index].get(), index);
        m_byUid[uidOf(*m_entries[index])].push_back(m_entries[index].get());
    }
}

} // namespace windowspim
