#pragma once

#include "platform/storage/storageerror.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

/// A name as it is found: each UTF-16 unit in upper case, held in place so that comparing keys
/// reads no further memory. A name longer than any element's has a key that none has.
struct NameKey
{
    static constexpr std::uint8_t kNoElement = 0xFF;

    std::array<char16_t, 31> units{};
    std::uint8_t size = 0;

    bool operator==(const NameKey&) const = default;
};

size_t qHash(const NameKey& key, size_t seed = 0);

NameKey nameKey(QStringView name);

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
    enum class Kind { Storage, Stream };

    static constexpr qsizetype kLongestName = 31;

    explicit StorageNode(Kind kind, QString name = {})
        : kind(kind)
        , name(std::move(name))
    {}

    Kind kind;
    /// An object works on this node; never copied.
    bool open = false;
    QString name;
    /// A stream's bytes. While `unread` is set, they are still in the file and `data` is empty:
    /// a file is opened without reading its streams, each of which is read when first used.
    QByteArray data;
    std::shared_ptr<const UnreadBytes> unread;
    /// By their keys, so that finding one does not grow with their number.
    QHash<NameKey, std::shared_ptr<StorageNode>> children;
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

    StorageNode* child(const QString& name) const;
    /// The children in the format's order.
    std::vector<StorageNode*> orderedChildren() const;
};

/// The format's order of names: shorter first, then by their units in upper case.
bool precedes(QStringView first, QStringView second);
bool isValidName(QStringView name);

} // namespace platform
