#include "bookmarks/favorites/favoritefolders.h"

namespace bookmarks {

void FavoriteFolders::insert(const QString& path)
{
    m_folded.insert(path.toCaseFolded());
}

bool FavoriteFolders::contains(const QString& path) const
{
    return m_folded.contains(path.toCaseFolded());
}

void FavoriteFolders::removeWithin(const QString& path)
{
    const QString folder = path.toCaseFolded();
    m_folded.erase(folder);
    // Every path that begins with the folder's and a separator follows the first of them, with
    // no other between.
    const QString below = folder + u'/';
    auto last = m_folded.lower_bound(below);
    while (last != m_folded.end() && last->startsWith(below))
        ++last;
    m_folded.erase(m_folded.lower_bound(below), last);
}

} // namespace bookmarks
