#pragma once

#include "platform/export.h"

#include <QString>

#include <set>

namespace bookmarks {

/// Folders of the favourites by their full paths, where two paths that differ only in letter case
/// are one, as two names of one folder collide there. A look-up, an insertion and the removal of
/// a folder with the folders below it cost no more than the logarithm of their number, and the
/// folders that go.
class KAVREL_EXPORT FavoriteFolders
{
public:
    void insert(const QString& path);
    bool contains(const QString& path) const;
    /// Forgets the folder and every folder below it; a folder beside it whose name begins with
    /// its name stays.
    void removeWithin(const QString& path);
    void clear() { m_folded.clear(); }

private:
    /// Case-folded paths, in order, so that the folders below one lie side by side.
    std::set<QString> m_folded;
};

} // namespace bookmarks
