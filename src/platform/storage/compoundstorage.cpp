#include "platform/storage/compoundstorage.h"

#include "platform/storage/compoundfilewriting.h"
#include "platform/storage/compoundstream.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint32_t kAccess = 0x3;
constexpr std::uint32_t kShare = 0x70;
constexpr std::uint32_t kKnownCommitFlags = 0x7;

bool allowsWriting(std::uint32_t mode)
{
    return (mode & kAccess) != STGM_READ;
}

/// Sub-elements are always opened alone.
StorageStatus checkElementMode(std::uint32_t mode, std::uint32_t allowed)
{
    if ((mode & ~allowed) != 0 || (mode & kAccess) == kAccess)
        return STG_E_INVALIDFLAG;
    if ((mode & kShare) != STGM_SHARE_EXCLUSIVE)
        return STG_E_INVALIDFLAG;
    return 0;
}

constexpr std::uint32_t kStreamModes = kAccess | kShare | STGM_CREATE;
constexpr std::uint32_t kStorageModes = kStreamModes | STGM_TRANSACTED;

} // namespace

ComponentPtr<IStorage> CompoundStorage::makeRoot(std::unique_ptr<RootFile> file,
                                                 std::shared_ptr<StorageNode> tree,
                                                 std::uint32_t mode, bool modified)
{
    ComponentPtr<CompoundStorage> root(new CompoundStorage({}, std::move(tree), mode));
    root->m_file = std::move(file);
    if (root->m_transacted)
        root->m_file->committed = root->m_placed;
    root->m_modified = modified;
    return ComponentPtr<IStorage>(root.get());
}

CompoundStorage::CompoundStorage(ComponentPtr<CompoundStorage> parent,
                                 std::shared_ptr<StorageNode> placed, std::uint32_t mode)
    : m_parent(std::move(parent))
    , m_placed(std::move(placed))
    , m_transacted((mode & STGM_TRANSACTED) != 0)
    , m_writable(allowsWriting(mode))
{
    m_node = m_transacted ? m_placed->copy() : m_placed;
    m_owner = m_transacted || !m_parent ? this : m_parent->m_owner;
    m_placed->open = true;
}

CompoundStorage::~CompoundStorage()
{
    if (m_file && !m_transacted && m_modified && !m_reverted)
        (void)writeFile();
    m_placed->open = false;
    if (m_parent)
        m_parent->forget(this);
}

void CompoundStorage::forget(OpenElement* element)
{
    std::erase(m_openElements, element);
}

void CompoundStorage::markReverted()
{
    m_reverted = true;
    revertChildren();
}

void CompoundStorage::revertChildren()
{
    for (OpenElement* element : m_openElements)
        element->markReverted();
}

StorageStatus CompoundStorage::checkChange(const QString& name) const
{
    if (const StorageStatus status = usable())
        return status;
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    return isValidName(name) ? 0 : STG_E_INVALIDNAME;
}

Result<std::shared_ptr<StorageNode>, StorageStatus>
CompoundStorage::newElement(const QString& name, std::uint32_t mode, StorageNode::Kind kind)
{
    if (const StorageStatus status = checkChange(name))
        return status;
    if (!allowsWriting(mode))
        return STG_E_INVALIDFLAG;
    auto node = makeNode(kind, name);
    if (const auto* existing = m_node->children.find(node->key)) {
        if ((mode & STGM_CREATE) == 0)
            return STG_E_FILEALREADYEXISTS;
        if ((*existing)->open)
            return STG_E_ACCESSDENIED;
    }
    m_node->children.insert(node);
    markModified();
    return node;
}

Result<std::shared_ptr<StorageNode>, StorageStatus>
CompoundStorage::existingElement(const QString& name, std::uint32_t mode, StorageNode::Kind kind)
{
    if (const StorageStatus status = usable())
        return status;
    if ((mode & STGM_CREATE) != 0)
        return STG_E_INVALIDFLAG;
    if (allowsWriting(mode) && !m_writable)
        return STG_E_ACCESSDENIED;
    const auto* found = m_node->children.find(nameKey(name));
    if (!found || (*found)->kind != kind)
        return STG_E_FILENOTFOUND;
    if ((*found)->open)
        return STG_E_ACCESSDENIED;
    return *found;
}

IStorage::Opened<IStream> CompoundStorage::makeStream(const std::shared_ptr<StorageNode>& node,
                                                      std::uint32_t mode)
{
    auto* stream = new CompoundStream(ComponentPtr<CompoundStorage>(this), node, mode);
    m_openElements.push_back(stream);
    return ComponentPtr<IStream>(stream);
}

IStorage::Opened<IStorage> CompoundStorage::makeStorage(const std::shared_ptr<StorageNode>& node,
                                                        std::uint32_t mode)
{
    auto* storage = new CompoundStorage(ComponentPtr<CompoundStorage>(this), node, mode);
    m_openElements.push_back(storage);
    return ComponentPtr<IStorage>(storage);
}

IStorage::Opened<IStream> CompoundStorage::createStream(const QString& name, std::uint32_t mode)
{
    if (const StorageStatus status = checkElementMode(mode, kStreamModes))
        return status;
    auto node = newElement(name, mode, StorageNode::Kind::Stream);
    if (!node)
        return node.error();
    return makeStream(*node, mode);
}

IStorage::Opened<IStream> CompoundStorage::openStream(const QString& name, std::uint32_t mode)
{
    if (const StorageStatus status = checkElementMode(mode, kStreamModes))
        return status;
    auto node = existingElement(name, mode, StorageNode::Kind::Stream);
    if (!node)
        return node.error();
    return makeStream(*node, mode);
}

IStorage::Opened<IStorage> CompoundStorage::createStorage(const QString& name, std::uint32_t mode)
{
    if (const StorageStatus status = checkElementMode(mode, kStorageModes))
        return status;
    auto node = newElement(name, mode, StorageNode::Kind::Storage);
    if (!node)
        return node.error();
    return makeStorage(*node, mode);
}

IStorage::Opened<IStorage> CompoundStorage::openStorage(const QString& name, std::uint32_t mode)
{
    if (const StorageStatus status = checkElementMode(mode, kStorageModes))
        return status;
    auto node = existingElement(name, mode, StorageNode::Kind::Storage);
    if (!node)
        return node.error();
    return makeStorage(*node, mode);
}

StorageStatus CompoundStorage::destroyElement(const QString& name)
{
    if (const StorageStatus status = checkChange(name))
        return status == STG_E_INVALIDNAME ? STG_E_FILENOTFOUND : status;
    const NameKey key = nameKey(name);
    const auto* found = m_node->children.find(key);
    if (!found)
        return STG_E_FILENOTFOUND;
    if ((*found)->open)
        return STG_E_ACCESSDENIED;
    m_node->children.erase(key);
    markModified();
    return 0;
}

StorageStatus CompoundStorage::renameElement(const QString& oldName, const QString& newName)
{
    if (const StorageStatus status = checkChange(newName))
        return status;
    const auto* found = m_node->children.find(nameKey(oldName));
    if (!found)
        return STG_E_FILENOTFOUND;
    if ((*found)->open)
        return STG_E_ACCESSDENIED;
    std::shared_ptr<StorageNode> node = *found;
    const NameKey newKey = nameKey(newName);
    if (newKey != node->key && m_node->children.contains(newKey))
        return STG_E_ACCESSDENIED;
    m_node->children.erase(node->key);
    node->rename(newName);
    m_node->children.insert(std::move(node));
    markModified();
    return 0;
}

Result<std::vector<StorageElement>, StorageStatus> CompoundStorage::elements()
{
    if (const StorageStatus status = usable())
        return status;
    std::vector<StorageElement> result;
    for (const StorageNode* child : m_node->orderedChildren()) {
        const bool isStream = child->kind == StorageNode::Kind::Stream;
        result.push_back({child->name, isStream ? STGTY_STREAM : STGTY_STORAGE,
                          isStream ? child->streamSize() : 0});
    }
    return result;
}

StorageStatus CompoundStorage::setClass(const Guid& classId)
{
    if (const StorageStatus status = usable())
        return status;
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    // The file holds the identifier as the first three fields little-endian, then its eight bytes.
    std::array<std::uint8_t, 16> bytes{};
    for (int index = 0; index < 4; ++index)
        bytes[index] = std::uint8_t(classId.data1 >> (8 * index));
    for (int index = 0; index < 2; ++index) {
        bytes[4 + index] = std::uint8_t(classId.data2 >> (8 * index));
        bytes[6 + index] = std::uint8_t(classId.data3 >> (8 * index));
    }
    std::copy(classId.data4.begin(), classId.data4.end(), bytes.begin() + 8);
    m_node->classId = bytes;
    markModified();
    return 0;
}

StorageStatus CompoundStorage::commit(std::uint32_t flags)
{
    if (const StorageStatus status = usable())
        return status;
    if ((flags & ~kKnownCommitFlags) != 0)
        return STG_E_INVALIDFLAG;
    if (!m_modified || m_owner != this)
        return 0;
    if (m_file)
        return writeFile();
    m_placed->assignContentOf(*m_node);
    m_parent->markModified();
    m_modified = false;
    return 0;
}

StorageStatus CompoundStorage::writeFile()
{
    // The new file holds every byte, also those not read since the old one was opened.
    if (const StorageStatus status = m_node->readAllBytes())
        return status;
    const StorageStatus status =
        writeCompoundFileAtomically(m_file->path, *m_node, m_file->written);
    if (status != 0)
        return status;
    if (m_transacted)
        m_file->committed = m_node->copy();
    m_modified = false;
    return 0;
}

StorageStatus CompoundStorage::revert()
{
    if (const StorageStatus status = usable())
        return status;
    if (!m_transacted)
        return 0;
    revertChildren();
    m_node = (m_file ? m_file->committed : m_placed)->copy();
    m_modified = false;
    return 0;
}

} // namespace platform
