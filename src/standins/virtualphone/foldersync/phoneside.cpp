/*
 * Finds the disk folder behind a list of name parts below one phone folder, and lists, opens,
 * writes, renames and removes what lies there. The lookups go through seenFolderAt, which reuses a
 * remembered folder while the same device and inode stand at its path, and otherwise walks down
 * again from the nearest known parent. Work on a single name then runs against a descriptor held
 * open on its folder. Successful name changes are noted until takeNamesChanged collects them. One
 * mutex guards the remembered folders and the open one, another the noted changes; neither is
 * recursive, so the order of locking and calling matters.
 */
#include "virtualphone/foldersync/phoneside.h"

#include "phone/api/conversions.h"
#include "virtualphone/foldersync/diskentry.h"
#include "virtualphone/foldersync/pairstate.h"

#include "platform/folderlisting.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace virtualphone::foldersync {
namespace {

using namespace phone;

constexpr char kFunction[] = "FolderSyncSynchronize";
/// Opens a folder to work in, never a link to one.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
/// Opens a file to read, never a link; a pipe put in its place does not wait for a writer.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

/// A file on the phone that keeps the room it took only once it is committed.
class PlacedFile : public platform::StagedFile
{
public:
    /// A placement in a held folder.
    explicit PlacedFile(Placement placement)
        : platform::StagedFile(placement.folder(), placement.name())
        , m_placement(std::move(placement))
    {}

    void committed() { m_placement.written(); }

private:
    // The base class is built before this member, so it reads the folder and name from the
    // parameter while the placement is still whole.
    Placement m_placement;
};

} // namespace

Result<std::unique_ptr<PhoneSide>> PhoneSide::open(const QString& serial, const QString& folder)
{
    const PhonePath root(folder);
    // The folder is a single name directly below the phone's root: the root itself and anything
    // with a slash are refused before the phone is asked for.
    if (root.isRoot() || !root.isValid() || folder.contains(u'/'))
        return ESARV_INVALID_PARAMETER;
    const auto link = PhoneLink::open(wide(serial), nullptr, "FolderSyncItemCreate");
    if (!link)
        return link.error();
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<PhoneSide>(new PhoneSide(*link, root));
}

PhoneSide::PhoneSide(std::shared_ptr<PhoneLink> link, PhonePath root)
    : m_link(std::move(link))
    , m_root(std::move(root))
{}

// Builds the path as the phone names it, not the one on the disk; no parts give the root folder
// itself.
PhonePath PhoneSide::pathOf(const QStringList& parts) const
{
    PhonePath path = m_root;
    for (const QString& part : parts)
        path = path / part;
    return path;
}

std::optional<Node> PhoneSide::folderAt(const PhoneFiles& phoneFiles,
                                        const QStringList& parts) const
{
    auto seen = seenFolderAt(phoneFiles, parts);
    return seen ? std::optional(std::move(seen->node)) : std::nullopt;
}

std::optional<PhoneSide::SeenFolder> PhoneSide::seenFolderAt(const PhoneFiles& phoneFiles,
                                                             const QStringList& parts) const
{
    const QString key = keyOf(parts);
    {
        // Covers the check of the remembered folder as well, so that no other thread changes the
        // entry during it. It must be released before the search below: findFolderAt comes back
        // here for the parent folder and remember takes the same mutex, which would deadlock.
        const std::lock_guard lock(m_foundLock);
        if (const auto found = m_found.find(key); found != m_found.end()) {
            if (auto seen = stillThere(phoneFiles, *found))
                return seen;
            // Only this entry is dropped; those of folders below it are checked in their turn when
            // they are asked for.
            m_found.erase(found);
        }
    }
    const auto node = findFolderAt(phoneFiles, parts);
    if (!node || node->isRoot())
        return std::nullopt;
    return remember(key, *node);
}

std::optional<HeldFolder> PhoneSide::heldFolderAt(const PhoneFiles& phoneFiles,
                                                  const QStringList& parts) const
{
    auto seen = seenFolderAt(phoneFiles, parts);
    if (!seen)
        return std::nullopt;
    // The folder may be replaced between the look and the opening, so openFolder compares the two
    // and gives null if they differ. The node is moved out only afterwards, as its path is needed
    // for the opening.
    auto descriptor = openFolder(keyOf(parts), *seen);
    if (!descriptor)
        return std::nullopt;
    return HeldFolder{std::move(seen->node), std::move(descriptor), seen->status};
}

std::shared_ptr<const platform::FileDescriptor>
PhoneSide::openFolder(const QString& key, const SeenFolder& folder) const
{
    const dev_t device = folder.status.st_dev;
    const ino_t inode = folder.status.st_ino;
    {
        // Held open, the folder cannot be removed and its inode taken by another meanwhile.
        const std::lock_guard lock(m_foundLock);
        // The key alone is not enough: if a folder was removed and made again under the same name,
        // the key matches but the inode does not, and the new folder is opened instead.
        if (m_open.descriptor && m_open.key == key && m_open.device == device
            && m_open.inode == inode)
            return m_open.descriptor;
    }
    // Opened without the lock, so that a slow disk does not hold up other lookups. Two threads may
    // both open a folder here; the later one's descriptor is kept, and the other lives on through
    // its caller's shared pointer.
    auto descriptor = std::make_shared<const platform::FileDescriptor>(
        ::open(QFile::encodeName(folder.node.info.filePath()).constData(), kFolderFlags));
    struct stat opened = {};
    if (!*descriptor || ::fstat(descriptor->get(), &opened) != 0 || opened.st_dev != device
        || opened.st_ino != inode)
        return nullptr; // something else stands there by now
    const std::lock_guard lock(m_foundLock);
    m_open = {key, descriptor, device, inode};
    return descriptor;
}

// Walks down by recursion through folderAt, which remembers each folder it finds. For the parts a,
// b it looks for a first, and for that the root folder; a later search for a, c then needs only
// one findChild below a.
std::optional<Node> PhoneSide::findFolderAt(const PhoneFiles& phoneFiles,
                                            const QStringList& parts) const
{
    if (parts.isEmpty())
        return phoneFiles.findFolder(m_root);
    const auto parent = folderAt(phoneFiles, parts.first(parts.size() - 1));
    if (!parent)
        return std::nullopt;
    auto child = phoneFiles.findChild(*parent, parts.last());
    // A file of that name counts as no folder.
    if (!child || !child->isFolder())
        return std::nullopt;
    return child;
}

// The caller holds m_foundLock, so nothing here may take it. An lstat does not follow links, so a
// link put in the folder's place fails the check even if it leads to the same folder.
std::optional<PhoneSide::SeenFolder> PhoneSide::stillThere(const PhoneFiles& phoneFiles,
                                                           const FoundFolder& found) const
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(found.path).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_dev != found.device || status.st_ino != found.inode)
        return std::nullopt;
    // The memory itself may have moved to another folder since.
    const Memory* memory = phoneFiles.memoryOn(found.drive);
    if (!memory || memory->folder != found.memoryFolder)
        return std::nullopt;
    // The node gets the memory just looked up in phoneFiles. The remembered entry holds only the
    // drive and folder as text, so no pointer from an earlier state is carried over.
    return SeenFolder{{found.name, QFileInfo(found.path), memory, found.isMemory}, status};
}

std::optional<PhoneSide::SeenFolder> PhoneSide::remember(const QString& key,
                                                         const Node& folder) const
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(folder.info.filePath()).constData(), &status) != 0
        || !S_ISDIR(status.st_mode))
        return std::nullopt;
    remember(key, folder, status);
    return SeenFolder{folder, status};
}

void PhoneSide::remember(const QString& key, const Node& folder, const struct stat& status) const
{
    if (!S_ISDIR(status.st_mode))
        return;
    const QString path = folder.info.filePath();
    const std::lock_guard lock(m_foundLock);
    // An earlier entry under the same key is replaced.
    m_found.insert(key, {path, folder.name, folder.memory->drive, folder.memory->folder,
                         folder.isMemory, status.st_dev, status.st_ino});
}

// An empty string means that the folder is not there at present.
QString PhoneSide::diskFolder() const
{
    const auto folder = folderAt(files(), {});
    return folder ? folder->info.filePath() : QString();
}

Code PhoneSide::check() const
{
    // The link is asked first, so its own error is returned rather than a missing folder.
    if (const Code code = proceed(); failed(code))
        return code;
    return folderAt(files(), {}) ? SARV_OK : ESARV_FOLDER_NOT_FOUND;
}

// Walks the tree with a stack of its own instead of recursion. A folder is handed to take before
// anything in it, and the folder found last is entered first: with A and B in the root, the order
// is A, B, what B holds, then what A holds.
Code PhoneSide::list(const ListedEntry& take) const
{
    {
        // A new run: what an earlier one found may have gone.
        const std::lock_guard lock(m_foundLock);
        m_found.clear();
        m_open = {};
    }
    const PhoneFiles phoneFiles = files();
    const auto root = folderAt(phoneFiles, {});
    if (!root || root->isRoot())
        return ESARV_FOLDER_NOT_FOUND;
    std::vector<std::pair<QStringList, Node>> folders{{{}, *root}};
    while (!folders.empty()) {
        // Moved out before the pop, since the entries added below may reallocate the vector and
        // would leave a reference into it dangling.
        auto [parts, folder] = std::move(folders.back());
        folders.pop_back();
        // Asked once for each folder, so a run can stop between two of them; what take was given
        // by then stays with the caller.
        if (const Code code = proceed(); failed(code))
            return code;
        const QString path = folder.info.filePath();
        const auto listed = platform::listFolder(path);
        // One unreadable folder fails the whole listing. If its contents were merely left out, the
        // plan would take files known from the last run for deleted ones.
        if (!listed)
            return ESARV_FOLDER_NO_PERMISSION;
        for (const platform::FolderEntry& found : *listed) {
            // A name that is not shown is skipped with all that lies below it.
            if (!PhoneFiles::isShownName(found.name))
                continue;
            QStringList childParts = parts;
            childParts.append(found.name);
            // A link, or a special file, which the phone does not show.
            auto entry = entryOf(found.status, childParts);
            if (!entry)
                continue;
            if (entry->isFolder) {
                const Node child{found.name, QFileInfo(path + u'/' + found.name), folder.memory};
                // The status from the listing is reused, which spares another lstat and lets later
                // work in this folder find it without a walk.
                remember(keyOf(childParts), child, found.status);
                folders.emplace_back(std::move(childParts), child);
            }
            // The entry is moved away here, so its isFolder has to be read before.
            take(std::move(*entry));
        }
    }
    return SARV_OK;
}

std::optional<SideEntry> PhoneSide::describe(const QStringList& parts) const
{
    // Empty parts give nothing, because the root folder has no holding folder to be looked up in.
    const auto place = heldPlaceOf(files(), parts);
    if (!place || !place->child)
        return std::nullopt;
    return entryOf(place->child->status, parts);
}

QString PhoneSide::acceptName(const QString& name) const
{
    // An empty result tells the caller that the phone does not take the name; a valid one comes
    // back unchanged.
    return PhonePath::isValidName(name) ? name : QString();
}

Result<platform::FileDescriptor> PhoneSide::openFile(const QStringList& parts) const
{
    if (parts.isEmpty())
        return ESARV_INVALID_PARAMETER;
    const PhoneFiles phoneFiles = files();
    const auto folder = heldFolderAt(phoneFiles, parts.first(parts.size() - 1));
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    const auto file = phoneFiles.findChild(*folder, parts.last());
    if (!file || file->isFolder())
        return ESARV_FILE_NOT_FOUND;
    // Opened relative to the held folder and under the name that findChild gave, so the path is
    // not walked a second time.
    platform::FileDescriptor opened(
        ::openat(folder->descriptor->get(), QFile::encodeName(file->name).constData(), kReadFlags));
    struct stat status = {};
    // Checks the file that was really opened, not the one seen earlier: a pipe or folder that took
    // its place since then is refused here.
    if (!opened || ::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return ESARV_FILE_NO_PERMISSION;
    return opened;
}

Result<std::unique_ptr<platform::StagedFile>> PhoneSide::createFile(const QStringList& parts,
                                                                    qint64 bytes) const
{
    if (parts.isEmpty())
        return ESARV_INVALID_PARAMETER;
    const PhoneFiles phoneFiles = files();
    const QStringList folderParts = parts.first(parts.size() - 1);
    const auto folder = heldFolderAt(phoneFiles, folderParts);
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    auto placement = phoneFiles.placeFile(*folder, pathOf(folderParts), parts.last(), bytes, true);
    if (!placement)
        return placement.error();
    // Has to be read before the placement is moved into the file on the next line.
    const std::optional<mode_t> replaced = placement->replaced();
    auto file = std::make_unique<PlacedFile>(std::move(*placement));
    if (!file->create(replaced))
        return ESARV_FILE_NO_PERMISSION;
    return std::unique_ptr<platform::StagedFile>(std::move(file));
}

void PhoneSide::committed(platform::StagedFile& file) const
{
    // The cast is unchecked, so the file must be one that createFile of this class returned.
    static_cast<PlacedFile&>(file).committed();
}

std::optional<PhoneSide::HeldPlace> PhoneSide::heldPlaceOf(const PhoneFiles& phoneFiles,
                                                           const QStringList& parts) const
{
    if (parts.isEmpty())
        return std::nullopt;
    const QStringList folderParts = parts.first(parts.size() - 1);
    auto folder = heldFolderAt(phoneFiles, folderParts);
    if (!folder)
        return std::nullopt;
    // The look needs the folder, so it comes before the move below. A missing child is no failure
    // here: makeFolder depends on getting a place without one.
    auto child = phoneFiles.findChild(*folder, parts.last());
    return HeldPlace{std::move(*folder), pathOf(folderParts), std::move(child)};
}

Code PhoneSide::removeFile(const QStringList& parts) const
{
    const PhoneFiles phoneFiles = files();
    const auto place = heldPlaceOf(phoneFiles, parts);
    if (!place)
        return ESARV_FOLDER_NOT_FOUND;
    if (!place->child || place->child->isFolder())
        return ESARV_FILE_NOT_FOUND;
    return namesChangedIn(place->folder, phoneFiles.removeFile(place->folder, *place->child));
}

Code PhoneSide::makeFolder(const QStringList& parts) const
{
    const PhoneFiles phoneFiles = files();
    const auto place = heldPlaceOf(phoneFiles, parts);
    if (!place)
        return ESARV_FOLDER_NOT_FOUND;
    // A folder that exists already is a success, and as no name changed, none is noted. A file of
    // that name does not stop here; createFolder decides about it.
    if (place->child && place->child->isFolder())
        return SARV_OK;
    return namesChangedIn(place->folder,
                          phoneFiles.createFolder(place->folder, place->path, parts.last()));
}

Code PhoneSide::removeFolder(const QStringList& parts) const
{
    const PhoneFiles phoneFiles = files();
    const auto place = heldPlaceOf(phoneFiles, parts);
    if (!place || !place->child || !place->child->isFolder())
        return ESARV_FOLDER_NOT_FOUND;
    return namesChangedIn(place->folder, phoneFiles.removeFolder(place->folder, *place->child));
}

Code PhoneSide::rename(const QStringList& parts, const QString& newName) const
{
    const PhoneFiles phoneFiles = files();
    const auto place = heldPlaceOf(phoneFiles, parts);
    if (!place || !place->child)
        return ESARV_FOLDER_NOT_FOUND;
    // The new name lies in the same folder as the old one, so noting that one folder covers both.
    return namesChangedIn(place->folder,
                          phoneFiles.rename(place->folder, place->path, *place->child, newName));
}

// Passes the code through unchanged, so callers can return it directly. A failed change is not
// noted. The device comes from the earlier lstat, which openFolder matched against the descriptor.
Code PhoneSide::namesChangedIn(const HeldFolder& folder, Code code) const
{
    if (!failed(code)) {
        const std::lock_guard lock(m_namesLock);
        m_namesChanged.note(folder.descriptor->get(), folder.status.st_dev);
    }
    return code;
}

void PhoneSide::takeNamesChanged(platform::FileSystemFlushes& flushes) const
{
    // Keeps a change noted by another thread from meeting a collection that is being moved out.
    const std::lock_guard lock(m_namesLock);
    flushes.take(std::move(m_namesChanged));
}

Code PhoneSide::proceed() const
{
    return m_link->proceed(kFunction);
}

} // namespace virtualphone::foldersync
