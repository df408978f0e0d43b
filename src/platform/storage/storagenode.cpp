#include "platform/storage/storagenode.h"

#include <algorithm>
#include <new>

#include <unistd.h>

namespace platform {

OpenedFile::~OpenedFile()
{
    ::close(m_descriptor);
}

bool OpenedFile::readAt(char* target, std::int64_t offset, std::int64_t count) const
{
    while (count > 0) {
        const ssize_t done = TEMP_FAILURE_RETRY(::pread(m_descriptor, target, count, offset));
        if (done <= 0)
            return false;
        target += done;
        offset += done;
        count -= done;
    }
    return true;
}

StorageStatus StorageNode::readBytes()
{
    if (!unread)
        return 0;
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(unread->size));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    char* target = bytes.data();
    for (const UnreadBytes::Run& run : unread->runs) {
        if (!unread->file->readAt(target, run.offset, run.length))
            return STG_E_READFAULT;
        target += run.length;
    }
    data = std::move(bytes);
    unread.reset();
    return 0;
}

StorageStatus StorageNode::readAllBytes()
{
    if (const StorageStatus status = readBytes())
        return status;
    for (const auto& child : children) {
        if (const StorageStatus status = child->readAllBytes())
            return status;
    }
    return 0;
}

std::shared_ptr<StorageNode> StorageNode::copy() const
{
    auto result = std::make_shared<StorageNode>(kind, name);
    result->assignContentOf(*this);
    return result;
}

void StorageNode::assignContentOf(const StorageNode& other)
{
    kind = other.kind;
    data = other.data;
    unread = other.unread;
    classId = other.classId;
    stateBits = other.stateBits;
    created = other.created;
    modified = other.modified;
    QHash<NameKey, std::shared_ptr<StorageNode>> copied;
    copied.reserve(other.children.size());
    for (auto it = other.children.cbegin(); it != other.children.cend(); ++it)
        copied.insert(it.key(), it.value()->copy());
    children = std::move(copied);
}

StorageNode* StorageNode::child(const QString& name) const
{
    const auto found = children.constFind(nameKey(name));
    return found == children.cend() ? nullptr : found.value().get();
}

std::vector<StorageNode*> StorageNode::orderedChildren() const
{
    std::vector<StorageNode*> result;
    result.reserve(children.size());
    for (const auto& node : children)
        result.push_back(node.get());
    std::sort(result.begin(), result.end(),
              [](const StorageNode* first, const StorageNode* second) {
                  return precedes(first->name, second->name);
              });
    return result;
}

NameKey nameKey(QStringView name)
{
    NameKey key;
    if (name.size() > qsizetype(key.units.size())) {
        key.size = NameKey::kNoElement;
        return key;
    }
    key.size = std::uint8_t(name.size());
    for (qsizetype at = 0; at < name.size(); ++at)
        key.units[std::size_t(at)] = name[at].toUpper().unicode();
    return key;
}

size_t qHash(const NameKey& key, size_t seed)
{
    return qHashBits(key.units.data(), sizeof(char16_t) * key.size, seed);
}

bool precedes(QStringView first, QStringView second)
{
    if (first.size() != second.size())
        return first.size() < second.size();
    for (qsizetype at = 0; at < first.size(); ++at) {
        const char16_t one = first[at].toUpper().unicode();
        const char16_t other = second[at].toUpper().unicode();
        if (one != other)
            return one < other;
    }
    return false;
}

bool isValidName(QStringView name)
{
    constexpr QStringView kForbidden = u"/\\:!";
    if (name.isEmpty() || name.size() > StorageNode::kLongestName)
        return false;
    return std::none_of(name.begin(), name.end(), [&](QChar unit) {
        return unit.unicode() == 0 || kForbidden.contains(unit);
    });
}

} // namespace platform
