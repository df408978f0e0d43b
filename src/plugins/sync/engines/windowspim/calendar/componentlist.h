#pragma once

#include "syncmodel/vobject/entry.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace windowspim {

/// The components of one collection of a calendar, owned and in file order, with an index of
/// their UIDs so that a write finds its component without a walk over the whole list.
class CComponentList
{
public:
    int GetSize() const { return m_entries.GetSize(); }
    bool IsEmpty() const { return m_entries.IsEmpty(); }
    syncmodel::CEntry* GetAt(int index) const { return m_entries.GetAt(index); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    void Add(std::unique_ptr<syncmodel::CEntry> component);
    /// Puts the new component at the old one's place and deletes the old one.
    void Replace(const syncmodel::CEntry* old, std::unique_ptr<syncmodel::CEntry> component);
    /// Deletes the component; nothing when it is not in the list.
    void Remove(const syncmodel::CEntry* component);
    void DeleteAll();

    /// The components of that UID (case-sensitive), in list order.
    const std::vector<syncmodel::CEntry*>& WithUid(const QString& uid) const;
    /// Call after a component's UID was changed in place.
    void Reindex();

private:
    static QString uidOf(const syncmodel::CEntry& component);
    void forget(const syncmodel::CEntry* component);

    syncmodel::CEntryArray m_entries;
    QHash<QString, std::vector<syncmodel::CEntry*>> m_byUid;
};

} // namespace windowspim
