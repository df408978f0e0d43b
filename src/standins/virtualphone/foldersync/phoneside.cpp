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

/// A file on the phone that keeps the room it took only once it is committed.
class PlacedFile : public platform::StagedFile
{
public:
    explicit PlacedFile(Placement placement)
        : platform::StagedFile(placement.path())
        , m_placement(std::move(placement))
    {}

    void committed() { m_placement.written(); }

private:
    Placement m_placement;
};

SideEntry entryOf(const QStringList& parts, const Node& node)
{
    return {parts, node.isFolder(), node.isFolder() ? 0 : node.info.size(),
            toFileTime(node.info.lastModified())};
}

} // namespace

Result<std::unique_ptr<PhoneSide>> PhoneSide::open(const QString& serial, const QString& folder)
{
    const PhonePath root(folder);
    if (root.isRoot() || !root.isValid() || folder.contains(u'/'))
        return ESARV_INVALID_PARAMETER;
    const auto link = PhoneLink::open(wide(serial), nullptr, "FolderSyncItemCreate");
    if (!link)
        return link.error();
    return std::unique_ptr<PhoneSide>(new PhoneSide(*link, root));
}

PhoneSide::PhoneSide(std::shared_ptr<PhoneLink> link, PhonePath root)
    : m_link(std::move(link))
    , m_root(std::move(root))
{}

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
    const QString key = keyOf(parts);
    {
        const std::lock_guard lock(m_foundLock);
        if (const auto found = m_found.find(key); found != m_found.end()) {
            if (auto node = stillThere(phoneFiles, *found))
                return node;
            m_found.erase(found);
        }
    }
    auto node = findFolderAt(phoneFiles, parts);
    if (node)
        remember(key, *node);
    return node;
}

std::optional<Node> PhoneSide::findFolderAt(const PhoneFiles& phoneFiles,
                                            const QStringList& parts) const
{
    if (parts.isEmpty())
        return phoneFiles.findFolder(m_root);
    const auto parent = folderAt(phoneFiles, parts.first(parts.size() - 1));
    if (!parent)
        return std::nullopt;
    auto child = phoneFiles.findChild(*parent, parts.last());
    if (!child || !child->isFolder())
        return std::nullopt;
    return child;
}

std::optional<Node> PhoneSide::stillThere(const PhoneFiles& phoneFiles,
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
    return Node{found.name, QFileInfo(found.path), memory, found.isMemory};
}

void PhoneSide::remember(const QString& key, const Node& folder) const
{
    if (folder.isRoot())
        return;
    struct stat status = {};
    if (::lstat(QFile::encodeName(folder.info.filePath()).constData(), &status) == 0)
        remember(key, folder, status);
}

void PhoneSide::remember(const QString& key, const Node& folder, const struct stat& status) const
{
    if (!S_ISDIR(status.st_mode))
        return;
    const QString path = folder.info.filePath();
    const std::lock_guard lock(m_foundLock);
    m_found.insert(key, {path, folder.name, folder.memory->drive, folder.memory->folder,
                         folder.isMemory, status.st_dev, status.st_ino});
}

Result<Node> PhoneSide::findNode(const PhoneFiles& phoneFiles, const QStringList& parts) const
{
    if (parts.isEmpty())
        return ESARV_INVALID_PARAMETER;
    const auto folder = folderAt(phoneFiles, parts.first(parts.size() - 1));
    auto node = folder ? phoneFiles.findChild(*folder, parts.last()) : std::nullopt;
    if (!node)
        return ESARV_FOLDER_NOT_FOUND;
    return *node;
}

Result<Node> PhoneSide::findFile(const PhoneFiles& phoneFiles, const QStringList& parts) const
{
    if (parts.isEmpty())
        return ESARV_INVALID_PARAMETER;
    const auto folder = folderAt(phoneFiles, parts.first(parts.size() - 1));
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    auto file = phoneFiles.findChild(*folder, parts.last());
    if (!file || file->isFolder())
        return ESARV_FILE_NOT_FOUND;
    return *file;
}

QString PhoneSide::diskFolder() const
{
    const auto folder = folderAt(files(), {});
    return folder ? folder->info.filePath() : QString();
}

Code PhoneSide::check() const
{
    if (const Code code = proceed(); failed(code))
        return code;
    return folderAt(files(), {}) ? SARV_OK : ESARV_FOLDER_NOT_FOUND;
}

Code PhoneSide::list(const ListedEntry& take) const
{
    {
        // A new run: what an earlier one found may have gone.
        const std::lock_guard lock(m_foundLock);
        m_found.clear();
    }
    const PhoneFiles phoneFiles = files();
    const auto root = folderAt(phoneFiles, {});
    if (!root || root->isRoot())
        return ESARV_FOLDER_NOT_FOUND;
    std::vector<std::pair<QStringList, Node>> folders{{{}, *root}};
    while (!folders.empty()) {
        auto [parts, folder] = std::move(folders.back());
        folders.pop_back();
        if (const Code code = proceed(); failed(code))
            return code;
        const QString path = folder.info.filePath();
        const auto listed = platform::listFolder(path);
        if (!listed)
            return ESARV_FOLDER_NO_PERMISSION;
        for (const platform::FolderEntry& found : *listed) {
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
                remember(keyOf(childParts), child, found.status);
                folders.emplace_back(std::move(childParts), child);
            }
            take(std::move(*entry));
        }
    }
    return SARV_OK;
}

std::optional<SideEntry> PhoneSide::describe(const QStringList& parts) const
{
    const auto node = findNode(files(), parts);
    return node ? std::optional(entryOf(parts, *node)) : std::nullopt;
}

QString PhoneSide::acceptName(const QString& name) const
{
    return PhonePath::isValidName(name) ? name : QString();
}

Result<platform::FileDescriptor> PhoneSide::openFile(const QStringList& parts) const
{
    const auto file = findFile(files(), parts);
    if (!file)
        return file.error();
    // Never a link, and a pipe put in its place does not wait for a writer.
    platform::FileDescriptor opened(
        ::open(QFile::encodeName(file->info.filePath()).constData(),
               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (!opened || ::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return ESARV_FILE_NO_PERMISSION;
    return opened;
}

Result<std::unique_ptr<platform::StagedFile>> PhoneSide::createFile(const QStringList& parts,
                                                                    qint64 bytes) const
{
    const PhoneFiles phoneFiles = files();
    const QStringList folderParts = parts.first(parts.size() - 1);
    const auto folder = folderAt(phoneFiles, folderParts);
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    auto placement = phoneFiles.placeFile(*folder, pathOf(folderParts), parts.last(), bytes, true);
    if (!placement)
        return placement.error();
    auto file = std::make_unique<PlacedFile>(std::move(*placement));
    if (!file->create())
        return ESARV_FILE_NO_PERMISSION;
    return std::unique_ptr<platform::StagedFile>(std::move(file));
}

void PhoneSide::committed(platform::StagedFile& file) const
{
    static_cast<PlacedFile&>(file).committed();
}

Code PhoneSide::removeFile(const QStringList& parts) const
{
    const PhoneFiles phoneFiles = files();
    const auto file = findFile(phoneFiles, parts);
    return file ? phoneFiles.removeFile(*file) : file.error();
}

Code PhoneSide::makeFolder(const QStringList& parts) const
{
    const PhoneFiles phoneFiles = files();
    if (folderAt(phoneFiles, parts))
        return SARV_OK;
    return phoneFiles.createFolder(pathOf(parts.first(parts.size() - 1)), parts.last());
}

Code PhoneSide::removeFolder(const QStringList& parts) const
{
    const PhoneFiles phoneFiles = files();
    const auto folder = folderAt(phoneFiles, parts);
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    return phoneFiles.removeFolder(*folder, false);
}

Code PhoneSide::rename(const QStringList& parts, const QString& newName) const
{
    const PhoneFiles phoneFiles = files();
    const auto node = findNode(phoneFiles, parts);
    if (!node)
        return node.error();
    return phoneFiles.rename(pathOf(parts.first(parts.size() - 1)), *node, newName);
}

Code PhoneSide::proceed() const
{
    return m_link->proceed(kFunction);
}

} // namespace virtualphone::foldersync
