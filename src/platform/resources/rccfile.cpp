/*
 * Checks a Qt binary resource file held in memory and lists the files in it with their paths.
 * isSound reads the header and walks the node tree, testing the offsets, lengths and names that
 * files relies on; files walks the same tree without these tests. So isSound must have returned
 * true for the same bytes before files is called. Both read big-endian numbers through Reader and
 * find nodes, names and data by the offsets in Layout.
 */
#include "platform/resources/rccfile.h"

#include <QSet>
#include <QtEndian>

#include <optional>

#include <cstdint>
#include <vector>

namespace platform::rcc {
namespace {

constexpr std::uint16_t kCompressed = 0x01;
constexpr std::uint16_t kDirectory = 0x02;
constexpr std::uint16_t kCompressedZstd = 0x04;

constexpr std::int64_t kNameHeaderSize = 6; // length in units, hash
constexpr std::int64_t kDataHeaderSize = 4; // length in bytes
constexpr std::int64_t kPlainNodeSize = 14; // name, flags, two words, one offset or count
constexpr std::int64_t kDatedNodeSize = 22; // and the time it was last changed, from version 2

/// The file's layout, from its header; offsets are from the file's start.
struct Layout
{
    std::int64_t size = 0;
    int version = 0;
    std::int64_t tree = 0;
    std::int64_t data = 0;
    std::int64_t names = 0;
    std::int64_t nodeSize = 0;
};

// word16 and word32 test no bounds, so fits must have passed for the same place before either is
// called.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    bool fits(std::int64_t offset, std::int64_t length) const
    {
        // The length is subtracted from the size instead of added to the offset, so no sum can
        // overflow. With 10 bytes, offset 8 and length 4 give 8 <= 6 and fail.
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() - length;
    }

    std::uint32_t word32(std::int64_t offset) const
    {
        return qFromBigEndian<std::uint32_t>(m_bytes.data() + offset);
    }

    std::uint16_t word16(std::int64_t offset) const
    {
        return qFromBigEndian<std::uint16_t>(m_bytes.data() + offset);
    }

private:
    QByteArrayView m_bytes;
};

std::optional<Layout> readHeader(QByteArrayView bytes, const Reader& reader)
{
    if (!bytes.startsWith("qres") || !reader.fits(0, 20))
        return std::nullopt;
    Layout layout;
    layout.size = bytes.size();
    layout.version = static_cast<int>(reader.word32(4));
    layout.tree = reader.word32(8);
    layout.data = reader.word32(12);
    layout.names = reader.word32(16);
    if (layout.version < 1 || layout.version > 3)
        return std::nullopt;
    if (layout.version >= 3 && (!reader.fits(0, 24) || reader.word32(20) != 0))
        return std::nullopt; // files with compressed entries announce it here
    layout.nodeSize = layout.version >= 2 ? kDatedNodeSize : kPlainNodeSize;
    return layout;
}

/// A name that QDir takes for a single entry: not empty, ".", "..", nor with a "/" or "\\", which
/// would make a path lead elsewhere than the tree, even round in a circle.
bool isSingleName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

/// The name of a node, or none when it does not lie inside the bytes.
std::optional<QString> readName(const Reader& reader, const Layout& layout, std::int64_t node)
{
    // The node itself must already be known to fit. The name's length counts UTF-16 units, so a
    // length of 5 needs the 6 header bytes and 10 more.
    const std::uint32_t offset = reader.word32(layout.tree + node * layout.nodeSize);
    const std::int64_t start = layout.names + offset;
    if (offset > INT32_MAX || !reader.fits(start, kNameHeaderSize))
        return std::nullopt;
    const std::int64_t units = reader.word16(start);
    if (!reader.fits(start + kNameHeaderSize, units * 2))
        return std::nullopt;
    QString name(units, Qt::Uninitialized);
    for (std::int64_t unit = 0; unit < units; ++unit)
        name[unit] = QChar(reader.word16(start + kNameHeaderSize + unit * 2));
    return name;
}

/// The children of a folder have sound names, each once, so that a path finds one node only.
bool haveSoundNames(const Reader& reader, const Layout& layout, std::int64_t first,
                    std::int64_t count)
{
    QSet<QString> names;
    for (std::int64_t child = first; child < first + count; ++child) {
        if (!reader.fits(layout.tree + child * layout.nodeSize, layout.nodeSize))
            return false;
        const std::optional<QString> name = readName(reader, layout, child);
        if (!name || !isSingleName(*name) || names.contains(*name))
            return false;
        names.insert(*name);
    }
    return true;
}

bool isSoundData(const Reader& reader, const Layout& layout, std::uint32_t offset)
{
    const std::int64_t start = layout.data + offset;
    // Done in two steps, because the length may be read only once its own four bytes are known to
    // fit.
    if (offset > INT32_MAX || !reader.fits(start, kDataHeaderSize))
        return false;
    return reader.fits(start + kDataHeaderSize, reader.word32(start));
}

/// Walks the tree from its root, which is node 0, so that every node is seen once at most.
bool isSoundTree(const Reader& reader, const Layout& layout)
{
    // The header gives no node count, so this is how many could fit between the tree's start and
    // the file's end: 100 bytes with the tree at 30 leave room for 3 nodes of 22.
    const std::int64_t nodeCount = (layout.size - layout.tree) / layout.nodeSize;
    if (nodeCount < 1)
        return false;
    std::vector<bool> seen(static_cast<std::size_t>(nodeCount), false);
    std::vector<std::int64_t> pending{0};
    seen[0] = true;
    while (!pending.empty()) {
        const std::int64_t node = pending.back();
        pending.pop_back();
        const std::int64_t at = layout.tree + node * layout.nodeSize;
        if (!reader.fits(at, layout.nodeSize))
            return false;
        const std::uint16_t flags = reader.word16(at + 4);
        // files hands out the data bytes as they lie, so compressed entries are refused here.
        if (flags & (kCompressed | kCompressedZstd))
            return false;
        if (node == 0 && !(flags & kDirectory))
            return false;
        if (!(flags & kDirectory)) {
            if (!isSoundData(reader, layout, reader.word32(at + 10)))
                return false;
            continue;
        }

        // For a folder the word at 10 is the index of its first child; for a file the same word is
        // the offset of its data.
        const std::int64_t count = reader.word32(at + 6);
        const std::int64_t first = reader.word32(at + 10);
        if (count == 0)
            continue;
        // Children must come after their folder, which rules out cycles. Testing first against
        // nodeCount keeps the subtraction from going negative, and once this has passed each
        // child's index lies within seen.
        if (first <= node || first > nodeCount || count > nodeCount - first
            || !haveSoundNames(reader, layout, first, count))
            return false;
        for (std::int64_t child = first; child < first + count; ++child) {
            // A node claimed by two folders is refused; otherwise files would list it, and all
            // below it, once for each of them.
            if (seen[static_cast<std::size_t>(child)])
                return false;
            seen[static_cast<std::size_t>(child)] = true;
            pending.push_back(child);
        }
    }
    return true;
}

} // namespace

std::vector<File> files(QByteArrayView bytes)
{
    const Reader reader(bytes);
    // This and the readName call below take the value without a test, relying on isSound.
    const Layout layout = *readHeader(bytes, reader);
    std::vector<File> found;
    std::vector<std::pair<std::int64_t, QString>> pending{{0, QString()}};
    while (!pending.empty()) {
        // A copy, since pop_back destroys the entry.
        const auto [node, folder] = pending.back();
        pending.pop_back();
        const std::int64_t at = layout.tree + node * layout.nodeSize;
        const QString path = node == 0 ? QString() : folder + *readName(reader, layout, node);
        if (reader.word16(at + 4) & kDirectory) {
            const std::int64_t first = reader.word32(at + 10);
            // Pushed from last to first, so that the stack yields the children in their stored
            // order; with no children the loop ends at once. The root adds no "/", so "a.png" in
            // the folder "icons" gets the path "icons/a.png".
            for (std::int64_t child = first + reader.word32(at + 6) - 1; child >= first; --child)
                pending.emplace_back(child, node == 0 ? QString() : path + '/');
            continue;
        }
        const std::int64_t start = layout.data + reader.word32(at + 10);
        found.push_back({path, bytes.sliced(start + kDataHeaderSize, reader.word32(start))});
    }
    return found;
}

bool isSound(QByteArrayView bytes)
{
    const Reader reader(bytes);
    const std::optional<Layout> layout = readHeader(bytes, reader);
    if (!layout)
        return false;
    // The tree must start before the file's end, or isSoundTree would divide a negative size into
    // nodes.
    if (layout->tree >= layout->size || layout->data >= layout->size
        || layout->names >= layout->size)
        return false;
    return isSoundTree(reader, *layout);
}

} // namespace platform::rcc
