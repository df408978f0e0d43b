#pragma once

#include "bookmarks/file/collectionobject.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace bookmarks {

/// The bookmarks and folders below one folder list of the bookmark file by id, each with the
/// folder that holds it directly, and the sub-folders of every folder by plain name, so that a
/// record finds its entry, its holder and the folder of its parent path without walking the
/// tree. Whoever changes the tree tells the index; for an id or a name held twice the first in
/// file order counts, as in the tree's own searches.
class KAVREL_EXPORT CBookmarkIndex
{
public:
    /// Indexes everything below `top`, forgetting what was indexed before.
    void Build(CCollectionObject* top);
    void Clear();

    /// The entry of the id; none for an id that is not below the top.
    CBookmarkElement* EntryOf(const QString& id) const;
    /// The folder that directly holds the entry of the id, when that folder is `base` or lies
    /// below it.
    CCollectionObject* HolderOf(const QString& id, const CCollectionObject* base) const;
    /// The first direct sub-folder of `parent` with that plain name.
    CCollectionObject* FolderNamed(const CCollectionObject* parent, const QString& name) const;
    /// The folder below `base` that the path names, as `CCollectionObject::FindFolderByPath`
    /// finds it.
    CCollectionObject* FolderOfPath(const CCollectionObject* base, const QString& path) const;

    /// `entry`, the last of `holder` now, with everything below it.
    void Added(CCollectionObject* holder, CBookmarkElement* entry);
    /// The entry of the id with everything below it, before it leaves the tree. An id held
    /// twice is not found in its other place until the index is built again.
    void Removing(const QString& id);
    bool HeldTwice(const QString& id) const;
    /// The entry of the id now lies last in `target`.
    void Moved(const QString& id, CCollectionObject* target);
    /// A folder's name changed.
    void Renamed(const CCollectionObject* folder);

private:
    struct Place
    {
        CCollectionObject* holder = nullptr;
        CBookmarkElement* entry = nullptr;
    };

    void addBelow(CCollectionObject* folder);
    void addId(CCollectionObject* holder, CBookmarkElement* entry);
    void forgetBelow(const CBookmarkElement* entry);
    /// The name table of the folder's sub-folders, made anew from its entries.
    void reindexNames(const CCollectionObject* folder);
    CCollectionObject* holderOfFolder(const CCollectionObject* folder) const;

    const CCollectionObject* m_top = nullptr;
    QHash<QString, Place> m_ids;
    QSet<QString> m_heldTwice;
    QHash<const CCollectionObject*, CCollectionObject*> m_holders;
    QHash<const CCollectionObject*, QHash<QString, CCollectionObject*>> m_names;
};

} // namespace bookmarks
