#include "virtualphone/foldersync/phoneside.h"

#include "phone/api/conversions.h"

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

Result<Node> PhoneSide::findNode(const QStringList& parts) const
{
    if (parts.isEmpty())
        return ESARV_INVALID_PARAMETER;
    const PhoneFiles phoneFiles = files();
    const PhonePath parent = pathOf(parts.first(parts.size() - 1));
    if (auto file = phoneFiles.findFile(parent, parts.last()))
        return file;
    return phoneFiles.findFolder(parent, parts.last());
}

QString PhoneSide::diskFolder() const
{
    const auto folder = files().findFolder(m_root);
    return folder ? folder->info.filePath() : QString();
}

Code PhoneSide::check() const
{
    if (const Code code = proceed(); failed(code))
        return code;
    return files().findFolder(m_root) ? SARV_OK : ESARV_FOLDER_NOT_FOUND;
}

Result<std::vector<SideEntry>> PhoneSide::list() const
{
    const PhoneFiles phoneFiles = files();
    const auto root = phoneFiles.findFolder(m_root);
    if (!root)
        return ESARV_FOLDER_NOT_FOUND;
    std::vector<SideEntry> entries;
    std::vector<std::pair<QStringList, Node>> folders{{{}, *root}};
    while (!folders.empty()) {
        auto [parts, folder] = std::move(folders.back());
        folders.pop_back();
        if (const Code code = proceed(); failed(code))
            return code;
        const Result<std::vector<Node>> children = phoneFiles.readChildren(folder);
        if (!children)
            return children.error();
        for (const Node& child : *children) {
            QStringList childParts = parts;
            childParts.append(child.name);
            entries.push_back(entryOf(childParts, child));
            if (child.isFolder())
                folders.emplace_back(childParts, child);
        }
    }
    return entries;
}

std::optional<SideEntry> PhoneSide::describe(const QStringList& parts) const
{
    const auto node = findNode(parts);
    return node ? std::optional(entryOf(parts, *node)) : std::nullopt;
}

QString PhoneSide::acceptName(const QString& name) const
{
    return PhonePath::isValidName(name) ? name : QString();
}

Result<std::unique_ptr<QIODevice>> PhoneSide::openFile(const QStringList& parts) const
{
    const auto file = files().findFile(pathOf(parts.first(parts.size() - 1)), parts.last());
    if (!file)
        return file.error();
    auto device = std::make_unique<QFile>(file->info.filePath());
    if (!device->open(QIODevice::ReadOnly))
        return ESARV_FILE_NO_PERMISSION;
    return std::unique_ptr<QIODevice>(std::move(device));
}

Result<std::unique_ptr<platform::StagedFile>> PhoneSide::createFile(const QStringList& parts,
                                                                    qint64 bytes) const
{
    const PhonePath folder = pathOf(parts.first(parts.size() - 1));
    auto placement = files().placeFile(folder, parts.last(), bytes, true);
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
    const auto file = phoneFiles.findFile(pathOf(parts.first(parts.size() - 1)), parts.last());
    return file ? phoneFiles.removeFile(*file) : file.error();
}

Code PhoneSide::makeFolder(const QStringList& parts) const
{
    if (files().findFolder(pathOf(parts)))
        return SARV_OK;
    return files().createFolder(pathOf(parts.first(parts.size() - 1)), parts.last());
}

Code PhoneSide::removeFolder(const QStringList& parts) const
{
    const PhoneFiles phoneFiles = files();
    const auto folder = phoneFiles.findFolder(pathOf(parts));
    if (!folder)
        return ESARV_FOLDER_NOT_FOUND;
    return phoneFiles.removeFolder(*folder, false);
}

Code PhoneSide::rename(const QStringList& parts, const QString& newName) const
{
    const auto node = findNode(parts);
    if (!node)
        return node.error();
    return files().rename(pathOf(parts.first(parts.size() - 1)), *node, newName);
}

Code PhoneSide::proceed() const
{
    return m_link->proceed(kFunction);
}

} // namespace virtualphone::foldersync
