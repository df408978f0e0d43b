#include "bookmarks/file/bookmarkindex.h"

#include "bookmarks/file/ffbkmobject.h"

namespace bookmarks {

namespace {

CCollectionObject* asFolder(CBookmarkElement* entry)
{
    return dynamic_cast<CCollectionObject*>(entry);
}

/// The first folder of a name is the one that the name finds.
void keepFirst(QHash<QString, CCollectionObject*>& names, const QString& name,
               CCollectionObject* folder)
{
    if (!names.contains(name))
        names.insert(name, folder);
}

} // namespace

void CBookmarkIndex::Build(CCollectionObject* top)
{
    Clear();
    m_top = top;
    if (top)
        addBelow(top);
}

void CBookmarkIndex::Clear()
{
    m_top = nullptr;
    m_ids.clear();
    m_heldTwice.clear();
    m_holders.clear();
    m_names.clear();
}

void CBookmarkIndex::addBelow(CCollectionObject* folder)
{
    // A folder's own entries come before anything below them, and an earlier sub-folder with
    // all below it before a later one, as the tree's search for an id goes.
    for (int i = 0; i < folder->GetChildCount(); ++i)
        addId(folder, folder->GetChild(i));
    for (int i = 0; i < folder->GetChildCount(); ++i) {
        if (CCollectionObject* inner = asFolder(folder->GetChild(i))) {
            m_holders.insert(inner, folder);
            keepFirst(m_names[folder], inner->GetName(), inner);
            addBelow(inner);
        }
    }
}

void CBookmarkIndex::addId(CCollectionObject* holder, CBookmarkElement* entry)
{
    const QString id = IdOfElement(entry);
    if (id.isEmpty())
        return;
    if (m_ids.contains(id))
        m_heldTwice.insert(id);
    else
        m_ids.insert(id, {holder, entry});
}

bool CBookmarkIndex::HeldTwice(const QString& id) const
{
    return m_heldTwice.contains(id);
}

CBookmarkElement* CBookmarkIndex::EntryOf(const QString& id) const
{
    return id.isEmpty() ? nullptr : m_ids.value(id).entry;
}

CCollectionObject* CBookmarkIndex::holderOfFolder(const CCollectionObject* folder) const
{
    return m_holders.value(folder);
}

CCollectionObject* CBookmarkIndex::HolderOf(const QString& id, const CCollectionObject* base) const
{
    if (id.isEmpty() || !base)
        return nullptr;
    CCollectionObject* holder = m_ids.value(id).holder;
    for (const CCollectionObject* step = holder; step; step = holderOfFolder(step)) {
        if (step == base)
            return holder;
    }
    return nullptr;
}

CCollectionObject* CBookmarkIndex::FolderNamed(const CCollectionObject* parent,
                                               const QString& name) const
{
    if (!parent || name.isEmpty())
        return nullptr;
    const auto names = m_names.constFind(parent);
    return names == m_names.cend() ? nullptr : names->value(name);
}

CCollectionObject* CBookmarkIndex::FolderOfPath(const CCollectionObject* base,
                                                const QString& path) const
{
    const QStringList names = path.split(u'\\', Qt::SkipEmptyParts);
    if (names.isEmpty())
        return nullptr;
    CCollectionObject* folder = nullptr;
    for (const QString& name : names) {
        folder = FolderNamed(folder ? folder : base, name);
        if (!folder)
            return nullptr;
    }
    return folder;
}

void CBookmarkIndex::Added(CCollectionObject* holder, CBookmarkElement* entry)
{
    if (!holder || !entry)
        return;
    addId(holder, entry);
    if (CCollectionObject* folder = asFolder(entry)) {
        m_holders.insert(folder, holder);
        keepFirst(m_names[holder], folder->GetName(), folder);
        addBelow(folder);
    }
}

void CBookmarkIndex::forgetBelow(const CBookmarkElement* entry)
{
    const auto* folder = dynamic_cast<const CCollectionObject*>(entry);
    if (!folder)
        return;
    for (int i = 0; i < folder->GetChildCount(); ++i) {
        CBookmarkElement* inner = folder->GetChild(i);
        const auto place = m_ids.constFind(IdOfElement(inner));
        if (place != m_ids.cend() && place->entry == inner)
            m_ids.erase(place);
        forgetBelow(inner);
    }
    m_holders.remove(folder);
    m_names.remove(folder);
}

void CBookmarkIndex::Removing(const QString& id)
{
    const auto place = m_ids.constFind(id);
    if (id.isEmpty() || place == m_ids.cend())
        return;
    const Place removed = *place;
    m_ids.erase(place);
    forgetBelow(removed.entry);
    CCollectionObject* folder = asFolder(removed.entry);
    if (!folder)
        return;
    // A later sibling of the same name is found by that name once this one has gone.
    const QString name = folder->GetName();
    QHash<QString, CCollectionObject*>& names = m_names[removed.holder];
    if (names.value(name) != folder)
        return;
    names.remove(name);
    for (int i = 0; i < removed.holder->GetChildCount(); ++i) {
        CCollectionObject* sibling = asFolder(removed.holder->GetChild(i));
        if (sibling && sibling != folder && sibling->GetName() == name) {
            names.insert(name, sibling);
            return;
        }
    }
}

void CBookmarkIndex::Moved(const QString& id, CCollectionObject* target)
{
    const auto place = m_ids.find(id);
    if (id.isEmpty() || place == m_ids.end() || !target)
        return;
    CCollectionObject* from = place->holder;
    place->holder = target;
    if (CCollectionObject* folder = asFolder(place->entry)) {
        m_holders.insert(folder, target);
        reindexNames(from);
        keepFirst(m_names[target], folder->GetName(), folder);
    }
}

void CBookmarkIndex::Renamed(const CCollectionObject* folder)
{
    if (const CCollectionObject* holder = holderOfFolder(folder))
        reindexNames(holder);
}

void CBookmarkIndex::reindexNames(const CCollectionObject* folder)
{
    QHash<QString, CCollectionObject*>& names = m_names[folder];
    names.clear();
    for (int i = 0; i < folder->GetChildCount(); ++i) {
        if (CCollectionObject* inner = asFolder(folder->GetChild(i)))
            keepFirst(names, inner->GetName(), inner);
    }
}

} // namespace bookmarks
