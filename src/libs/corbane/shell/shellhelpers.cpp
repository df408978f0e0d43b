/*
 * Answers questions about files from the file system and the MIME database. The item functions
 * handle Network first, because it has no path, and pass the rest to their path counterparts.
 * Another item outside the file system becomes an empty path there, and so an empty text.
 */
#include "corbane/shell/shellhelpers.h"

#include "platform/outwardactions.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QMimeDatabase>

#include <cerrno>

#include <unistd.h>

namespace {

// `exists()` follows links, so a link whose target is gone is found only by the second test.
bool isPresent(const QFileInfo& file)
{
    return file.exists() || file.isSymLink();
}

QString networkName()
{
    return QCoreApplication::translate("Label text", "Network", "Label text: Network");
}

bool isNetwork(ItemIdSpan item)
{
    return ItemIdList(item.begin(), item.end()) == specialFolderItem(SpecialFolder::Network);
}

} // namespace

QString displayNameOfPath(const QString& path)
{
    // Cleaning drops a trailing slash, with which the file name would be empty: "/home/docs/" must
    // give "docs".
    const QFileInfo file(QDir::cleanPath(path));
    if (!isPresent(file))
        return {};
    return file.isRoot() ? QDir::rootPath() : file.fileName();
}

QString displayNameOfItem(ItemIdSpan item)
{
    return isNetwork(item) ? networkName() : displayNameOfPath(pathOfItem(item));
}

QString typeNameOfPath(const QString& path)
{
    const QFileInfo file(path);
    if (!isPresent(file))
        return {};
    return QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).comment();
}

QString typeNameOfItem(ItemIdSpan item)
{
    if (isNetwork(item))
        return QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
    return typeNameOfPath(pathOfItem(item));
}

bool hasSubfolders(const QString& path)
{
    return !path.isEmpty() && QDirIterator(path, QDir::Dirs | QDir::NoDotAndDotDot).hasNext();
}

bool isWritable(const QString& path)
{
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return true;
    // Any other error, such as a missing path, does not prove that writing is refused.
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

QString shortcutTargetPath(const QString& shortcut)
{
    return QFileInfo(shortcut).symLinkTarget();
}

bool moveToRecycleBin(const QString& path)
{
    return isPresent(QFileInfo(path)) && platform::outwardActions().moveToTrash(path);
}
