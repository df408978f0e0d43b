/*
 * Makes a folder and its missing parents in two passes: it climbs from the wanted path to the
 * nearest existing folder, noting what is missing, then creates the noted folders from the top
 * down.
 */
#include "glimmet/files/foldertree.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace glimmet {

namespace {

constexpr mode_t kFolderMode = 0777;

bool isDenial(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

FolderTreeResult makeOne(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), kFolderMode) == 0)
        return FolderTreeResult::Made;
    // Saved at once, because the check below can change errno. A folder that someone else made in
    // the meantime counts as made.
    const int error = errno;
    if (QFileInfo(path).isDir())
        return FolderTreeResult::Made;
    return isDenial(error) ? FolderTreeResult::Denied : FolderTreeResult::Failed;
}

} // namespace

FolderTreeResult makeFolderTree(const QString& path)
{
    if (path.isEmpty())
        return FolderTreeResult::Failed;
    QString existing = path;
    while (existing.endsWith(u'/') && existing.size() > 1)
        existing.chop(1);
    QStringList missing;
    while (!QFileInfo(existing).isDir()) {
        if (QFileInfo::exists(existing))
            return FolderTreeResult::Failed;
        const qsizetype separator = existing.lastIndexOf(u'/');
        if (separator < 0)
            return FolderTreeResult::Failed;
        // Prepending puts parents first: for /a/b/c with only /a present, the list becomes /a/b,
        // /a/b/c.
        missing.prepend(existing);
        existing = separator == 0 ? u"/"_qs : existing.left(separator);
    }
    for (const QString& folder : std::as_const(missing)) {
        const FolderTreeResult made = makeOne(folder);
        if (made != FolderTreeResult::Made)
            return made;
    }
    return FolderTreeResult::Made;
}

} // namespace glimmet
