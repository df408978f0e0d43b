/*
 * Makes rows out of the PC's files, folders and links, and prepares the disk work on them.
 * Listing, renaming, deleting and the like are returned as functions that hold copies of paths and
 * names, so they run without touching the item, which may have changed or gone by then. Only a
 * place stores its full path; other rows build theirs from the parent's, so they need a parent
 * before path() is called. Rows are created through make, which decides what gets one.
 */
#include "corbane/filedialogs/tree/pcfilefolderitem.h"

#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/shell/shellhelpers.h"
#include "corbane/shell/shellicons.h"

#include <QDirIterator>
#include <QMimeDatabase>

#include <algorithm>

using corbane::joinPath;

namespace {

/// A link counts, even when it leads nowhere.
bool existsOnDisk(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when the target is missing, hence the second test.
    return info.exists() || info.isSymLink();
}

qint64 kilobytes(qint64 bytes)
{
    constexpr qint64 kKilobyte = 1024;
    constexpr qint64 kIgnoredRemainder = 4;
    // Rounds up unless at most 4 bytes are left over, and never shows 0: 1028 bytes give 1, 1029
    // give 2, an empty file gives 1.
    return std::max<qint64>(1, bytes / kKilobyte + (bytes % kKilobyte > kIgnoredRemainder));
}

bool removeTree(const QFileInfo& entry, const std::stop_token& stop)
{
    if (stop.stop_requested())
        return false;
    // isDir() follows links, so the link test has to come first. Otherwise the contents of a
    // linked folder would be deleted instead of the link.
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.filePath());

    // Hidden and system entries must be listed too, as rmdir fails on a folder that still holds
    // something.
    const QFileInfoList entries =
        QDir(entry.filePath())
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::NoSort);
    // Stops at the first entry that fails. What was deleted before that stays deleted.
    return std::ranges::all_of(entries, [&](const auto& inner) { return removeTree(inner, stop); })
           && QDir().rmdir(entry.filePath());
}

// One step of a deletion. Without `withContents` it removes only an empty folder, so entries that
// were never shown make it fail and survive.
struct Removal
{
    QString path;
    bool withContents;

    bool run(const std::stop_token& stop) const
    {
        // Something that is already gone counts as deleted.
        if (!existsOnDisk(path))
            return true;
        const QFileInfo entry(path);
        return withContents ? removeTree(entry, stop) : QDir().rmdir(path);
    }
};

/// Children before their folder.
void planRemoval(const CFileFolderItem& item, QList<Removal>& plan)
{
    // An explored folder is taken apart row by row, anything else is one step. For an explored
    // folder a with a file b and an unexplored folder c, the plan is b and c with contents, then a
    // only if empty.
    const bool contentsShown = item.isExplored() && !QFileInfo(item.path()).isSymLink();
    for (int row = 0; contentsShown && row < item.childCount(); ++row)
        planRemoval(*item.child(row), plan);
    plan.append({item.path(), !contentsShown});
}

} // namespace

CPCFileFolderItem::CPCFileFolderItem(const QFileInfo& info, bool foldersOnly, TypeTexts& typeTexts)
    : CFileFolderItem((info.isDir() ? FolderFlag : FileFlag)
                      | (info.isSymLink() ? ShortcutFlag : 0u))
{
    m_displayName = info.fileName();
    if (foldersOnly) {
        // A row of a folder tree gets no size, time or type text.
        m_hasSubFolders = hasSubfolders(info.filePath());
        return;
    }

    // Only a folder tree draws expanders, so a list is spared a look into each folder.
    m_hasSubFolders = info.isDir();
    m_modified = info.lastModified();
    if (info.isFile()) {
        m_size = info.size();
        m_sizeKB = kilobytes(m_size);
    }
    // The reference points into the hash, where the first use of a type inserts an empty text. The
    // slow lookup below fills it, and later files of that type in the same listing reuse it.
    // Matching by extension spares opening the files.
    QString& typeText =
        typeTexts[QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name()];
    if (typeText.isEmpty())
        typeText = typeNameOfPath(info.filePath());
    m_typeText = typeText;
}

std::unique_ptr<CPCFileFolderItem> CPCFileFolderItem::make(const QFileInfo& info, bool foldersOnly,
                                                           TypeTexts& typeTexts)
{
    // Devices, sockets and links that lead nowhere are neither folder nor file and get no row.
    if (!info.isDir() && (foldersOnly || !info.isFile()))
        return nullptr;
    return std::unique_ptr<CPCFileFolderItem>(new CPCFileFolderItem(info, foldersOnly, typeTexts));
}

CFileFolderItem::Pointer CPCFileFolderItem::makePlace(const QString& path,
                                                      const QString& displayName, unsigned flags,
                                                      bool foldersOnly)
{
    TypeTexts typeTexts;
    auto place = make(QFileInfo(path), foldersOnly, typeTexts);
    if (place) {
        // Replaces the flags from the constructor, so a place that is a link is a shortcut only if
        // `flags` says so.
        place->m_flags = FolderFlag | flags;
        place->m_displayName = displayName;
        place->m_placePath = path;
    }
    return place;
}

QVariant CPCFileFolderItem::data(int column, int role) const
{
    return role == SelectableRole ? true : CFileFolderItem::data(column, role);
}

bool CPCFileFolderItem::isWritable() const
{
    return ::isWritable(path());
}

bool CPCFileFolderItem::exists() const
{
    return existsOnDisk(path());
}

bool CPCFileFolderItem::hasChildren() const
{
    // Until the folder is listed, the constructor's estimate has to do. In a list that is true for
    // each folder, even an empty one.
    return isExplored() ? childCount() > 0 : m_hasSubFolders;
}

QString CPCFileFolderItem::path() const
{
    // Recursion ends at a place: for the place "/home/a", the row "x.txt" in "docs" gives
    // "/home/a/docs/x.txt".
    return m_placePath.isEmpty() ? joinPath(parentItem()->path(), matchName()) : m_placePath;
}

// Empty also for a link whose target is missing.
QString CPCFileFolderItem::linkTarget() const
{
    // The end of a chain of links; a circle has none.
    return hasAny(ShortcutFlag) ? QFileInfo(path()).canonicalFilePath() : QString();
}

CFileFolderItem::Lister CPCFileFolderItem::lister(bool foldersOnly) const
{
    return [folder = path(), foldersOnly](std::stop_token stop) -> Listing {
        // The listing of a folder without the right to read it would simply be empty.
        if (!QDir(folder).isReadable())
            return std::nullopt;
        const QDir::Filters filters =
            QDir::Dirs | QDir::NoDotAndDotDot | (foldersOnly ? QDir::NoSymLinks : QDir::Files);
        List children;
        TypeTexts typeTexts;
        // After a stop request the entries gathered so far are returned as a normal listing.
        for (QDirIterator entries(folder, filters); entries.hasNext() && !stop.stop_requested();) {
            if (auto child = make(entries.nextFileInfo(), foldersOnly, typeTexts))
                children.push_back(std::move(child));
        }
        // The folder tree shows this order, and a file system's own is arbitrary.
        std::ranges::sort(children, [](const Pointer& a, const Pointer& b) {
            return a->matchName().compare(b->matchName(), Qt::CaseInsensitive) < 0;
        });
        return children;
    };
}

CFileFolderItem::Pointer CPCFileFolderItem::unlistedChild(const QString& name,
                                                          bool foldersOnly) const
{
    return childOf(path(), name, foldersOnly);
}

CFileFolderItem::Pointer CPCFileFolderItem::childOf(const QString& folder, const QString& name,
                                                    bool foldersOnly)
{
    // The name is joined to the folder's path, so these names would lead to the folder itself, out
    // of it or deeper than one level.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/'))
        return nullptr;
    TypeTexts typeTexts;
    return make(QFileInfo(joinPath(folder, name)), foldersOnly, typeTexts);
}

CFileFolderItem::PictureReader CPCFileFolderItem::pictureReader() const
{
    // A folder that is not a link gets an empty function, so test the result before calling it.
    if (!hasAny(FileFlag | ShortcutFlag))
        return {};
    return [file = path()] { return fileThumbnail(file); };
}

void CPCFileFolderItem::extractIcon(const QImage& picture)
{
    if (!picture.isNull() || hasAny(ShortcutFlag))
        m_icon = fileIcon(path(), picture);
}

CFileFolderItem::Task CPCFileFolderItem::existenceCheck() const
{
    return [file = path()](std::stop_token) { return existsOnDisk(file); };
}

CFileFolderItem::Maker CPCFileFolderItem::createNewFolder(const QString& name,
                                                          bool foldersOnly) const
{
    return [folder = path(), name, foldersOnly](std::stop_token) -> Pointer {
        // mkdir also fails when the name is taken, and the result is then null.
        return QDir(folder).mkdir(name) ? childOf(folder, name, foldersOnly) : nullptr;
    };
}

/// A place keeps its name.
CFileFolderItem::Task CPCFileFolderItem::rename(const QString& newName) const
{
    // An empty task means there is nothing to do, unlike the one below, which runs and reports
    // failure.
    if (newName == matchName())
        return {};
    if (!m_placePath.isEmpty())
        return [](std::stop_token) { return false; };
    return [folder = parentItem()->path(), oldName = matchName(), newName](std::stop_token) {
        return QDir(folder).rename(oldName, newName);
    };
}

void CPCFileFolderItem::takeNewName(const QString& newName)
{
    // Comes before path() is asked for the type text. Rows of a folder tree have no type text and
    // skip that.
    m_displayName = newName;
    if (!m_typeText.isEmpty())
        m_typeText = typeNameOfPath(path());
}

CFileFolderItem::Task CPCFileFolderItem::deleteItem(bool toRecycleBin) const
{
    if (toRecycleBin) {
        return [file = path()](std::stop_token) {
            return !existsOnDisk(file) || moveToRecycleBin(file);
        };
    }

    // The plan is made here because it reads the rows; the task gets only the finished list. A
    // failed step ends it, so the folders above, which come later, are left alone.
    QList<Removal> plan;
    planRemoval(*this, plan);
    return [plan](std::stop_token stop) {
        return std::ranges::all_of(plan, [&](const Removal& step) { return step.run(stop); });
    };
}

void CPCFileFolderItem::updateModifiedTime()
{
    m_modified = QFileInfo(path()).lastModified();
}
