/*
 * Holds a compound file's tree in memory and fetches stream bytes from the open file only on
 * request. A node with unread set carries runs of file offsets; readBytes joins them into data,
 * then drops the runs together with this node's share of the file. Copies duplicate the nodes but
 * share bytes and runs. Single names are matched through the parent's index, while precedes gives
 * the order that orderedChildren sorts by.
 */
#include "platform/storage/storagenode.h"

#include <algorithm>
#include <new>

#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kCacheLine = 64;

/// Memory at the start of a cache line.
template<typename Type>
struct LineAligned
{
    using value_type = Type;

    LineAligned() = default;
    // allocate_shared rebinds the allocator to its own block type, which needs this conversion;
    // there is no state to carry over.
    template<typename Other>
    LineAligned(const LineAligned<Other>&)
    {}

    Type* allocate(std::size_t count)
    {
        return static_cast<Type*>(
            ::operator new(count * sizeof(Type), std::align_val_t(kCacheLine)));
    }
    void deallocate(Type* memory, std::size_t)
    {
        ::operator delete(memory, std::align_val_t(kCacheLine));
    }

    template<typename Other>
    bool operator==(const LineAligned<Other>&) const
    {
        return true;
    }
};

} // namespace

OpenedFile::~OpenedFile()
{
    ::close(m_descriptor);
}

bool OpenedFile::readAt(char* target, std::int64_t offset, std::int64_t count) const
{
    while (count > 0) {
        // pread may give fewer bytes than asked: if 1000 of 4096 come, the next round asks for
        // 3096, 1000 further on. An interrupted call is repeated, and 0 means that the file ended
        // early.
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
    // Filled apart from data, so that a failed allocation or read leaves data and unread as they
    // were and the call can be repeated.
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
    StorageStatus status = 0;
    children.forEach([&status](const std::shared_ptr<StorageNode>& child) {
        // forEach does not stop early, so after a failure the remaining children are skipped here
        // and the first status is kept.
        if (status == 0)
            status = child->readAllBytes();
    });
    return status;
}

std::shared_ptr<StorageNode> StorageNode::copy() const
{
    auto result = makeNode(kind, name);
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
    ElementIndex copied;
    copied.reserve(other.children.size());
    other.children.forEach(
        [&copied](const std::shared_ptr<StorageNode>& child) { copied.insert(child->copy()); });
    children = std::move(copied);
}

void StorageNode::rename(QString newName)
{
    // The parent's index filed the node under the old key's hash but compares this key, so the
    // node must be erased from it before the rename and inserted after; otherwise neither name
    // finds it.
    key = nameKey(newName);
    name = std::move(newName);
}

StorageNode* StorageNode::child(const QString& name) const
{
    const std::shared_ptr<StorageNode>* found = children.find(nameKey(name));
    return found ? found->get() : nullptr;
}

std::vector<StorageNode*> StorageNode::orderedChildren() const
{
    std::vector<StorageNode*> result;
    result.reserve(children.size());
    children.forEach(
        [&result](const std::shared_ptr<StorageNode>& node) { result.push_back(node.get()); });
    std::sort(result.begin(), result.end(),
              [](const StorageNode* first, const StorageNode* second) {
                  return precedes(first->name, second->name);
              });
    return result;
}

std::shared_ptr<StorageNode> makeNode(StorageNode::Kind kind, QString name)
{
    return std::allocate_shared<StorageNode>(LineAligned<StorageNode>(), kind, std::move(name));
}

bool precedes(QStringView first, QStringView second)
{
    // Length decides first, so "b" comes before "AA"; "ab" and "AB" do not precede each other.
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
    // The limit equals NameKey::kLongest, so a valid name never gets the key that stands for no
    // element.
    if (name.isEmpty() || name.size() > StorageNode::kLongestName)
        return false;
    return std::none_of(name.begin(), name.end(), [&](QChar unit) {
        return unit.unicode() == 0 || kForbidden.contains(unit);
    });
}

} // namespace platform
