/*
 * Carries out a phone's file operations on the disk folders that stand for its memories, and
 * answers with the phone's own result codes. A lookup starts at the root, whose children are the
 * memories, and goes down one name at a time: first the exact name on disk, then the spelling that
 * the shared FolderNames index knows, which is checked on disk again. Operations come in two
 * forms, one by path through Node and one relative to an open descriptor through HeldFolder.
 * Storing a file first takes its room through MemoryUsage and hands out a Placement, whose
 * destructor keeps that room or gives it back.
 */
#include "virtualphone/files/phonefiles.h"

#include "virtualphone/core/phonestore.h"
#include "virtualphone/files/foldernames.h"

#include "platform/diskspace.h"
#include "platform/folderlisting.h"
#include "platform/openfolder.h"

#include <QDir>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace virtualphone {
namespace {

using namespace phone;

constexpr mode_t kNewFolderMode = 0777; // narrowed by the process's umask

// Hidden entries are listed, links are not. Without QDir::System, pipes, sockets and devices stay
// out as well, which agrees with existingChild() and isShownType().
constexpr auto kVisible =
    QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;

/// What differs between naming a file and naming a folder.
struct NamingRules
{
    // In characters of the whole phone path, with the closing backslash that checkNewName() adds.
    qsizetype longestPath;
    Code invalid;
    Code tooLong;
    // Used by the renames; creating and placing name their codes themselves, since there the code
    // depends on what already has the name.
    Code exists;
    // For a new name directly below the root, and for a rename that the disk turns down or whose
    // node is no longer where it was found.
    Code refused;
};

constexpr NamingRules kFileRules{256, ESARV_FILE_NAME_INVALID, ESARV_FILE_NAME_TOO_LONG,
                                 ESARV_FILE_ALREADY_EXIST, ESARV_FILE_NO_PERMISSION};
constexpr NamingRules kFolderRules{245, ESARV_FOLDER_NAME_INVALID, ESARV_FOLDER_PATH_TOO_LONG,
                                   ESARV_FOLDER_ALREADY_EXIST, ESARV_FOLDER_NO_PERMISSION};

// Checks the name alone, without a look at the disk. With kFileRules a path of 255 characters
// counts as 256 and passes, and one of 256 counts as 257 and is too long; with kFolderRules the
// longest that passes has 244.
Code checkNewName(const PhonePath& parent, const QString& name, const NamingRules& rules)
{
    if (!PhonePath::isValidName(name))
        return rules.invalid;
    // The root holds memories and nothing else. Callers also rely on this refusal before they use
    // the parent's memory, which is null for the root.
    if (parent.isRoot())
        return rules.refused;
    // The limit counts a closing backslash.
    return (parent / name).toString().size() + 1 > rules.longestPath ? rules.tooLong : SARV_OK;
}

// Not for the root: its empty info would make `name` a path from the top of the disk.
QString pathBelow(const Node& folder, const QString& name)
{
    return folder.info.filePath() + u'/' + name;
}

/// What stands at `path` itself, a link not followed; nothing when the name is free.
std::optional<mode_t> typeAt(const QString& path)
{
    // lstat() describes a link itself, so a link whose target is gone still counts as something
    // that has the name.
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mode & S_IFMT;
}

/// Also by a link or a special file, which the phone does not show.
bool isOccupied(const QString& path)
{
    return typeAt(path).has_value();
}

/// What stands at `name` in the open folder, a link not followed; nothing when the name is free.
std::optional<struct stat> statusIn(int folder, const QString& name)
{
    struct stat status = {};
    if (::fstatat(folder, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

// The status must come from a look that does not follow links, as in statusIn(); otherwise a link
// to a file would pass for a file.
bool isShownType(const struct stat& status)
{
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

/// The child of exactly that name in the held folder, if it is a file or folder.
std::optional<HeldChild> shownChild(const HeldFolder& folder, const QString& name)
{
    const auto status = statusIn(folder.descriptor->get(), name);
    if (!status || !isShownType(*status))
        return std::nullopt;
    // The status is kept with the name, so later steps take size, type and permissions from this
    // one look.
    return HeldChild{name, *status};
}

/// This process is done changing the held folder.
void settledIn(const HeldFolder& folder)
{
    // The status is read after the change, so the index is given the folder as the change left it.
    // The descriptor still leads to the same folder if its path has been given to another one
    // meanwhile; the path alone serves when fstat() fails.
    const QString path = folder.node.info.filePath();
    struct stat status = {};
    if (::fstat(folder.descriptor->get(), &status) == 0)
        FolderNames::instance().settled(path, status);
    else
        FolderNames::instance().settled(path);
}

} // namespace

// Leaves m_folder null, which makes the destructor report the folder by its path.
Placement::Placement(QString path, std::optional<MemoryUsage> usage, qint64 growth)
    : m_path(std::move(path))
    , m_usage(std::move(usage))
    , m_growth(growth)
{}

// Shares the descriptor, so the folder stays open until the placement is gone, even if the
// HeldFolder goes first.
Placement::Placement(const HeldFolder& folder, const QString& name, std::optional<mode_t> replaced,
                     std::optional<MemoryUsage> usage, qint64 growth)
    : m_path(pathBelow(folder.node, name))
    , m_folder(folder.descriptor)
    , m_replaced(replaced)
    , m_usage(std::move(usage))
    , m_growth(growth)
{}

// Exactly one placement may settle the room. A moved-from optional still holds a value, so m_usage
// is exchanged for nullopt, and the emptied path tells the other's destructor to do nothing.
Placement::Placement(Placement&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_folder(std::move(other.m_folder))
    , m_replaced(other.m_replaced)
    , m_usage(std::exchange(other.m_usage, std::nullopt))
    , m_growth(std::exchange(other.m_growth, 0))
    , m_written(other.m_written)
{
    other.m_path.clear();
}

// Runs on every way out of a write, so a caller that gives up early need not undo anything: unless
// written() was called, the room goes back.
Placement::~Placement()
{
    // Moved from: the placement that took over does the settling.
    if (m_path.isEmpty())
        return;
    // A held folder is looked at where it is, without a walk along its path.
    struct stat folderStatus = {};
    if (m_folder && ::fstat(m_folder->get(), &folderStatus) == 0)
        FolderNames::instance().settled(QFileInfo(m_path).path(), folderStatus);
    else
        FolderNames::instance().settled(QFileInfo(m_path).path());
    // The same growth that was reserved, so the count comes out even. For a replacement that
    // shrinks a file by 600 bytes and is then not written, taking back -600 adds the 600 again.
    if (m_usage)
        m_usage->settle(m_growth, m_written);
}

QString Placement::name() const
{
    return m_path.mid(m_path.lastIndexOf(u'/') + 1);
}

// A backslash is legal in a disk name but separates the parts of a phone path, so a file called
// "a\b" could not be addressed and is not shown. Refusing "/", "." and ".." keeps a name from
// leading out of its folder.
bool PhoneFiles::isShownName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\');
}

PhoneFiles::PhoneFiles(PhoneLink::State state)
    : m_state(std::move(state))
{}

std::optional<Node> PhoneFiles::findChild(const Node& folder, const QString& name) const
{
    if (!PhoneFiles::isShownName(name))
        return std::nullopt;
    // Memories are matched by drive against the phone's state, not looked up on disk, since their
    // folders need not bear the drive's name.
    if (folder.isRoot()) {
        for (const Node& child : children(folder)) {
            if (child.name.compare(name, Qt::CaseInsensitive) == 0)
                return child;
        }
        return std::nullopt;
    }
    // The exact spelling goes first: it needs no index, and it decides between names that differ
    // only in case, such as "a.txt" and "A.txt" in one folder.
    if (auto exact = existingChild(folder, name))
        return exact;
    FolderNames& names = FolderNames::instance();
    const QString path = folder.info.filePath();
    const QString known = names.find(path, name);
    if (known.isEmpty())
        return std::nullopt;
    if (auto found = existingChild(folder, known))
        return found;
    // The index was behind the folder.
    names.forget(path);
    // Looked up once more after the index has forgotten the folder. If the name is still unknown,
    // the empty answer is refused by isShownName() inside existingChild().
    return existingChild(folder, names.find(path, name));
}

std::optional<HeldChild> PhoneFiles::findChild(const HeldFolder& folder, const QString& name) const
{
    bool occupied = false;
    return findChild(folder, name, occupied);
}

std::optional<HeldChild> PhoneFiles::findChild(const HeldFolder& folder, const QString& name,
                                               bool& occupied) const
{
    occupied = false;
    if (!PhoneFiles::isShownName(name))
        return std::nullopt;
    // Set apart from the result: a link of that name makes `occupied` true though the phone shows
    // no such child, and placeFile() must tell the two cases apart.
    const auto exact = statusIn(folder.descriptor->get(), name);
    occupied = exact.has_value();
    if (exact && isShownType(*exact))
        return HeldChild{name, *exact};
    // The folder was looked at a moment before, which tells whether its index is current.
    FolderNames& names = FolderNames::instance();
    const QString path = folder.node.info.filePath();
    const QString known = names.find(path, name, folder.status);
    if (known.isEmpty())
        return std::nullopt;
    // The exact name was just looked at and is not shown, so the same spelling from the index is
    // not worth a second look.
    if (known != name) {
        if (auto found = shownChild(folder, known))
            return found;
    }
    // The index was behind the folder.
    names.forget(path);
    const QString found = names.find(path, name);
    return found.isEmpty() ? std::nullopt : shownChild(folder, found);
}

std::optional<Node> PhoneFiles::existingChild(const Node& folder, const QString& name) const
{
    if (!PhoneFiles::isShownName(name))
        return std::nullopt;
    const QString path = pathBelow(folder, name);
    const std::optional<mode_t> type = typeAt(path);
    // An empty optional differs from both types, so a free name ends here together with links and
    // special files.
    if (type != S_IFREG && type != S_IFDIR)
        return std::nullopt;
    return Node{name, QFileInfo(path), folder.memory};
}

std::optional<Node> PhoneFiles::findFolder(const PhonePath& path) const
{
    // Begins at the root, so a path without parts gives the root itself. Each part must be a
    // folder, the last one included.
    std::optional<Node> node = Node();
    for (const QString& part : path.parts()) {
        node = findChild(*node, part);
        if (!node || !node->isFolder())
            return std::nullopt;
    }
    return node;
}

Result<Node> PhoneFiles::findFile(const PhonePath& folder, const QString& name) const
{
    const auto parent = findFolder(folder);
    if (!parent)
        return ESARV_FOLDER_NOT_FOUND;
    const auto file = findChild(*parent, name);
    if (!file || file->isFolder())
        return ESARV_FILE_NOT_FOUND;
    return *file;
}

Result<Node> PhoneFiles::findFolder(const PhonePath& parent, const QString& name) const
{
    const auto folder = findFolder(parent / name);
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    return *folder;
}

const Memory* PhoneFiles::memoryOn(const QString& drive) const
{
    for (const Memory& memory : m_state->memories) {
        if (memory.drive.compare(drive, Qt::CaseInsensitive) == 0)
            return &memory;
    }
    // Unlike a lookup from the root, this finds a memory even when its folder is gone from the
    // disk.
    return nullptr;
}

std::vector<Node> PhoneFiles::children(const Node& folder) const
{
    // The error is dropped here, so an empty result does not prove that the folder is empty.
    phone::Result<std::vector<Node>> listed = readChildren(folder);
    return listed ? std::move(*listed) : std::vector<Node>();
}

phone::Result<std::vector<Node>> PhoneFiles::readChildren(const Node& folder) const
{
    std::vector<Node> nodes;
    if (folder.isRoot()) {
        for (const Memory& memory : m_state->memories) {
            // A memory whose folder is gone is like a card that was taken out.
            if (const QFileInfo info(memoryFolder(*m_state, memory)); info.isDir())
                nodes.push_back({memory.drive, info, &memory, true});
        }
        return nodes;
    }
    const QDir directory(folder.info.filePath());
    if (!directory.isReadable())
        return ESARV_FOLDER_NO_PERMISSION;
    for (const QFileInfo& info : directory.entryInfoList(kVisible, QDir::Name | QDir::IgnoreCase)) {
        if (PhoneFiles::isShownName(info.fileName()))
            nodes.push_back({info.fileName(), info, folder.memory});
    }
    return nodes;
}

std::optional<MemoryUsage> PhoneFiles::usageOf(const Memory& memory) const
{
    // A capacity of zero or less means no limit of its own: such a memory has no record, and its
    // room is that of the disk.
    if (memory.capacity <= 0)
        return std::nullopt;
    return MemoryUsage(*m_state, memory);
}

MemoryUse PhoneFiles::use(const Memory& memory) const
{
    MemoryUse use;
    if (const auto usage = usageOf(memory)) {
        use = {memory.capacity - usage->used(), memory.capacity};
    } else {
        const auto disk = platform::diskSpace(memoryFolder(*m_state, memory));
        use = disk ? MemoryUse{disk->available, disk->total} : MemoryUse{};
    }
    // The files can take more than the capacity, for instance when they were put there from
    // outside: 1200 bytes used of 1000 would give -200, shown as 0. The simulated full memory
    // changes the free room but not the total.
    use.free = m_state->faults.full ? 0 : std::max<qint64>(use.free, 0);
    return use;
}

Code PhoneFiles::createFolder(const PhonePath& parent, const QString& name) const
{
    const auto folder = findFolder(parent);
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    // Asked before the name is checked, so an existing entry is reported as such even where its
    // name would not be allowed for a new one.
    if (const auto existing = findChild(*folder, name))
        return existing->isFolder() ? ESARV_FOLDER_ALREADY_EXIST : ESARV_FILE_ALREADY_EXIST;
    if (const Code code = checkNewName(parent, name, kFolderRules); failed(code))
        return code;
    if (m_state->faults.full)
        return ESARV_MEMORY_FULL;
    // Also fails when a link or special file has the name, which findChild() does not report.
    if (!QDir().mkdir(pathBelow(*folder, name)))
        return ESARV_FOLDER_NO_PERMISSION;
    FolderNames& names = FolderNames::instance();
    names.add(folder->info.filePath(), name);
    names.settled(folder->info.filePath());
    return SARV_OK;
}

Code PhoneFiles::removeFolder(const Node& folder, bool withContents) const
{
    // The memories' own folders must stay. This also ensures that folder.memory is not null in
    // removeFolderWithContents().
    if (folder.isRoot() || folder.isMemory)
        return ESARV_FOLDER_NO_PERMISSION;
    if (withContents)
        return removeFolderWithContents(folder);
    // Tried without asking first whether the folder is empty, since rmdir() itself removes only an
    // empty one. The children are read only to choose the code after a failure.
    if (QDir().rmdir(folder.info.filePath()))
        return SARV_OK;
    return children(folder).empty() ? ESARV_FOLDER_NO_PERMISSION : ESARV_FOLDER_NOT_EMPTY;
}

Code PhoneFiles::removeFolderWithContents(const Node& folder) const
{
    const QString path = folder.info.filePath();
    // Measured before the removal, as the sizes are gone afterwards. If 500 bytes were there and
    // 200 remain, the record changes by -300.
    const qint64 before = MemoryUsage::measure(path);
    const bool removed = QDir(path).removeRecursively();
    // What could not be removed stays counted.
    const qint64 after = removed ? 0 : MemoryUsage::measure(path);
    if (const auto usage = usageOf(*folder.memory))
        usage->changed(after - before);
    return removed ? SARV_OK : ESARV_FOLDER_NO_PERMISSION;
}

Code PhoneFiles::removeFile(const Node& file) const
{
    // Read while the file exists; QFileInfo may ask the disk only now, and would find nothing
    // after the removal.
    const qint64 size = file.info.size();
    if (!QFile::remove(file.info.filePath()))
        return ESARV_FILE_NO_PERMISSION;
    FolderNames::instance().settled(file.info.path());
    if (const auto usage = usageOf(*file.memory))
        usage->changed(-size);
    return SARV_OK;
}

Code PhoneFiles::rename(const PhonePath& parent, const Node& node, const QString& newName) const
{
    const NamingRules& rules = node.isFolder() ? kFolderRules : kFileRules;
    if (const Code code = checkNewName(parent, newName, rules); failed(code))
        return code;
    const auto folder = findFolder(parent);
    const auto existing = folder ? findChild(*folder, node.name) : std::nullopt;
    // The node may be older than the folder's present state. It is looked up again, and the rename
    // goes on only if the path still leads to the same place.
    if (!existing || existing->info.filePath() != node.info.filePath())
        return rules.refused;
    if (newName == node.name)
        return SARV_OK;
    const auto other = findChild(*folder, newName);
    // A change of case finds the node itself: renaming "photo" to "Photo" gives `other` the name
    // "photo", which is no conflict.
    if (other && other->name != node.name)
        return rules.exists;
    if (!QDir().rename(node.info.filePath(), pathBelow(*folder, newName)))
        return rules.refused;
    FolderNames& names = FolderNames::instance();
    names.remove(folder->info.filePath(), node.name);
    names.add(folder->info.filePath(), newName);
    names.settled(folder->info.filePath());
    return SARV_OK;
}

Code PhoneFiles::createFolder(const HeldFolder& parent, const PhonePath& path,
                              const QString& name) const
{
    if (const auto existing = findChild(parent, name))
        return existing->isFolder() ? ESARV_FOLDER_ALREADY_EXIST : ESARV_FILE_ALREADY_EXIST;
    if (const Code code = checkNewName(path, name, kFolderRules); failed(code))
        return code;
    if (m_state->faults.full)
        return ESARV_MEMORY_FULL;
    if (::mkdirat(parent.descriptor->get(), QFile::encodeName(name).constData(), kNewFolderMode)
        != 0)
        return ESARV_FOLDER_NO_PERMISSION;
    FolderNames::instance().add(parent.node.info.filePath(), name);
    settledIn(parent);
    return SARV_OK;
}

Code PhoneFiles::removeFolder(const HeldFolder& parent, const HeldChild& child) const
{
    if (!child.isFolder())
        return ESARV_FOLDER_NOT_FOUND;
    // AT_REMOVEDIR makes this a rmdir() relative to the descriptor: it removes only an empty
    // folder and refuses anything else that has taken the name since.
    if (::unlinkat(parent.descriptor->get(), QFile::encodeName(child.name).constData(),
                   AT_REMOVEDIR)
        == 0) {
        settledIn(parent);
        return SARV_OK;
    }
    // POSIX allows either code for a folder that is not empty. errno must be read before any other
    // call can change it.
    if (errno != ENOTEMPTY && errno != EEXIST)
        return ESARV_FOLDER_NO_PERMISSION;
    // What the phone does not show, such as a link, is not its own to remove.
    const auto listed = platform::listFolder(pathBelow(parent.node, child.name));
    const bool showsSome = listed && std::ranges::any_of(*listed, [](const auto& entry) {
                               return isShownName(entry.name) && isShownType(entry.status);
                           });
    // A folder that holds only hidden links, or that cannot be listed, gives the permission code:
    // telling the user to empty it would not help, as nothing is shown in it.
    return showsSome ? ESARV_FOLDER_NOT_EMPTY : ESARV_FOLDER_NO_PERMISSION;
}

Code PhoneFiles::removeFile(const HeldFolder& parent, const HeldChild& child) const
{
    if (child.isFolder())
        return ESARV_FILE_NOT_FOUND;
    // Without AT_REMOVEDIR a folder is not removed, and a link put there since is removed itself,
    // not its target.
    if (::unlinkat(parent.descriptor->get(), QFile::encodeName(child.name).constData(), 0) != 0)
        return ESARV_FILE_NO_PERMISSION;
    settledIn(parent);
    // Takes off the size that findChild() saw, as the file can no longer be asked.
    if (const auto usage = usageOf(*parent.node.memory))
        usage->changed(-qint64(child.status.st_size));
    return SARV_OK;
}

Code PhoneFiles::rename(const HeldFolder& parent, const PhonePath& path, const HeldChild& child,
                        const QString& newName) const
{
    const NamingRules& rules = child.isFolder() ? kFolderRules : kFileRules;
    if (const Code code = checkNewName(path, newName, rules); failed(code))
        return code;
    if (newName == child.name)
        return SARV_OK;
    const auto other = findChild(parent, newName);
    // As in the rename by path, the child found under another case of its own name does not stand
    // in the way.
    if (other && other->name != child.name)
        return rules.exists;
    if (!platform::renameInFolder(parent.descriptor->get(), child.name, newName))
        return rules.refused;
    FolderNames& names = FolderNames::instance();
    names.remove(parent.node.info.filePath(), child.name);
    names.add(parent.node.info.filePath(), newName);
    settledIn(parent);
    return SARV_OK;
}

Result<Placement> PhoneFiles::placeFile(const PhonePath& folder, const QString& name, qint64 size,
                                        bool overwrite) const
{
    const auto parent = findFolder(folder);
    if (!parent)
        return ESARV_FOLDER_NOT_FOUND;
    return placeFile(*parent, folder, name, size, overwrite);
}

Result<Placement> PhoneFiles::placeFile(const Node& parent, const PhonePath& folder,
                                        const QString& name, qint64 size, bool overwrite) const
{
    if (const Code code = checkNewName(folder, name, kFileRules); failed(code))
        return code;

    const auto existing = findChild(parent, name);
    if (existing && (!overwrite || existing->isFolder()))
        return ESARV_FILE_ALREADY_EXIST;
    // The spelling on disk wins: storing "A.TXT" over "a.txt" writes to "a.txt" instead of adding
    // a second file.
    const QString path = existing ? existing->info.filePath() : pathBelow(parent, name);
    if (!existing && isOccupied(path))
        return ESARV_FILE_NO_PERMISSION;

    // Only the difference counts: replacing 1000 bytes with 400 gives -600, which fits even in a
    // full memory.
    const qint64 growth = size - (existing ? existing->info.size() : 0);
    // hasRoom() may already take the room, and only a Placement gives it back, so every other
    // refusal has to come before it. The simulated full memory is tested first, so that nothing is
    // reserved then.
    if (m_state->faults.full || !hasRoom(parent, growth))
        return ESARV_MEMORY_FULL;
    // Added before the file exists. Should it never be written, lookups still check on disk what
    // the index names.
    if (!existing)
        FolderNames::instance().add(parent.info.filePath(), name);
    return Placement(path, usageOf(*parent.memory), growth);
}

Result<Placement> PhoneFiles::placeFile(const HeldFolder& parent, const PhonePath& folder,
                                        const QString& name, qint64 size, bool overwrite) const
{
    if (const Code code = checkNewName(folder, name, kFileRules); failed(code))
        return code;

    bool occupied = false;
    const auto existing = findChild(parent, name, occupied);
    if (existing && (!overwrite || existing->isFolder()))
        return ESARV_FILE_ALREADY_EXIST;
    // Something the phone does not show has the name, such as a link; it is neither replaced nor
    // written through.
    if (!existing && occupied)
        return ESARV_FILE_NO_PERMISSION;

    const qint64 growth = size - (existing ? qint64(existing->status.st_size) : 0);
    const Memory& memory = *parent.node.memory;
    // Asked by descriptor, and called by hasRoom() only for a memory without a capacity of its
    // own.
    const auto disk = [&] { return platform::diskSpace(parent.descriptor->get()); };
    if (m_state->faults.full || !hasRoom(memory, growth, disk))
        return ESARV_MEMORY_FULL;
    if (!existing)
        FolderNames::instance().add(parent.node.info.filePath(), name);
    // The name as it stands on disk, and the old file's mode for whoever writes the new one.
    return Placement(parent, existing ? existing->name : name,
                     existing ? std::optional(existing->status.st_mode) : std::nullopt,
                     usageOf(memory), growth);
}

bool PhoneFiles::hasRoom(const Node& folder, qint64 growth) const
{
    // The folder lies on the memory's disk, and is at hand where the memory's would be made.
    return hasRoom(*folder.memory, growth,
                   [&] { return platform::diskSpace(folder.info.filePath()); });
}

bool PhoneFiles::hasRoom(const Memory& memory, qint64 growth,
                         const std::function<std::optional<platform::DiskSpace>()>& disk) const
{
    // Test and reservation are one step under the record's lock, so two writers cannot both take
    // the last free bytes.
    if (const auto usage = usageOf(memory))
        return usage->reserve(growth, memory.capacity);
    const auto space = disk();
    // Nothing is reserved here. When the disk's room is unknown it counts as 0, so only a file
    // that does not grow fits.
    return growth <= (space ? space->available : 0);
}

} // namespace virtualphone
