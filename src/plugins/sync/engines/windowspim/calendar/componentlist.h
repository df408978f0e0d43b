#pragma once

#include "syncmodel/vobject/entry.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>
#include <vector>

namespace windowspim {

/// The components of one collection of a calendar, owned and in file order, with an index of
/// their UIDs and places, so that a write finds, replaces or deletes its component without a walk
/// over the whole list, and no other component moves.
class CComponentList
{
public:
    int GetSize() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    /// The component at that place, walked to from the first.
    syncmodel::CEntry* GetAt(int index) const;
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

private:
    static QString uidOf(const syncmodel::CEntry& component);
    void reindex();

    using Entries = std::list<std::unique_ptr<syncmodel::CEntry>>;

    Entries m_entries;
    QHash<const syncmodel::CEntry*, Entries::iterator> m_places;
    QHash<QString, std::vector<syncmodel::CEntry*>> m_byUid;
};

} // namespace windowspim
