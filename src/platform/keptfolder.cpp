/*
 * Keeps one opened folder, so that repeated work in it need not walk the path again. The public
 * calls either hand out the kept folder or open one from the root and pass it to keep(), which
 * replaces the kept one. Callers share ownership, so a descriptor they hold outlives forget().
 */
#include "platform/keptfolder.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

KeptFolder::KeptFolder(QString root)
    : m_root(std::move(root))
{}

std::shared_ptr<const FileDescriptor> KeptFolder::open(const QStringList& names)
{
    // No look at the disk here: that is what openStillThere() adds.
    if (isKept(names))
        return m_folder;
    FileDescriptor root = openFolder(m_root);
    // With no names the root is itself the folder wanted; a root that failed to open makes keep()
    // answer null.
    if (!root || names.isEmpty())
        return keep(names, std::move(root));
    return keep(names, openFolderBelow(root.get(), names));
}

std::shared_ptr<const FileDescriptor> KeptFolder::openStillThere(const QStringList& names)
{
    if (isKept(names) && !isStillThere())
        forget();
    return open(names);
}

std::shared_ptr<const FileDescriptor> KeptFolder::make(const QStringList& names,
                                                       const FolderMade& made)
{
    if (isKept(names) && isStillThere())
        return m_folder;
    const FileDescriptor root = openFolder(m_root);
    return keep(names, root ? makeFolderBelow(root.get(), names, made) : FileDescriptor());
}

void KeptFolder::forget()
{
    m_folder = nullptr;
    m_names.clear();
}

bool KeptFolder::isKept(const QStringList& names) const
{
    // The null check matters for the root: its empty list of names equals the m_names that
    // forget() leaves.
    return m_folder && names == m_names;
}

bool KeptFolder::isStillThere() const
{
    // Held open, the folder cannot be removed and its inode taken by another meanwhile.
    const QString path = m_names.isEmpty() ? m_root : m_root + u'/' + m_names.join(u'/');
    struct stat status = {};
    // lstat() does not follow a link in the last place, so a link put there fails S_ISDIR.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_dev == m_device && status.st_ino == m_inode;
}

std::shared_ptr<const FileDescriptor> KeptFolder::keep(const QStringList& names,
                                                       FileDescriptor opened)
{
    // Forgetting first means that a failure below leaves nothing kept.
    forget();
    struct stat status = {};
    if (!opened || ::fstat(opened.get(), &status) != 0)
        return nullptr;
    m_folder = std::make_shared<const FileDescriptor>(std::move(opened));
    m_names = names;
    m_device = status.st_dev;
    m_inode = status.st_ino;
    return m_folder;
}

} // namespace platform
