/*
 * Turns an open compound file into a tree of StorageNode objects. The steps build on one another:
 * the header gives the sector size, the FAT the chains, the chains the directory and the mini
 * stream, and the directory the tree. Streams of 4096 bytes or more stay in the file, described by
 * runs and a shared descriptor, while smaller ones are copied out of the mini stream. Failures
 * travel as private exceptions, which readCompoundFile turns into status codes.
 */
#include "platform/storage/cfbreader.h"

#include "platform/storage/cfbformat.h"

#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

using namespace cfb;

/// Deeper storages than any real file has; the limit keeps the recursive copies of a tree small.
constexpr int kDeepestStorage = 1000;

// Thrown when the content contradicts itself or the format. It carries no detail, since the caller
// gets only a status.
class Damaged
{
};

// Kept apart from Damaged so that a failing system call is reported as STG_E_READFAULT and not as
// corruption.
class ReadFailure
{
};

/// Reads one file. Every failure of its checks throws Damaged, which the entry point turns into
/// STG_E_DOCFILECORRUPT; each sector and mini sector may belong to one chain only, so that what is
/// allocated never exceeds the file.
class Reader
{
public:
    explicit Reader(QFile& file)
        : m_file(file)
        , m_fileSize(file.size())
    {}

    std::shared_ptr<StorageNode> read()
    {
        // The order matters: chain() needs m_fat, readMiniStream() needs the root entry in
        // m_directory, and readTree() needs the mini stream for small streams.
        readHeader();
        readFat();
        readDirectory();
        readMiniStream();
        return readTree();
    }

private:
    static void check(bool condition)
    {
        if (!condition)
            throw Damaged();
    }

    /// `count` bytes of the file from `offset`, which must all be there.
    void readInto(char* target, qint64 offset, qint64 count)
    {
        // The callers pass sizes taken from the file, so the range is tested before anything is
        // read into the target.
        check(offset >= 0 && count >= 0 && offset + count <= m_fileSize);
        // pread may return fewer bytes than asked for, so the loop goes on from where the last
        // call stopped.
        while (count > 0) {
            const ssize_t done =
                TEMP_FAILURE_RETRY(::pread(m_file.handle(), target, count, offset));
            if (done < 0)
                throw ReadFailure();
            // Zero means the end of the file although the range fitted m_fileSize, so the file has
            // become shorter since its size was taken.
            check(done > 0);
            target += done;
            offset += done;
            count -= done;
        }
    }

    /// The given sectors, which belong to no other chain, one after another.
    QByteArray ownSectors(const std::vector<std::uint32_t>& sectors, qint64 size)
    {
        // Owning comes before reading, so a sector that is listed twice or out of range fails
        // before its bytes are fetched.
        for (const std::uint32_t sector : sectors)
            own(sector);
        return sectorBytes(sectors, size);
    }

    /// The first `size` bytes of these sectors, each run of consecutive ones read at once.
    QByteArray sectorBytes(const std::vector<std::uint32_t>& sectors, qint64 size)
    {
        // Tested before the allocation, so the buffer is never larger than the listed sectors.
        check(size <= qint64(sectors.size()) * m_sectorSize);
        QByteArray bytes(size, Qt::Uninitialized);
        qint64 done = 0;
        // With 512-byte sectors 5, 6, 7, 10 and a size of 1900, the first pass reads 1536 bytes at
        // offset 3072 and the second the remaining 364 at offset 5632.
        for (std::size_t first = 0; first < sectors.size() && done < size;) {
            std::size_t end = first + 1;
            while (end < sectors.size() && sectors[end] == sectors[end - 1] + 1)
                ++end;
            const qint64 part = std::min<qint64>(qint64(end - first) * m_sectorSize, size - done);
            readInto(bytes.data() + done, offsetOf(sectors[first]), part);
            done += part;
            first = end;
        }
        return bytes;
    }

    template<typename Value>
    Value header(int offset) const
    {
        return qFromLittleEndian<Value>(m_header.constData() + offset);
    }

    template<typename Value>
    static Value field(const QByteArray& bytes, qsizetype offset)
    {
        return qFromLittleEndian<Value>(bytes.constData() + offset);
    }

    void readHeader()
    {
        // A file shorter than the header is damaged; this also keeps the fixed offsets below
        // within m_header.
        check(m_fileSize >= qint64(kHeaderSize));
        m_header.resize(kHeaderSize);
        readInto(m_header.data(), 0, kHeaderSize);
        check(header<std::uint16_t>(kAtByteOrder) == kByteOrder);
        const auto major = header<std::uint16_t>(kAtMajorVersion);
        const auto shift = header<std::uint16_t>(kAtSectorShift);
        // Only the two matching pairs pass, so m_sectorSize is either 512 or 4096, and entrySize()
        // can tell the version from it.
        check((major == kMajorVersion3 && shift == kSectorShift3)
              || (major == kMajorVersion4 && shift == kSectorShift4));
        check(header<std::uint16_t>(kAtMiniSectorShift) == kMiniSectorShift);
        check(header<std::uint32_t>(kAtMiniStreamCutoff) == kMiniStreamCutoff);
        m_sectorSize = 1u << shift;
        m_slotsPerSector = m_sectorSize / 4;
        check(m_fileSize >= qint64(m_sectorSize));
        // Rounds up, so a last sector that is cut short still counts: 1300 bytes with 512-byte
        // sectors give (1300 - 512 + 511) / 512 = 2 sectors, the second partial. Reading beyond
        // its real bytes still fails in readInto(). The cap keeps the special sector numbers out
        // of range.
        m_sectorCount = std::uint32_t(std::min<qint64>(
            (m_fileSize - m_sectorSize + m_sectorSize - 1) / m_sectorSize, kLastRegularSector));
        m_owned.assign(m_sectorCount, false);
    }

    qint64 offsetOf(std::uint32_t sector) const
    {
        // The header takes up the space of one whole sector, hence the + 1: sector 0 starts at 512
        // or at 4096.
        check(sector < m_sectorCount);
        return qint64(sector + 1) * m_sectorSize;
    }

    QByteArray ownSector(std::uint32_t sector) { return ownSectors({sector}, m_sectorSize); }

    /// The sector numbers of the FAT, from the header and the DIFAT chain.
    std::vector<std::uint32_t> fatSectors()
    {
        const auto count = header<std::uint32_t>(kAtFatSectorCount);
        // A FAT cannot have more sectors than the file; without this bound a wrong count would
        // decide how much is reserved.
        check(count <= m_sectorCount);
        std::vector<std::uint32_t> sectors;
        sectors.reserve(count);
        for (std::uint32_t index = 0; index < std::min(count, kHeaderFatSlots); ++index)
            sectors.push_back(header<std::uint32_t>(kAtHeaderFat + int(index) * 4));

        std::uint32_t difat = header<std::uint32_t>(kAtFirstDifatSector);
        // The last slot of a DIFAT sector links to the next one, so 512-byte sectors hold 127 FAT
        // numbers each. A count of 300 takes 109 from the header, 127 from the first DIFAT sector
        // and 64 from the second. ownSector() ends a looping or early-ending chain with Damaged.
        while (sectors.size() < count) {
            const QByteArray table = ownSector(difat);
            for (std::uint32_t slot = 0; slot + 1 < m_slotsPerSector && sectors.size() < count;
                 ++slot)
                sectors.push_back(field<std::uint32_t>(table, slot * 4));
            difat = field<std::uint32_t>(table, (m_slotsPerSector - 1) * 4);
        }
        return sectors;
    }

    void readFat()
    {
        // The sectors are joined in the order listed, so slot n of m_fat is the successor of
        // sector n.
        const std::vector<std::uint32_t> sectors = fatSectors();
        const QByteArray table = ownSectors(sectors, qint64(sectors.size()) * m_sectorSize);
        m_fat.resize(std::size_t(table.size() / 4));
        for (std::size_t slot = 0; slot < m_fat.size(); ++slot)
            m_fat[slot] = field<std::uint32_t>(table, qsizetype(slot) * 4);
    }

    void own(std::uint32_t sector)
    {
        // The range is tested first, because m_owned has one flag for each sector and no more.
        check(sector < m_sectorCount && !m_owned[sector]);
        m_owned[sector] = true;
    }

    /// The sectors of a chain: all of it, or as many as `wanted` bytes need.
    std::vector<std::uint32_t> chain(std::uint32_t start, std::uint64_t wanted = UINT64_MAX)
    {
        std::vector<std::uint32_t> sectors;
        std::uint64_t covered = 0;
        // A chain that loops back ends here too, since own() refuses the sector it meets a second
        // time.
        for (std::uint32_t sector = start; sector != kEndOfChain && covered < wanted;) {
            own(sector);
            // The FAT may cover fewer sectors than the file has, so passing own() is not enough to
            // index m_fat.
            check(sector < m_fat.size());
            sectors.push_back(sector);
            covered += m_sectorSize;
            sector = m_fat[sector];
        }
        // With a wanted size, a chain that ends early is damage; without one, any length is
        // accepted.
        check(wanted == UINT64_MAX || covered >= wanted);
        return sectors;
    }

    QByteArray chainBytes(std::uint32_t start, std::uint64_t size)
    {
        // Refuses an impossible size before the chain is walked and before it is narrowed to a
        // signed number.
        check(size <= std::uint64_t(m_fileSize));
        return sectorBytes(chain(start, size), qint64(size));
    }

    /// Where a chain's first `size` bytes lie, each run of consecutive sectors as one piece. The
    /// chain is walked and owned now, so that a damaged one fails the opening as before.
    std::shared_ptr<const UnreadBytes> unreadChain(std::uint32_t start, std::uint64_t size)
    {
        check(size <= std::uint64_t(m_fileSize));
        const std::vector<std::uint32_t> sectors = chain(start, size);
        auto unread = std::make_shared<UnreadBytes>();
        unread->file = openedFile();
        unread->size = size;
        std::uint64_t left = size;
        for (std::size_t first = 0; first < sectors.size() && left > 0;) {
            std::size_t end = first + 1;
            while (end < sectors.size() && sectors[end] == sectors[end - 1] + 1)
                ++end;
            const auto length = std::int64_t(
                std::min<std::uint64_t>(std::uint64_t(end - first) * m_sectorSize, left));
            const qint64 offset = offsetOf(sectors[first]);
            // Bytes that the file does not hold are damage now, as when streams were read at once.
            check(offset + length <= m_fileSize);
            unread->runs.push_back({offset, length});
            left -= std::uint64_t(length);
            first = end;
        }
        return unread;
    }

    /// The file, held open for the streams read later; one descriptor for all of them.
    std::shared_ptr<const OpenedFile> openedFile()
    {
        // Duplicated on first use, so a file without large streams costs no extra descriptor. The
        // duplicate stays open when the QFile closes its own, and close-on-exec keeps it out of
        // programs started later.
        if (!m_opened) {
            const int descriptor = ::fcntl(m_file.handle(), F_DUPFD_CLOEXEC, 0);
            if (descriptor < 0)
                throw ReadFailure();
            m_opened = std::make_shared<const OpenedFile>(descriptor);
        }
        return m_opened;
    }

    void readDirectory()
    {
        const auto first = header<std::uint32_t>(kAtFirstDirectorySector);
        // Ensures at least one sector, so that entry 0 exists when its type is read below.
        check(first != kEndOfChain);
        const std::vector<std::uint32_t> sectors = chain(first);
        m_directory = sectorBytes(sectors, qint64(sectors.size()) * m_sectorSize);
        m_entryCount = std::uint32_t(m_directory.size() / kDirectoryEntrySize);
        check(entryByte(0, kAtType) == kRoot);
        m_visited.assign(m_entryCount, false);
        // The root is marked at once, so a link back to entry 0 counts as damage.
        m_visited[0] = true;
    }

    std::uint8_t entryByte(std::uint32_t entry, int field) const
    {
        return std::uint8_t(m_directory[qsizetype(entry) * kDirectoryEntrySize + field]);
    }

    template<typename Value>
    Value entryField(std::uint32_t entry, int field) const
    {
        return qFromLittleEndian<Value>(m_directory.constData()
                                        + qsizetype(entry) * kDirectoryEntrySize + field);
    }

    /// Version 3 files may leave garbage in the size's high half.
    std::uint64_t entrySize(std::uint32_t entry) const
    {
        const auto size = entryField<std::uint64_t>(entry, kAtSize);
        // With 512-byte sectors, a stored 0x0000000100001000 is read as 0x1000, which is 4096.
        return m_sectorSize == (1u << kSectorShift3) ? size & 0xFFFFFFFFu : size;
    }

    void readMiniStream()
    {
        // The root entry's start and size describe the mini stream, not a stream of its own.
        const std::uint64_t size = entrySize(0);
        if (size > 0)
            m_miniStream = chainBytes(entryField<std::uint32_t>(0, kAtStart), size);

        const auto miniFatSectors = header<std::uint32_t>(kAtMiniFatSectorCount);
        const auto firstMiniFat = header<std::uint32_t>(kAtFirstMiniFatSector);
        // Leaves m_miniFat empty, so a small stream that still claims a mini sector fails the
        // range check in miniBytes().
        if (miniFatSectors == 0 || firstMiniFat == kEndOfChain)
            return;
        check(miniFatSectors <= m_sectorCount);
        const QByteArray table =
            chainBytes(firstMiniFat, std::uint64_t(miniFatSectors) * m_sectorSize);
        for (qsizetype offset = 0; offset + 4 <= table.size(); offset += 4)
            m_miniFat.push_back(qFromLittleEndian<std::uint32_t>(table.constData() + offset));
        m_miniOwned.assign(m_miniFat.size(), false);
    }

    // Copies a small stream one mini sector at a time, following m_miniFat. A stream of 100 bytes
    // takes 64 from its first mini sector and 36 from the next. The caller passes less than 4096,
    // so a wrong size cannot cause a large allocation.
    QByteArray miniBytes(std::uint32_t start, std::uint64_t size)
    {
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        qsizetype done = 0;
        for (std::uint32_t sector = start; done < bytes.size(); sector = m_miniFat[sector]) {
            // Tested before the loop header uses the same number as an index; an end marker met
            // too early is out of range and fails here as well.
            check(sector < m_miniFat.size() && !m_miniOwned[sector]);
            m_miniOwned[sector] = true;
            const qsizetype offset = qsizetype(sector) * kMiniSectorSize;
            const qsizetype part = std::min<qsizetype>(kMiniSectorSize, bytes.size() - done);
            check(offset + part <= m_miniStream.size());
            std::memcpy(bytes.data() + done, m_miniStream.constData() + offset, std::size_t(part));
            done += part;
        }
        return bytes;
    }

    QString entryName(std::uint32_t entry) const
    {
        const auto length = entryField<std::uint16_t>(entry, kAtNameLength);
        // The length is in bytes and includes the terminating zero: 10 bytes mean 4 characters.
        // The limits allow 1 to 31 characters.
        check(length >= 4 && length <= kNameBytes && length % 2 == 0);
        const qsizetype units = length / 2 - 1;
        QString name(units, Qt::Uninitialized);
        for (qsizetype index = 0; index < units; ++index) {
            const auto unit = entryField<char16_t>(entry, kAtName + int(index) * 2);
            check(unit != 0);
            name[index] = QChar(unit);
        }
        return name;
    }

    std::shared_ptr<StorageNode> readEntry(std::uint32_t entry)
    {
        const std::uint8_t type = entryByte(entry, kAtType);
        // Refuses a second root or an unused entry that is linked into the tree.
        check(type == kStorage || type == kStream);
        auto node =
            makeNode(type == kStorage ? StorageNode::Kind::Storage : StorageNode::Kind::Stream,
                     entryName(entry));
        readCommonFields(entry, *node);
        if (type == kStream) {
            const std::uint64_t size = entrySize(entry);
            const auto start = entryField<std::uint32_t>(entry, kAtStart);
            // An empty stream takes neither branch, so its start sector is not looked at.
            if (size >= kMiniStreamCutoff)
                node->unread = unreadChain(start, size);
            else if (size > 0)
                node->data = miniBytes(start, size);
        }
        return node;
    }

    void readCommonFields(std::uint32_t entry, StorageNode& node) const
    {
        std::memcpy(node.classId.data(),
                    m_directory.constData() + qsizetype(entry) * kDirectoryEntrySize + kAtClassId,
                    node.classId.size());
        node.stateBits = entryField<std::uint32_t>(entry, kAtStateBits);
        node.created = entryField<std::uint64_t>(entry, kAtCreated);
        node.modified = entryField<std::uint64_t>(entry, kAtModified);
    }

    // A storage whose node exists but whose children are still to be read. The node pointer does
    // not own; the parent's children, or readTree() for the root, keep the node alive.
    struct PendingStorage
    {
        StorageNode* node;
        std::uint32_t firstChild;
        int depth;
    };

    std::shared_ptr<StorageNode> readTree()
    {
        auto root = makeNode(StorageNode::Kind::Storage);
        readCommonFields(0, *root);
        std::vector<PendingStorage> storages{
            {root.get(), entryField<std::uint32_t>(0, kAtChild), 0}};
        // A list takes the place of recursion, so deep nesting in the file does not use up the
        // call stack.
        while (!storages.empty()) {
            // Copied, because readChildren() appends to the same vector and could move its
            // elements.
            const PendingStorage storage = storages.back();
            storages.pop_back();
            readChildren(storage, storages);
        }
        return root;
    }

    /// Walks one storage's tree of children, which may be in any shape.
    void readChildren(const PendingStorage& storage, std::vector<PendingStorage>& storages)
    {
        std::vector<std::uint32_t> pending;
        if (storage.firstChild != kNoEntry)
            pending.push_back(storage.firstChild);
        while (!pending.empty()) {
            const std::uint32_t entry = pending.back();
            pending.pop_back();
            // Each entry is used at most once in the whole tree, so links that form a circle or
            // join two storages are refused and the walk ends.
            check(entry < m_entryCount && !m_visited[entry]);
            m_visited[entry] = true;

            auto node = readEntry(entry);
            // Two children with the same key are damage, not a reason to drop one of them.
            check(!storage.node->children.contains(node->key));
            if (node->kind == StorageNode::Kind::Storage) {
                check(storage.depth < kDeepestStorage);
                // Taken before the node is moved into the children; the move hands over ownership
                // and leaves the object where it is.
                storages.push_back(
                    {node.get(), entryField<std::uint32_t>(entry, kAtChild), storage.depth + 1});
            }
            storage.node->children.insert(std::move(node));
            // The links join siblings of the same storage, so they go onto the local list and keep
            // the same depth.
            for (const int link : {kAtLeft, kAtRight}) {
                const auto sibling = entryField<std::uint32_t>(entry, link);
                if (sibling != kNoEntry)
                    pending.push_back(sibling);
            }
        }
    }

    QFile& m_file;
    const qint64 m_fileSize;
    QByteArray m_header;
    std::uint32_t m_sectorSize = 0;
    std::uint32_t m_slotsPerSector = 0;
    std::uint32_t m_sectorCount = 0;
    std::vector<bool> m_owned;
    std::vector<std::uint32_t> m_fat;
    QByteArray m_directory;
    std::uint32_t m_entryCount = 0;
    std::vector<bool> m_visited;
    QByteArray m_miniStream;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<bool> m_miniOwned;
    std::shared_ptr<const OpenedFile> m_opened;
};

// A file shorter than the signature is simply no compound file. pread leaves the file's position
// where it was.
bool hasSignature(QFile& file)
{
    std::array<char, kSignature.size()> start{};
    return ::pread(file.handle(), start.data(), start.size(), 0) == ssize_t(start.size())
           && std::memcmp(start.data(), kSignature.data(), kSignature.size()) == 0;
}

} // namespace

Result<std::shared_ptr<StorageNode>, StorageStatus> readCompoundFile(QFile& file)
{
    if (!hasSignature(file))
        return STG_E_FILEALREADYEXISTS;
    // Exceptions end here; the part of the tree already built is released as they pass.
    try {
        return Reader(file).read();
    } catch (const Damaged&) {
        return STG_E_DOCFILECORRUPT;
    } catch (const ReadFailure&) {
        return STG_E_READFAULT;
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

} // namespace platform
