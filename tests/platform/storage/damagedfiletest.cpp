// Cut, altered and random files give their codes, and never more than they hold.

#include "platform/storage/compoundfile.h"
#include "platform/storage/storagetesting.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

using namespace platform;
using namespace storagetesting;

namespace {

constexpr std::uint32_t kReadOnly = STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;

/// A small file with a nested storage, streams in the mini stream and one beyond it.
QByteArray smallFile()
{
    const QString path = support::scratchPath("small.cfb");
    {
        // The inner block ends before the file is read back, so the root is closed and the bytes
        // returned are those that the commit left.
        auto root = CompoundFile::create(path, kTransacted);
        writeTree(*root->get(), {{"Setup/EncodedSetup", pattern(300, 1)},
                                 {"Setup/Inner/Deep", pattern(5000, 2)},
                                 {"Apt", pattern(70, 3)},
                                 {"Large", pattern(9000, 4)}});
        EXPECT_EQ((*root)->commit(), 0);
    }
    return support::readFile(path);
}

StorageStatus openBytes(const QByteArray& bytes)
{
    const QString path = support::writeFile("damaged.cfb", bytes);
    auto root = CompoundFile::open(path, kReadOnly);
    if (!root)
        return root.error();
    // What opens is whole: every stream reads.
    describe(*root->get());
    return 0;
}

/// Where the directory entry `index` lies in a version 3 file whose directory is one run.
qsizetype entryOffset(const QByteArray& file, int index)
{
    // The header keeps the directory's first sector at offset 48. Sector n begins at 512 + n *
    // 512, just after the header, and an entry takes 128 bytes: first sector 2 and index 5 give
    // 512 + 1024 + 640 = 2176. A sector holds four entries, so from index 4 on this relies on
    // consecutive directory sectors.
    const auto firstSector = qFromLittleEndian<std::uint32_t>(file.constData() + 48);
    return 512 + qsizetype(firstSector) * 512 + index * 128;
}

void put32(QByteArray& file, qsizetype offset, std::uint32_t value)
{
    qToLittleEndian(value, file.data() + offset);
}

} // namespace

TEST(DamagedCompoundFile, ACutFileIsNoneOrDamaged)
{
    const QByteArray file = smallFile();
    // Below 1024 every length is tried, then every 37th; 37 shares no factor with 512, so the
    // later cuts fall at shifting places within the sectors.
    for (qsizetype length = 0; length < file.size(); length += length < 1024 ? 1 : 37) {
        // The signature takes 8 bytes: a shorter file, even an empty one, is no compound file,
        // while a longer cut still has the signature and counts as damaged.
        const StorageStatus expected = length < 8 ? STG_E_FILEALREADYEXISTS : STG_E_DOCFILECORRUPT;
        ASSERT_EQ(openBytes(file.left(length)), expected) << length;
    }
}

TEST(DamagedCompoundFile, LoopsAndClaimsBeyondTheFileAreDamage)
{
    const QByteArray file = smallFile();
    ASSERT_EQ(openBytes(file), 0);

    const auto withEntry = [&](int index, int field, std::uint32_t value) {
        QByteArray damaged = file;
        put32(damaged, entryOffset(file, index) + field, value);
        return damaged;
    };
    constexpr int kLeft = 68, kChild = 76, kStart = 116, kSize = 120;
    EXPECT_EQ(openBytes(withEntry(1, kLeft, 1)), STG_E_DOCFILECORRUPT) << "sibling of itself";
    // Entries 1, 2, 5 and 6 are streams, 3 and 4 storages.
    EXPECT_EQ(openBytes(withEntry(3, kChild, 0)), STG_E_DOCFILECORRUPT) << "root below itself";
    EXPECT_EQ(openBytes(withEntry(1, kLeft, 100000)), STG_E_DOCFILECORRUPT) << "no such entry";
    // As a size, 0xFFFFFFF0 is nearly 4 GiB; as a start, it is a sector far outside the file but
    // not a mark such as end of chain, 0xFFFFFFFE. Any failure code will do here.
    for (int entry : {1, 2, 5, 6}) {
        EXPECT_NE(openBytes(withEntry(entry, kSize, 0xFFFFFFF0)), 0) << "size of entry " << entry;
        EXPECT_NE(openBytes(withEntry(entry, kStart, 0xFFFFFFF0)), 0) << "start of entry " << entry;
    }

    // A FAT entry of its own sector number makes a chain that never ends.
    QByteArray looped = file;
    // Offset 76 of the header names the first FAT sector. That sector's first entry tells what
    // follows sector 0, so a 0 there makes sector 0 follow itself.
    const auto fatSector = qFromLittleEndian<std::uint32_t>(file.constData() + 76);
    put32(looped, 512 + qsizetype(fatSector) * 512, 0);
    EXPECT_EQ(openBytes(looped), STG_E_DOCFILECORRUPT);

    QByteArray badVersion = file;
    badVersion[26] = 7;
    EXPECT_EQ(openBytes(badVersion), STG_E_DOCFILECORRUPT);
}

TEST(DamagedCompoundFile, AlteredAndRandomBytesOpenWholeOrGiveTheirCode)
{
    const QByteArray file = smallFile();
    // The fixed seed gives the same changes on each run, so a failure can be repeated.
    QRandomGenerator random(27);
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = file;
        const int changes = 1 + random.bounded(8);
        for (int change = 0; change < changes; ++change)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        const StorageStatus status = openBytes(damaged);
        EXPECT_TRUE(status == 0 || status == STG_E_DOCFILECORRUPT
                    || status == STG_E_FILEALREADYEXISTS)
            << std::hex << status;
    }
    for (int round = 0; round < 50; ++round) {
        // The noise follows a real signature, so it gets past that check and must be refused as
        // damage, at lengths from 8 to 5007 bytes.
        QByteArray noise = QByteArray::fromHex("D0CF11E0A1B11AE1");
        for (int at = 0, size = random.bounded(5000); at < size; ++at)
            noise += char(random.bounded(256));
        EXPECT_EQ(openBytes(noise), STG_E_DOCFILECORRUPT);
    }
}
