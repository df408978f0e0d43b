/*
 * Keeps the components in a linked list that owns them, beside two hash indexes that only point
 * into it, one by component and one by UID. List iterators stay valid while other elements come
 * and go, so a stored place needs no repair after an insertion or removal elsewhere. Each change
 * must update the list and both indexes together.
 */
#include "syncmodel/icalendar/componentlist.h"

#include <algorithm>
#include <iterator>

namespace syncmodel {

namespace {
const std::vector<CEntry*> kNone;
}

// Components without a UID share the empty string as their key.
QString CComponentList::uidOf(const CEntry& component)
{
    return component.GetUid() ? component.GetUid()->GetValue() : QString();
}

CEntry* CComponentList::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return std::next(m_entries.begin(), index)->get();
}

void CComponentList::Add(std::unique_ptr<CEntry> component)
{
    if (!component)
        return;
    m_byUid[uidOf(*component)].push_back(component.get());
    const CEntry* added = component.get();
    m_entries.push_back(std::move(component));
    m_places.insert(added, std::prev(m_entries.end()));
}

void CComponentList::Replace(const CEntry* old, std::unique_ptr<CEntry> component)
{
    const auto place = m_places.constFind(old);
    if (place == m_places.constEnd() || !component)
        return;
    const Entries::iterator entry = place.value();
    // Read before the assignment below, which deletes the old component.
    const QString oldUid = uidOf(*old);
    CEntry* added = component.get();
    m_places.erase(place);
    m_places.insert(added, entry);
    *entry = std::move(component);
    // The new UID may already have components before and after this place, so appending would
    // break list order: A, B, A with B replaced by an A needs the new one in the middle.
    if (uidOf(*added) != oldUid) {
        reindex();
        return;
    }
    std::vector<CEntry*>& same = m_byUid[oldUid];
    std::replace(same.begin(), same.end(), const_cast<CEntry*>(old), added);
}

void CComponentList::Remove(const CEntry* component)
{
    const auto place = m_places.constFind(component);
    if (place == m_places.constEnd())
        return;
    const Entries::iterator entry = place.value();
    // The indexes are cleared first, since erasing the list entry destroys the component whose UID
    // is read here.
    auto found = m_byUid.find(uidOf(*component));
    if (found != m_byUid.end()) {
        std::erase(found.value(), component);
        if (found.value().empty())
            m_byUid.erase(found);
    }
    m_places.erase(place);
    m_entries.erase(entry);
}

void CComponentList::DeleteAll()
{
    m_byUid.clear();
    m_places.clear();
    m_entries.clear();
}

const std::vector<CEntry*>& CComponentList::WithUid(const QString& uid) const
{
    const auto found = m_byUid.constFind(uid);
    return found == m_byUid.constEnd() ? kNone : found.value();
}

void CComponentList::reindex()
{
    m_byUid.clear();
    m_places.clear();
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        m_places.insert(entry->get(), entry);
        m_byUid[uidOf(**entry)].push_back(entry->get());
    }
}

} // namespace syncmodel
