/*
 * Reads and changes one folder tree of the PC, with paths given as lists of names below its root.
 * Most operations on a single path go through placeOf(), which opens the folder and takes the
 * status of the last name, and then act on that descriptor and name rather than on a path text.
 * openFile() and createFile() share the folder opened last, under m_openLock, and list() forgets
 * it at the start. Removing, making and renaming note the changed folder through namesChangedIn(),
 * and takeNamesChanged() hands the notes on.
 */
#include "virtualphone/foldersync/pcside.h"

#include "phone/api/conversions.h"
#include "platform/filenames.h"
#include "platform/folderlisting.h"
#include "platform/openfolder.h"
#include "virtualphone/foldersync/diskentry.h"

#include <QDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace virtualphone::foldersync {
namespace {

using namespace phone;

using platform::isPlainName;

/// Opens a file to read, never a link; a pipe put in its place does not wait for a writer.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kNewFolderMode = 0777; // narrowed by the process's umask

bool hasDotParts(const QString& path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // Whole parts are compared, so "/home/..old" passes and "/home/../old" does not.
    return parts.contains(u"."_qs) || parts.contains(u".."_qs);
}

bool isFolder(const std::optional<struct stat>& status)
{
    // The status is taken without following links, so a link to a folder does not count as one.
    return status && S_ISDIR(status->st_mode);
}

} // namespace

std::unique_ptr<PcSide> PcSide::create(const QString& folder)
{
    // The parts are tested before cleanPath(), which would turn "/a/../b" into "/b" by text alone;
    // on disk that can be another folder when a is a link.
    if (folder.isEmpty() || QDir::isRelativePath(folder) || hasDotParts(folder))
        return nullptr;
    return std::unique_ptr<PcSide>(new PcSide(QDir::cleanPath(folder)));
}

PcSide::PcSide(QString root)
    : m_root(std::move(root))
    , m_openFolder(m_root)
{}

QString PcSide::pathOf(const QStringList& parts) const
{
    return parts.isEmpty() ? m_root : m_root + u'/' + parts.join(u'/');
}

std::optional<PcSide::Place> PcSide::placeOf(const QStringList& parts) const
{
    if (parts.isEmpty() || !isPlainName(parts.last()))
        return std::nullopt;
    Place place{openFolder(parts.first(parts.size() - 1)), QFile::encodeName(parts.last()), {}};
    if (!place.folder)
        return std::nullopt;
    struct stat status = {};
    // A failure leaves the status empty but still gives a place: makeFolder() needs one for a name
    // that does not exist yet. The other callers test the status themselves.
    if (::fstatat(place.folder.get(), place.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        place.status = status;
    return place;
}

QString PcSide::diskFolder() const
{
    return m_root;
}

Code PcSide::check() const
{
    const QFileInfo info(m_root);
    // Asked first, because isDir() follows a link and would accept one that leads to a folder.
    if (info.isSymLink())
        return ESARV_FOLDER_NO_PERMISSION_ON_PC;
    return info.isDir() ? SARV_OK : ESARV_FOLDER_NOT_FOUND;
}

Code PcSide::list(const ListedEntry& take) const
{
    if (const Code code = check(); failed(code))
        return code;
    {
        // A new run: the folder read last may have gone.
        const std::lock_guard lock(m_openLock);
        // The lock is released before the walk, so it is not held while take() runs, and
        // openFile() and createFile() can have it then.
        m_openFolder.forget();
    }
    std::vector<QStringList> folders{{}};
    while (!folders.empty()) {
        const QStringList folder = std::move(folders.back());
        folders.pop_back();
        const auto listed = platform::listFolder(pathOf(folder));
        // One unreadable folder ends the whole listing with an error, though take() has already
        // been given the entries before it. A caller must not read those as the full contents.
        if (!listed)
            return ESARV_FOLDER_NO_PERMISSION_ON_PC;
        for (const platform::FolderEntry& found : *listed) {
            QStringList parts = folder;
            parts.append(found.name);
            // A link, or a special file: not listed.
            auto entry = entryOf(found.status, std::move(parts));
            if (!entry)
                continue;
            // The folder's contents wait on the stack while the folder itself goes to take(), so
            // it comes before what it holds, as PairTable::list() requires. Its parts are copied
            // here, before the entry is moved away.
            if (entry->isFolder)
                folders.push_back(entry->parts);
            take(std::move(*entry));
        }
    }
    return SARV_OK;
}

std::optional<SideEntry> PcSide::describe(const QStringList& parts) const
{
    const auto place = placeOf(parts);
    if (!place || !place->status)
        return std::nullopt;
    return entryOf(*place->status, parts);
}

QString PcSide::acceptName(const QString& name) const
{
    // A name is accepted only if safeFileName() would leave it unchanged; an empty string means
    // refused.
    return platform::safeFileName(name, {}) == name ? name : QString();
}

Result<platform::FileDescriptor> PcSide::openFile(const QStringList& parts) const
{
    if (parts.isEmpty() || !isPlainName(parts.last()))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    const std::lock_guard lock(m_openLock);
    const auto folder = m_openFolder.open(parts.first(parts.size() - 1));
    if (!folder)
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    platform::FileDescriptor file(
        ::openat(folder->get(), QFile::encodeName(parts.last()).constData(), kReadFlags));
    struct stat status = {};
    // The type is asked of the open descriptor, not of the name, so it is that of the very file
    // returned even if the name is replaced meanwhile. Folders, pipes and devices are refused
    // here; a link already failed to open.
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    return file;
}

platform::FileDescriptor PcSide::openFolder(const QStringList& folder) const
{
    // Opens the root anew on each call, apart from the shared m_openFolder, so it needs no lock.
    platform::FileDescriptor root = platform::openFolder(m_root);
    if (!root || folder.isEmpty())
        return root;
    return platform::openFolderBelow(root.get(), folder);
}

Result<std::unique_ptr<platform::StagedFile>> PcSide::createFile(const QStringList& parts,
                                                                 qint64) const
{
    if (parts.isEmpty() || !isPlainName(parts.last()))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    const std::lock_guard lock(m_openLock);
    const auto folder = m_openFolder.openStillThere(parts.first(parts.size() - 1));
    if (!folder)
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    // A folder or a link of that name is not replaced.
    struct stat existing = {};
    const bool exists = ::fstatat(folder->get(), QFile::encodeName(parts.last()).constData(),
                                  &existing, AT_SYMLINK_NOFOLLOW)
                        == 0;
    if (exists && (S_ISDIR(existing.st_mode) || S_ISLNK(existing.st_mode)))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    auto file = std::make_unique<platform::StagedFile>(folder, parts.last());
    // Only a regular file has a mode to hand on to its replacement; for a new name create() gets
    // none.
    const bool replaces = exists && S_ISREG(existing.st_mode);
    if (!file->create(replaces ? std::optional(existing.st_mode) : std::nullopt))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    return file;
}

Code PcSide::removeFile(const QStringList& parts) const
{
    const auto place = placeOf(parts);
    // A link or a folder of that name is reported as not found and left in place.
    if (!place || !place->status || !S_ISREG(place->status->st_mode))
        return ESARV_FILE_NOT_FOUND;
    // Without AT_REMOVEDIR the call does not remove a folder, even one that took the name after
    // the status was read.
    const bool removed = ::unlinkat(place->folder.get(), place->name.constData(), 0) == 0;
    return namesChangedIn(place->folder.get(), removed ? SARV_OK : ESARV_FILE_NO_PERMISSION_ON_PC);
}

Code PcSide::makeFolder(const QStringList& parts) const
{
    const auto place = placeOf(parts);
    if (!place)
        return ESARV_FOLDER_NO_PERMISSION_ON_PC;
    // A folder that is already there is a success, with no change to note. A file or link of that
    // name makes mkdirat() fail, which gives the permission error.
    if (isFolder(place->status))
        return SARV_OK;
    const bool made = ::mkdirat(place->folder.get(), place->name.constData(), kNewFolderMode) == 0;
    return namesChangedIn(place->folder.get(), made ? SARV_OK : ESARV_FOLDER_NO_PERMISSION_ON_PC);
}

Code PcSide::removeFolder(const QStringList& parts) const
{
    const auto place = placeOf(parts);
    if (!place || !isFolder(place->status))
        return ESARV_FOLDER_NOT_FOUND;
    // Removes an empty folder only, so the caller has to remove its contents first.
    if (::unlinkat(place->folder.get(), place->name.constData(), AT_REMOVEDIR) == 0)
        return namesChangedIn(place->folder.get(), SARV_OK);
    // POSIX allows either error for a folder that still holds something. errno is read before any
    // other call can change it.
    return errno == ENOTEMPTY || errno == EEXIST ? ESARV_FOLDER_NOT_EMPTY
                                                 : ESARV_FOLDER_NO_PERMISSION_ON_PC;
}

Code PcSide::rename(const QStringList& parts, const QString& newName) const
{
    const auto place = placeOf(parts);
    // Files and folders are both renamed here, but a link is refused. The new name must be a plain
    // one, so the entry stays in its folder.
    if (!place || !place->status || S_ISLNK(place->status->st_mode) || !isPlainName(newName))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    const bool renamed = platform::renameInFolder(place->folder.get(), parts.last(), newName);
    return namesChangedIn(place->folder.get(), renamed ? SARV_OK : ESARV_FILE_NO_PERMISSION_ON_PC);
}

Code PcSide::namesChangedIn(int folder, Code code) const
{
    // A failed operation changed no name, so nothing is noted. The code is passed through for the
    // caller to return directly.
    if (!failed(code)) {
        const std::lock_guard lock(m_namesLock);
        m_namesChanged.note(folder);
    }
    return code;
}

void PcSide::takeNamesChanged(platform::FileSystemFlushes& flushes) const
{
    // The same lock as in namesChangedIn(), so that no change is noted while the notes are being
    // moved out.
    const std::lock_guard lock(m_namesLock);
    flushes.take(std::move(m_namesChanged));
}

} // namespace virtualphone::foldersync
