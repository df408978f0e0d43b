#pragma once

#include "bookmarks/favorites/favoritefolders.h"
#include "bookmarks/favorites/foldernames.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/results.h"

#include "platform/export.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace bookmarks {

using syncmodel::HRESULT;

/// The keys that one read delivered, by kind: they tell a later replace or delete what a key is.
struct FavoriteKeys
{
    QSet<QString> folders;
    QSet<QString> bookmarks;

    void clear()
    {
        folders.clear();
        bookmarks.clear();
    }
};

/// The answer to one write: 0 with the stored entry, 1 when nothing was written.
struct FavoriteWrite
{
    HRESULT result = syncmodel::S_FALSE;
    std::optional<BookmarkRecord> stored;
    /// A folder could not be moved to its new name or place. Where the place lies inside the
    /// folder itself, the answer is 0 with the folder where it stands.
    bool moveFailed = false;
};

/// The folder that an entry is written into, and its parent path as the entry's record gives it.
struct FavoritePlace
{
    QString folder;
    QString parentPath;
};

/// The favourites folder, or its sub-folder of the sync root's name: folders are directories,
/// bookmarks are shortcut files. Keys are full paths; parent paths are relative to the root, with
/// backslashes ("\", "\News"; a folder record's ends in one: "\News\"). Nothing that a record
/// names is touched outside the root: a key must lie inside it with "." and ".." resolved and
/// no link on the way, and "." or ".." is refused as a name or parent path component.
class KAVREL_EXPORT CFavoritesStore
{
public:
    explicit CFavoritesStore(QString root);

    /// The root for the sync root's name (the favourites folder itself for an empty one), made
    /// when missing; `made` tells whether it was made now. E_FAIL when it cannot be made.
    static HRESULT PrepareRoot(const QString& syncRootName, QString* root, bool* made);

    const QString& root() const { return m_root; }

    using Deliver = std::function<void(const BookmarkRecord&)>;
    /// The shortcuts of the root, then its folders with their content, `depth` levels deep;
    /// hidden items (a leading dot) and links are passed over. 0, or E_FAIL at the first folder
    /// that cannot be listed: a partial read is never reported as whole.
    HRESULT Read(int depth, const Deliver& deliver, FavoriteKeys& keys) const;

    /// The path of the folder that holds the entry, relative to the root: "\" directly in it.
    QString GetFavoriteParentPath(const QString& fullPath) const;

    // An entry goes into the folder that its parent key names, where that is a folder inside
    // the root: a parent path names folders by their names alone, and two folders of one name,
    // "Twin" and "Twin(1)" here, may both be "\Twin" on the other side. Otherwise it goes into
    // the folder of its parent path.

    /// A directory of the name, in any letter case, that already exists counts as made, unless
    /// `others` holds it: it then stands for another entry, and the new folder takes the first
    /// free name of the form "Twin(1)", as a second shortcut of one name does.
    FavoriteWrite AddFolder(const QString& title, const QString& parentPath,
                            const QString& parentKey, const FavoriteFolders& others) const;
    /// Where another entry bears the new name in any letter case, the folder takes the first free
    /// name of that form; its own name in other letters is free.
    FavoriteWrite MoveFolder(const QString& key, const QString& title, const QString& parentPath,
                             const QString& parentKey) const;
    FavoriteWrite AddBookmark(const QString& title, const QString& url, const QString& parentPath,
                              const QString& parentKey) const;
    /// Values that the record leaves empty are taken from the old file. The new shortcut is
    /// written before the old file goes, so that a failed write loses nothing.
    FavoriteWrite ReplaceBookmark(const QString& key, const QString& title, const QString& url,
                                  const QString& parentPath, const QString& parentKey) const;
    /// Moves the entry to the trash: 0 also when it no longer exists, 1 when the trash refused.
    HRESULT Remove(const QString& key) const;

    /// The key as a path inside the root, or none.
    std::optional<QString> InsideRoot(const QString& key) const;

private:
    HRESULT readFolder(const QString& folder, int depth, const Deliver& deliver,
                       FavoriteKeys& keys) const;
    BookmarkRecord folderRecord(const QString& path) const;
    BookmarkRecord bookmarkRecord(const QString& path, const QString& url) const;
    QString relativeParent(const QString& parentFolder) const;
    std::optional<QString> folderOfParentPath(const QString& parentPath) const;
    /// Where an entry of that cleaned parent path and that parent key goes, as above.
    std::optional<FavoritePlace> placeOf(const QString& parentPath, const QString& parentKey) const;
    FavoriteWrite writeBookmark(const QString& title, const QString& url,
                                const FavoritePlace& place, const QString& freeName) const;

    QString m_root;
    /// What the folders that the writes looked into hold, following every change of them.
    mutable FolderNames m_names;
};

} // namespace bookmarks
