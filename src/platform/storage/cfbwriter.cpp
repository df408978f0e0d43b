/*
 * Builds a whole compound file in memory from a tree of StorageNode objects, in the version with
 * 512-byte sectors. Directory first numbers the nodes and links siblings into balanced trees.
 * Writer then works in two passes: the place methods give each part its sectors and record them as
 * runs, and the write methods fill a buffer of exactly that size. A write method relies on numbers
 * set while placing, so the two passes cannot be mixed.
 */
#include "platform/storage/cfbwriter.h"

#include "platform/storage/cfbformat.h"

#include <cstring>
#include <deque>

namespace platform {

namespace {

using namespace cfb;

constexpr std::uint32_t kSector = kWrittenSectorSize;
constexpr std::uint32_t kSlotsPerSector = kSector / 4;
constexpr std::uint32_t kEntriesPerSector = kSector / kDirectoryEntrySize;

// Rounds up: 513 bytes in units of 512 need 2, and 0 bytes need none. Also used with counts of
// entries or slots in place of bytes.
std::uint32_t sectorsFor(std::uint64_t bytes, std::uint32_t unit)
{
    return std::uint32_t((bytes + unit - 1) / unit);
}

/// One directory entry, with where its content will lie.
struct Entry
{
    const StorageNode* node = nullptr;
    std::uint32_t left = kNoEntry;
    std::uint32_t right = kNoEntry;
    std::uint32_t child = kNoEntry;
    Colour colour = kBlack;
    std::uint32_t start = kEndOfChain;
};

/// The directory in the order it is written: the root first, then each storage's children in the
/// format's order, linked as a balanced tree whose deepest incomplete level is red.
class Directory
{
public:
    explicit Directory(const StorageNode& root)
    {
        m_entries.push_back(Entry{&root});
        // Storages are handled first in, first out, so the children of one storage get consecutive
        // indexes, which link() depends on.
        std::deque<std::uint32_t> storages{0};
        while (!storages.empty()) {
            const std::uint32_t parent = storages.front();
            storages.pop_front();
            const auto children = m_entries[parent].node->orderedChildren();
            const auto first = std::uint32_t(m_entries.size());
            for (const StorageNode* child : children) {
                // The size before the push is the index the child is about to get.
                if (child->kind == StorageNode::Kind::Storage)
                    storages.push_back(std::uint32_t(m_entries.size()));
                m_entries.push_back(Entry{child});
            }
            // Linked only after all the children are in place, since link() works on finished
            // entries.
            m_entries[parent].child = link(first, std::uint32_t(children.size()), 0,
                                           deepest(std::uint32_t(children.size())));
        }
    }

    std::vector<Entry>& entries() { return m_entries; }

private:
    // The depth of the last level in a balanced tree of that many entries: 0 for 1, 1 for 2 or 3,
    // 2 for 4, and -1 for none.
    static int deepest(std::uint32_t count)
    {
        int depth = -1;
        for (; count > 0; count /= 2)
            ++depth;
        return depth;
    }

    // Makes the middle of a sorted range its root and links the halves below it. For entries 1 to
    // 4 the root is 3, its children are 2 and 4, and 1 hangs left of 2.
    std::uint32_t link(std::uint32_t first, std::uint32_t count, int depth, int deepestDepth)
    {
        if (count == 0)
            return kNoEntry;
        const std::uint32_t middle = first + count / 2;
        // The reference stays valid through the recursion because link() adds no entries.
        Entry& entry = m_entries[middle];
        // All levels above the last are full, so colouring just the last one red gives each path
        // the same number of black entries. A lone entry is at depth 0 and stays black.
        entry.colour = depth == deepestDepth && depth > 0 ? kRed : kBlack;
        entry.left = link(first, middle - first, depth + 1, deepestDepth);
        entry.right = link(middle + 1, first + count - middle - 1, depth + 1, deepestDepth);
        return middle;
    }

    std::vector<Entry> m_entries;
};

/// Lays the file out as: large streams, the mini stream, the directory, the mini FAT, the FAT and
/// the DIFAT, each in consecutive sectors.
class Writer
{
public:
    explicit Writer(const StorageNode& root)
        : m_directory(root)
    {}

    QByteArray write()
    {
        placeStreams();
        placeTables();
        // Allocated once, when the sector count is final, so pointers from sector() stay valid
        // while writing. The zeros serve as padding after short streams, as name terminators and
        // as the type of unused entries.
        m_file = QByteArray(qsizetype(kHeaderSize) + qsizetype(m_sectorCount) * kSector, '\0');
        writeStreams();
        writeDirectory();
        writeChains();
        writeHeader();
        return m_file;
    }

private:
    void placeStreams()
    {
        auto& entries = m_directory.entries();
        // Starts at 1, because the root's start belongs to the mini stream and is set last.
        for (std::size_t index = 1; index < entries.size(); ++index) {
            const StorageNode& node = *entries[index].node;
            const auto size = std::uint64_t(node.data.size());
            // An empty stream gets no sectors and keeps kEndOfChain as its start.
            if (node.kind != StorageNode::Kind::Stream || size == 0)
                continue;
            // Streams of 100 and 5000 bytes give 2 mini sectors and 10 sectors, 0 to 9; the mini
            // stream of 128 bytes then becomes sector 10.
            if (size < kMiniStreamCutoff) {
                entries[index].start = m_miniSectorCount;
                m_miniRuns.push_back({m_miniSectorCount, sectorsFor(size, kMiniSectorSize)});
                m_miniSectorCount += m_miniRuns.back().count;
            } else {
                entries[index].start = m_sectorCount;
                m_runs.push_back({m_sectorCount, sectorsFor(size, kSector)});
                m_sectorCount += m_runs.back().count;
            }
        }
        // Placed after the loop, since its size is known only when every small stream has been
        // counted.
        if (m_miniSectorCount > 0) {
            entries[0].start = m_sectorCount;
            m_runs.push_back({m_sectorCount, sectorsFor(miniStreamSize(), kSector)});
            m_sectorCount += m_runs.back().count;
        }
    }

    void placeTables()
    {
        m_firstDirectorySector = m_sectorCount;
        // The root is always an entry, so the directory has at least one sector.
        const auto directorySectors = sectorsFor(m_directory.entries().size(), kEntriesPerSector);
        m_runs.push_back({m_sectorCount, directorySectors});
        m_sectorCount += directorySectors;

        m_miniFatSectorCount = sectorsFor(m_miniSectorCount, kSlotsPerSector);
        if (m_miniFatSectorCount > 0) {
            m_firstMiniFatSector = m_sectorCount;
            m_runs.push_back({m_sectorCount, m_miniFatSectorCount});
            m_sectorCount += m_miniFatSectorCount;
        }

        // The FAT describes itself and the DIFAT too, so their sizes grow together.
        const std::uint32_t before = m_sectorCount;
        // Repeats until the sizes no longer change. With 128 sectors before the FAT, the first
        // pass gives 1 FAT sector, the next finds 129 sectors and gives 2, and the third confirms
        // 2 for 130.
        for (;;) {
            const std::uint32_t total = before + m_fatSectorCount + m_difatSectorCount;
            const std::uint32_t fat = sectorsFor(total, kSlotsPerSector);
            // A DIFAT sector holds 127 FAT numbers, one slot being its link; a FAT of 110 sectors
            // needs one DIFAT sector.
            const std::uint32_t difat =
                fat > kHeaderFatSlots ? sectorsFor(fat - kHeaderFatSlots, kSlotsPerSector - 1) : 0;
            if (fat == m_fatSectorCount && difat == m_difatSectorCount)
                break;
            m_fatSectorCount = fat;
            m_difatSectorCount = difat;
        }
        // The FAT and DIFAT are not added to m_runs, because their slots carry special marks and
        // not a chain.
        m_firstFatSector = m_sectorCount;
        m_sectorCount += m_fatSectorCount;
        m_firstDifatSector = m_difatSectorCount > 0 ? m_sectorCount : kEndOfChain;
        m_sectorCount += m_difatSectorCount;
    }

    std::uint64_t miniStreamSize() const
    {
        return std::uint64_t(m_miniSectorCount) * kMiniSectorSize;
    }

    // Valid only after m_file has been allocated; sector 0 follows the header directly.
    char* sector(std::uint32_t number)
    {
        return m_file.data() + kHeaderSize + qsizetype(number) * kSector;
    }

    template<typename Value>
    static void put(char* at, Value value)
    {
        qToLittleEndian(value, at);
    }

    void writeStreams()
    {
        const auto& entries = m_directory.entries();
        char* miniStream = m_miniSectorCount > 0 ? sector(entries[0].start) : nullptr;
        for (std::size_t index = 1; index < entries.size(); ++index) {
            const QByteArray& data = entries[index].node->data;
            if (entries[index].node->kind != StorageNode::Kind::Stream || data.isEmpty())
                continue;
            // Must use the same cutoff as placeStreams(), since it decides which unit start is
            // counted in.
            char* target = data.size() < qsizetype(kMiniStreamCutoff)
                               ? miniStream + qsizetype(entries[index].start) * kMiniSectorSize
                               : sector(entries[index].start);
            std::memcpy(target, data.constData(), std::size_t(data.size()));
        }
    }

    void writeDirectory()
    {
        const auto& entries = m_directory.entries();
        char* at = sector(m_firstDirectorySector);
        for (std::size_t index = 0; index < entries.size(); ++index, at += kDirectoryEntrySize)
            writeEntry(at, entries[index], index == 0);
        // Fills the last sector with unused entries: 5 entries are padded to 8. Their links need
        // kNoEntry, because the zeros of the buffer would point at the root.
        const std::size_t padded =
            std::size_t(sectorsFor(entries.size(), kEntriesPerSector)) * kEntriesPerSector;
        for (std::size_t index = entries.size(); index < padded;
             ++index, at += kDirectoryEntrySize) {
            put(at + kAtLeft, kNoEntry);
            put(at + kAtRight, kNoEntry);
            put(at + kAtChild, kNoEntry);
        }
    }

    void writeEntry(char* at, const Entry& entry, bool isRoot)
    {
        const StorageNode& node = *entry.node;
        const QString name = isRoot ? QString::fromLatin1(kRootName) : node.name;
        std::memcpy(at + kAtName, name.utf16(), std::size_t(name.size()) * 2);
        // Counts bytes with the terminator, as the reader expects: the 10 characters of the root's
        // name give 22.
        put(at + kAtNameLength, std::uint16_t((name.size() + 1) * 2));
        const EntryType type = isRoot                                    ? kRoot
                               : node.kind == StorageNode::Kind::Storage ? kStorage
                                                                         : kStream;
        at[kAtType] = char(type);
        at[kAtColour] = char(entry.colour);
        put(at + kAtLeft, entry.left);
        put(at + kAtRight, entry.right);
        put(at + kAtChild, entry.child);
        std::memcpy(at + kAtClassId, node.classId.data(), node.classId.size());
        put(at + kAtStateBits, node.stateBits);
        put(at + kAtCreated, node.created);
        put(at + kAtModified, node.modified);
        // The root holds bytes only when there is a mini stream. A storage gets start 0, and an
        // empty stream has kEndOfChain in its entry.
        const bool holdsBytes = type == kStream || (isRoot && m_miniSectorCount > 0);
        put(at + kAtStart, holdsBytes ? entry.start : (type == kStorage ? 0 : kEndOfChain));
        const std::uint64_t size = isRoot            ? miniStreamSize()
                                   : type == kStream ? std::uint64_t(node.data.size())
                                                     : 0;
        put(at + kAtSize, size);
    }

    // Consecutive sectors, or mini sectors, that make up one chain.
    struct Run
    {
        std::uint32_t first;
        std::uint32_t count;
    };

    static void chain(char* table, const Run& run)
    {
        // A run of 3 from sector 5 writes 6 into slot 5, 7 into slot 6 and the end mark into slot
        // 7.
        for (std::uint32_t at = run.first; at < run.first + run.count; ++at) {
            const std::uint32_t next = at + 1 < run.first + run.count ? at + 1 : kEndOfChain;
            put(table + qsizetype(at) * 4, next);
        }
    }

    void writeChains()
    {
        char* fat = sector(m_firstFatSector);
        // All bits set is kFreeSector, so the slots after the last sector count as free. It must
        // come before the chains, which it would erase.
        std::memset(fat, 0xFF, std::size_t(m_fatSectorCount) * kSector);
        for (const Run& run : m_runs)
            chain(fat, run);
        // The FAT's sectors are consecutive, so its own slots are found by plain indexing.
        for (std::uint32_t at = 0; at < m_fatSectorCount; ++at)
            put(fat + qsizetype(m_firstFatSector + at) * 4, kFatSector);
        for (std::uint32_t at = 0; at < m_difatSectorCount; ++at)
            put(fat + qsizetype(m_firstDifatSector + at) * 4, kDifatSector);

        if (m_miniFatSectorCount > 0) {
            char* miniFat = sector(m_firstMiniFatSector);
            std::memset(miniFat, 0xFF, std::size_t(m_miniFatSectorCount) * kSector);
            // These runs count mini sectors, and so they go into the mini FAT and not the FAT.
            for (const Run& run : m_miniRuns)
                chain(miniFat, run);
        }
        writeDifat();
    }

    void writeDifat()
    {
        // Unused header slots must read as free, not as sector 0.
        std::memset(m_file.data() + kAtHeaderFat, 0xFF, kHeaderFatSlots * 4);
        if (m_difatSectorCount > 0)
            std::memset(sector(m_firstDifatSector), 0xFF,
                        std::size_t(m_difatSectorCount) * kSector);
        for (std::uint32_t index = 0; index < m_fatSectorCount; ++index) {
            char* slot = nullptr;
            if (index < kHeaderFatSlots) {
                slot = m_file.data() + kAtHeaderFat + index * 4;
            } else {
                // FAT sector 236 has beyond = 127, which lands in slot 0 of the second DIFAT
                // sector, as slot 127 of the first is its link.
                const std::uint32_t beyond = index - kHeaderFatSlots;
                slot = sector(m_firstDifatSector + beyond / (kSlotsPerSector - 1))
                       + (beyond % (kSlotsPerSector - 1)) * 4;
            }
            put(slot, m_firstFatSector + index);
        }
        for (std::uint32_t at = 0; at < m_difatSectorCount; ++at) {
            const std::uint32_t next =
                at + 1 < m_difatSectorCount ? m_firstDifatSector + at + 1 : kEndOfChain;
            put(sector(m_firstDifatSector + at) + (kSlotsPerSector - 1) * 4, next);
        }
    }

    void writeHeader()
    {
        char* header = m_file.data();
        std::memcpy(header + kAtSignature, kSignature.data(), kSignature.size());
        put(header + kAtMinorVersion, kMinorVersion);
        put(header + kAtMajorVersion, kMajorVersion3);
        put(header + kAtByteOrder, kByteOrder);
        put(header + kAtSectorShift, kSectorShift3);
        put(header + kAtMiniSectorShift, kMiniSectorShift);
        // The format wants zero here in version 3; the directory's length follows from its chain.
        put(header + kAtDirectorySectorCount, std::uint32_t(0));
        put(header + kAtFatSectorCount, m_fatSectorCount);
        put(header + kAtFirstDirectorySector, m_firstDirectorySector);
        put(header + kAtMiniStreamCutoff, kMiniStreamCutoff);
        put(header + kAtFirstMiniFatSector,
            m_miniFatSectorCount > 0 ? m_firstMiniFatSector : kEndOfChain);
        put(header + kAtMiniFatSectorCount, m_miniFatSectorCount);
        // Already kEndOfChain when the header's slots are enough. The slots themselves were filled
        // by writeDifat().
        put(header + kAtFirstDifatSector, m_firstDifatSector);
        put(header + kAtDifatSectorCount, m_difatSectorCount);
    }

    Directory m_directory;
    std::vector<Run> m_runs;
    std::vector<Run> m_miniRuns;
    std::uint32_t m_sectorCount = 0;
    std::uint32_t m_miniSectorCount = 0;
    std::uint32_t m_firstDirectorySector = 0;
    std::uint32_t m_firstMiniFatSector = kEndOfChain;
    std::uint32_t m_miniFatSectorCount = 0;
    std::uint32_t m_firstFatSector = 0;
    std::uint32_t m_fatSectorCount = 0;
    std::uint32_t m_firstDifatSector = kEndOfChain;
    std::uint32_t m_difatSectorCount = 0;
    QByteArray m_file;
};

} // namespace

QByteArray writeCompoundFile(const StorageNode& root)
{
    return Writer(root).write();
}

} // namespace platform
