#pragma once

#include "syncmodel/vobject/entry.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>
#include <vector>

namespace syncmodel {

/// The components of one collection of a calendar, owned and in file order, with an index of
/// their UIDs and places, so that a write finds, replaces or deletes its component without a walk
/// over the whole list, and no other component moves.
class KAVREL_EXPORT CComponentList
{
public:
    int GetSize() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    /// The component at that place, walked to from the first.
    CEntry* GetAt(int index) const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    void Add(std::unique_ptr<CEntry> component);
    /// Puts the new component at the old one's place and deletes the old one.
    void Replace(const CEntry* old, std::unique_ptr<CEntry> component);
    /// Deletes the component; nothing when it is not in the list.
    void Remove(const CEntry* component);
    void DeleteAll();

    /// The components of that UID (case-sensitive), in list order.
    const std::vector<CEntry*>& WithUid(const QString& uid) const;

private:
    static QString uidOf(const CEntry& component);
    void reindex();

    using Entries = std::list<std::unique_ptr<CEntry>>;

    Entries m_entries;
    QHash<const CEntry*, Entries::iterator> m_places;
    QHash<QString, std::vector<CEntry*>> m_byUid;
};

} // namespace syncmodel
