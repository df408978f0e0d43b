#include "bookmarks/favorites/favoritesstore.h"

#include "bookmarks/favorites/favoritenames.h"
#include "bookmarks/favorites/shortcut.h"

#include "platform/folders.h"
#include "platform/outwardactions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bookmarks {

using syncmodel::E_FAIL;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

const QString kShortcutSuffix = u".url"_qs;

bool isShortcutName(const QString& name)
{
    return name.endsWith(kShortcutSuffix, Qt::CaseInsensitive);
}

/// The first name of the form "name(1)", "name(2)", … that no entry of the folder bears in any
/// letter case, but `freeName`.
QString freeNumberedName(FolderNames& names, const QString& folder, const QString& name,
                         const QString& freeName = QString())
{
    QString numbered;
    for (int n = 1; numbered.isEmpty() || names.holdsOther(folder, numbered, freeName); ++n)
        numbered = QStringLiteral("%1(%2)").arg(name).arg(n);
    return numbered;
}

/// The folder of the name in any letter case, this letter case first, that the folder holds:
/// a name that another folder there bears in other letters names that folder, as the name of a
/// shortcut does.
std::optional<QString> folderNamedInAnyCase(FolderNames& names, const QString& folder,
                                            const QString& name)
{
    if (QFileInfo(folder + u'/' + name).isDir())
        return name;
    for (const QString& entry : names.like(folder, name)) {
        if (QFileInfo(folder + u'/' + entry).isDir())
            return entry;
    }
    return std::nullopt;
}

QStringList listed(const QString& folder, QDir::Filters kind, bool* ok)
{
    QDir directory(folder);
    *ok = directory.exists() && directory.isReadable();
    return directory.entryList(kind | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                               QDir::Name | QDir::IgnoreCase);
}

/// A shortcut without an address is no bookmark; one that cannot be opened may well be one, and
/// left out of a read it would count as deleted. So may one that was emptied: the browser writes
/// none without its section.
bool isNoBookmark(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

/// The bookmark's own title while the file still bears its name; otherwise the name, which the
/// user may have given the file since.
QString titleOf(const QString& path)
{
    const QString name = GetFavoriteTitle(path);
    const std::optional<QString> kept = ReadShortcutTitle(path);
    return kept && CleanFavoriteName(*kept) == name ? *kept : name;
}

QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

/// The record of a shortcut that cannot be opened: its key, and its name for a title.
BookmarkRecord unreadableRecord(const QString& path)
{
    BookmarkRecord record;
    record.key = path;
    record.type = kBookmarkType;
    record.title = GetFavoriteTitle(path);
    record.unreadable = true;
    return record;
}

} // namespace

CFavoritesStore::CFavoritesStore(QString root)
    : m_root(withoutTrailingSeparators(QDir::cleanPath(root)))
{}

HRESULT CFavoritesStore::PrepareRoot(const QString& syncRootName, QString* root, bool* made)
{
    const QString favorites = platform::knownFolder(platform::Folder::Favorites);
    const QString name = CleanFavoriteName(syncRootName);
    *made = false;
    if (syncRootName.isEmpty()) {
        *root = favorites;
        return S_OK;
    }
    if (name.isEmpty() || IsDotName(name))
        return E_FAIL;
    *root = QDir(favorites).filePath(name);
    if (QFileInfo(*root).isDir())
        return S_OK;
    if (!QDir().mkpath(*root))
        return E_FAIL;
    *made = true;
    return S_OK;
}

HRESULT CFavoritesStore::Read(int depth, const Deliver& deliver, FavoriteKeys& keys) const
{
    return readFolder(m_root, depth, deliver, keys);
}

HRESULT CFavoritesStore::readFolder(const QString& folder, int depth, const Deliver& deliver,
                                    FavoriteKeys& keys) const
{
    bool ok = false;
    const QStringList files = listed(folder, QDir::Files, &ok);
    if (!ok)
        return E_FAIL;
    const QDir directory(folder);
    for (const QString& name : files) {
        if (!isShortcutName(name))
            continue;
        const QString path = directory.filePath(name);
        const QString url = ReadShortcutUrl(path);
        if (url.isEmpty() && isNoBookmark(path))
            continue;
        keys.bookmarks.insert(path);
        deliver(url.isEmpty() ? unreadableRecord(path) : bookmarkRecord(path, url));
    }
    if (depth <= 0)
        return S_OK;
    const QStringList folders = listed(folder, QDir::Dirs, &ok);
    if (!ok)
        return E_FAIL;
    for (const QString& name : folders) {
        const QString path = directory.filePath(name);
        keys.folders.insert(path);
        deliver(folderRecord(path));
        const HRESULT inner = readFolder(path, depth - 1, deliver, keys);
        if (syncmodel::failed(inner))
            return inner;
    }
    return S_OK;
}

QString CFavoritesStore::relativeParent(const QString& parentFolder) const
{
    QString relative =
        parentFolder.startsWith(m_root) ? parentFolder.mid(m_root.size()) : parentFolder;
    relative.replace(u'/', u'\\');
    return relative.isEmpty() ? u"\\"_qs : relative;
}

BookmarkRecord CFavoritesStore::bookmarkRecord(const QString& path, const QString& url) const
{
    const QString parent = QFileInfo(path).path();
    BookmarkRecord record;
    record.key = path;
    record.type = kBookmarkType;
    record.parentKey = parent == m_root ? QString() : parent;
    record.parentPath = relativeParent(parent);
    record.title = titleOf(path);
    record.url = url;
    return record;
}

BookmarkRecord CFavoritesStore::folderRecord(const QString& path) const
{
    const QString parent = QFileInfo(path).path();
    BookmarkRecord record;
    record.key = path;
    record.type = kFolderType;
    record.parentKey = parent == m_root ? QString() : parent;
    // A folder names its parent as a bookmark beside it does, "\A" and no trailing backslash:
    // the answer to a written folder and the path that the synchronizer makes for a phone's
    // folder have that form, and a slow run pairs the folders by it.
    record.parentPath = relativeParent(parent);
    record.title = QFileInfo(path).fileName();
    return record;
}

QString CFavoritesStore::GetFavoriteParentPath(const QString& fullPath) const
{
    return relativeParent(withoutTrailingSeparators(QFileInfo(fullPath).path()));
}

std::optional<QString> CFavoritesStore::InsideRoot(const QString& key) const
{
    if (key.isEmpty() || !QDir::isAbsolutePath(key))
        return std::nullopt;
    const QString clean = QDir::cleanPath(key);
    if (!clean.startsWith(m_root + u'/'))
        return std::nullopt;
    QString walked = m_root;
    for (const QString& component : clean.mid(m_root.size() + 1).split(u'/')) {
        walked += u'/' + component;
        if (QFileInfo(walked).isSymLink())
            return std::nullopt;
    }
    return clean;
}

std::optional<QString> CFavoritesStore::folderOfParentPath(const QString& parentPath) const
{
    QString folder = m_root;
    for (const QString& component : parentPath.split(u'\\', Qt::SkipEmptyParts)) {
        const QString name = component.trimmed();
        if (name.isEmpty())
            continue;
        if (IsDotName(name))
            return std::nullopt;
        folder += u'/' + name;
    }
    return folder == m_root ? std::optional<QString>(folder) : InsideRoot(folder);
}

std::optional<FavoritePlace> CFavoritesStore::placeOf(const QString& parentPath,
                                                      const QString& parentKey) const
{
    const std::optional<QString> byPath = folderOfParentPath(parentPath);
    const std::optional<QString> byKey = InsideRoot(parentKey);
    if (byKey && QFileInfo(*byKey).isDir() && (!byPath || QDir::cleanPath(*byPath) != *byKey))
        return FavoritePlace{*byKey, relativeParent(*byKey)};
    if (!byPath)
        return std::nullopt;
    return FavoritePlace{*byPath, parentPath.isEmpty() ? u"\\"_qs : parentPath};
}

FavoriteWrite CFavoritesStore::AddFolder(const QString& title, const QString& parentPath,
                                         const QString& parentKey,
                                         const FavoriteFolders& others) const
{
    FavoriteWrite write;
    QString name = CleanFavoriteName(title);
    const std::optional<FavoritePlace> place =
        placeOf(CleanFavoriteParentPath(parentPath), parentKey);
    if (name.isEmpty() || IsDotName(name) || !place)
        return write;
    if (others.contains(place->folder + u'/' + name))
        name = freeNumberedName(m_names, place->folder, name);
    else if (const std::optional<QString> existing =
                 folderNamedInAnyCase(m_names, place->folder, name))
        name = *existing;
    const QString path = place->folder + u'/' + name;
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return write;
    write.result = S_OK;
    write.stored = BookmarkRecord{path, kFolderType, parentKey, place->parentPath, name, {}, {}};
    return write;
}

FavoriteWrite CFavoritesStore::MoveFolder(const QString& key, const QString& title,
                                          const QString& parentPath, const QString& parentKey) const
{
    FavoriteWrite write;
    const QString name = CleanFavoriteName(title);
    const std::optional<FavoritePlace> place =
        placeOf(CleanFavoriteParentPath(parentPath), parentKey);
    const std::optional<QString> old = InsideRoot(key);
    if (name.isEmpty() || IsDotName(name) || !place || !old)
        return write;
    QString path = place->folder + u'/' + name;
    const QFileInfo was(*old);
    const QString ownName = was.path() == place->folder ? was.fileName() : QString();
    // Another entry bears that name there in some letter case: this folder takes a number, as a
    // new one would. Its own name in other letters is no other's.
    if (path != *old
        && (m_names.holdsOther(place->folder, name, ownName) || QFileInfo::exists(path)))
        path = place->folder + u'/' + freeNumberedName(m_names, place->folder, name, ownName);
    // No folder can hold itself: a move into the folder, or into one that it holds, leaves it
    // where it stands, which the answer says, so that the run knows the folder there.
    if (path.startsWith(*old + u'/')) {
        write.moveFailed = true;
        write.result = S_OK;
        write.stored = folderRecord(*old);
        return write;
    }
    if (path != *old && !QDir().rename(*old, path)) {
        write.moveFailed = true;
        return write;
    }
    write.result = S_OK;
    write.stored = BookmarkRecord{
        path, kFolderType, parentKey, place->parentPath, QFileInfo(path).fileName(), {}, {}};
    return write;
}

FavoriteWrite CFavoritesStore::AddBookmark(const QString& title, const QString& url,
                                           const QString& parentPath,
                                           const QString& parentKey) const
{
    const std::optional<FavoritePlace> place =
        placeOf(CleanFavoriteParentPath(parentPath), parentKey);
    return place ? writeBookmark(title, url, *place, QString()) : FavoriteWrite();
}

FavoriteWrite CFavoritesStore::writeBookmark(const QString& title, const QString& url,
                                             const FavoritePlace& place,
                                             const QString& freeName) const
{
    FavoriteWrite write;
    const QString& folder = place.folder;
    if (url.isEmpty() || !QDir().mkpath(folder))
        return write;
    QString base = CleanFavoriteName(title);
    // The title that the file keeps, and that a read gives back, while the file bears its name.
    QString wanted = title;
    if (base.isEmpty())
        wanted = base = CleanFavoriteName(url);
    if (base.isEmpty() || IsDotName(base))
        return write;
    QString name = base;
    QString kept = wanted;
    const auto taken = [&] {
        const QString file = name + kShortcutSuffix;
        return m_names.holdsOther(folder, file, freeName)
               || (file != freeName && QFileInfo::exists(folder + u'/' + file));
    };
    for (int n = 1; taken(); ++n) {
        name = QStringLiteral("%1(%2)").arg(base).arg(n);
        kept = QStringLiteral("%1(%2)").arg(wanted).arg(n);
    }
    const QString path = folder + u'/' + name + kShortcutSuffix;
    if (!WriteShortcut(path, url, kept == name ? QString() : kept))
        return write;
    write.result = S_OK;
    BookmarkRecord stored;
    stored.key = path;
    stored.type = kBookmarkType;
    stored.parentKey = folder == m_root ? QString() : folder;
    stored.parentPath = place.parentPath;
    stored.title = kept;
    stored.url = ReadShortcutUrl(path);
    write.stored = stored;
    return write;
}

FavoriteWrite CFavoritesStore::ReplaceBookmark(const QString& key, const QString& title,
                                               const QString& url, const QString& parentPath,
                                               const QString& parentKey) const
{
    const std::optional<QString> old = InsideRoot(key);
    if (!old || !QFileInfo(*old).isFile())
        return {};
    const QString oldFolder = QFileInfo(*old).path();
    const QString keptUrl = url.isEmpty() ? ReadShortcutUrl(*old) : url;
    const QString keptTitle = title.isEmpty() ? titleOf(*old) : title;
    const QString keptParent = parentPath.isEmpty() ? GetFavoriteParentPath(*old) : parentPath;
    const std::optional<FavoritePlace> place =
        placeOf(CleanFavoriteParentPath(keptParent), parentKey);
    if (!place)
        return {};
    // The old file's name is free when the new one goes into the same folder.
    const QString freeName =
        QDir::cleanPath(place->folder) == oldFolder ? QFileInfo(*old).fileName() : QString();
    FavoriteWrite write = writeBookmark(keptTitle, keptUrl, *place, freeName);
    if (write.result == S_OK && write.stored->key != *old)
        QFile::remove(*old);
    return write;
}

HRESULT CFavoritesStore::Remove(const QString& key) const
{
    const std::optional<QString> path = InsideRoot(key);
    if (!path)
        return S_FALSE;
    if (!QFileInfo::exists(*path))
        return S_OK;
    return platform::outwardActions().moveToTrash(*path) ? S_OK : S_FALSE;
}

} // namespace bookmarks
