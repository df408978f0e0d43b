#pragma once

#include "platform/storage/elementindex.h"
#include "platform/storage/namekey.h"
#include "platform/storage/storageerror.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

/// A file held open for reading the bytes of its streams later.
class OpenedFile
{
public:
    /// Takes the descriptor, which it closes.
    explicit OpenedFile(int descriptor)
        : m_descriptor(descriptor)
    {}
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    /// Reads exactly `count` bytes from `offset`; false when the file gives fewer or fails.
    bool readAt(char* target, std::int64_t offset, std::int64_t count) const;

private:
    int m_descriptor;
};

/// Where the bytes of a stream lie in the file it was read from: runs of the file's sectors,
/// in order, that hold exactly `size` bytes.
struct UnreadBytes
{
    struct Run
    {
        std::int64_t offset;
        std::int64_t length;
    };

    std::shared_ptr<const OpenedFile> file;
    std::vector<Run> runs;
    std::uint64_t size = 0;
};

/// One element of a compound file's tree in memory: a storage with its children, or a stream
/// with its bytes. The fields that the format stores but this library does not use are kept, so
/// that a file read and written again loses nothing.
struct StorageNode
{
    enum class Kind : std::uint8_t { Storage, Stream };

    static constexpr qsizetype kLongestName = 31;

    explicit StorageNode(Kind kind, QString name = {})
        : kind(kind)
        , key(nameKey(name))
        , name(std::move(name))
    {}

    // What finding the node reads comes first, next to the counts of its shared pointer.
    Kind kind;
    /// An object works on this node; never copied.
    bool open = false;
    /// The key of `name`, which the parent's index compares.
    NameKey key;
    QString name;
    /// A stream's bytes. While `unread` is set, they are still in the file and `data` is empty:
    /// a file is opened without reading its streams, each of which is read when first used.
    QByteArray data;
    std::shared_ptr<const UnreadBytes> unread;
    ElementIndex children;
    std::array<std::uint8_t, 16> classId{};
    std::uint32_t stateBits = 0;
    std::uint64_t created = 0;
    std::uint64_t modified = 0;

    std::uint64_t streamSize() const { return unread ? unread->size : std::uint64_t(data.size()); }
    /// Brings the bytes that are still in the file into `data`: 0, or STG_E_READFAULT when the
    /// file cannot give them, which leaves them where they were.
    StorageStatus readBytes();
    /// `readBytes` for this node and every node below it.
    StorageStatus readAllBytes();

    /// A copy of this node and everything below it. Stream bytes are shared until written.
    std::shared_ptr<StorageNode> copy() const;
    /// Takes the content of `other`, which stays as it is; this node's name and open mark stay.
    void assignContentOf(const StorageNode& other);

    /// Gives the node another name; its parent files it anew.
    void rename(QString newName);

    StorageNode* child(const QString& name) const;
    /// The children in the format's order.
    std::vector<StorageNode*> orderedChildren() const;
};

/// A new node, placed so that what finding it reads shares one cache line with the counts of its
/// shared pointer, for names of up to 22 units.
std::shared_ptr<StorageNode> makeNode(StorageNode::Kind kind, QString name = {});

/// The format's order of names: shorter first, then by their units in upper case.
bool precedes(QStringView first, QStringView second);
bool isValidName(QStringView name);

} // namespace platform
