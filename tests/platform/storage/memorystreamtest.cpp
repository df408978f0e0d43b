/*
 * Tests the stream that createMemoryStream makes through two interfaces of one object: IStream for
 * reading, writing, seeking and sizing, and IStreamMemory, which memoryOf asks for, for reaching
 * the bytes in place. Both work on the same content and position, so a test may seek through one
 * and look through the other. The helpers treat that position differently: readRest uses it up,
 * positionOf leaves it alone, and wholeContent puts it back.
 */
#include "platform/storage/memorystream.h"
#include "platform/storage/streammemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

using namespace platform;

namespace {

// Reads from the current position, not from the start, and stops at a read that succeeds with 0
// bytes. The buffer of 7 makes longer content take several reads: 9 bytes come as 7, 2 and 0.
QByteArray readRest(const ComponentPtr<IStream>& stream)
{
    QByteArray bytes;
    std::array<char, 7> buffer{};
    std::uint32_t done = 0;
    do {
        EXPECT_EQ(stream->read(buffer.data(), buffer.size(), &done), 0);
        bytes.append(buffer.data(), done);
    } while (done > 0);
    return bytes;
}

} // namespace

TEST(MemoryStream, ReadsWritesAndSeeksLikeAFile)
{
    auto stream = createMemoryStream("hello");
    EXPECT_EQ(readRest(stream), "hello");

    std::uint64_t position = 0;
    ASSERT_EQ(stream->seek(3, SeekOrigin::End, &position), 0);
    EXPECT_EQ(position, 8u);
    // The seek went to 5 + 3 = 8 without growing the stream; this write does, to 9 bytes, and
    // bytes 5 to 7 must come out as zeros.
    ASSERT_EQ(stream->write("!", 1), 0);
    std::uint64_t size = 0;
    ASSERT_EQ(stream->size(size), 0);
    EXPECT_EQ(size, 9u);

    ASSERT_EQ(stream->seek(-4, SeekOrigin::Current, &position), 0);
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(readRest(stream), QByteArray("\0\0\0!", 4));

    ASSERT_EQ(stream->seek(0, SeekOrigin::Start), 0);
    EXPECT_EQ(readRest(stream), QByteArray("hello\0\0\0!", 9));
}

TEST(MemoryStream, SetSizeCutsAndExtendsWithoutMovingThePosition)
{
    auto stream = createMemoryStream("abcdef");
    ASSERT_EQ(stream->seek(4, SeekOrigin::Start), 0);
    ASSERT_EQ(stream->setSize(2), 0);
    // The position, 4, now lies beyond the end at 2, where a read succeeds with nothing. Growing
    // to 5 afterwards must give zeros, not the old "cde".
    EXPECT_EQ(readRest(stream), "");
    ASSERT_EQ(stream->setSize(5), 0);
    ASSERT_EQ(stream->seek(0, SeekOrigin::Start), 0);
    EXPECT_EQ(readRest(stream), QByteArray("ab\0\0\0", 5));
}

TEST(MemoryStream, RefusesBadSeeksAndSizesItCannotHold)
{
    auto stream = createMemoryStream("abc");
    // A value that no seek here would give, to show that a failed seek leaves it alone: 3 - 4
    // would be before the start.
    std::uint64_t position = 7;
    EXPECT_EQ(stream->seek(-4, SeekOrigin::End, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(stream->seek(1, SeekOrigin(9)), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->seek(INT64_MAX, SeekOrigin::End), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->setSize(std::uint64_t(1) << 62), STG_E_INSUFFICIENTMEMORY);

    // Seeking this far is allowed, as a seek takes no memory; the write there fails, sets done
    // from 1 to 0 and keeps the size at 3.
    ASSERT_EQ(stream->seek(INT64_MAX, SeekOrigin::Start), 0);
    std::uint32_t done = 1;
    EXPECT_EQ(stream->write("x", 1, &done), STG_E_INSUFFICIENTMEMORY);
    EXPECT_EQ(done, 0u);
    std::uint64_t size = 0;
    ASSERT_EQ(stream->size(size), 0);
    EXPECT_EQ(size, 3u);
}

namespace {

IStreamMemory* memoryOf(const ComponentPtr<IStream>& stream)
{
    return static_cast<IStreamMemory*>(stream->queryInterface(IStreamMemory::kInterfaceId));
}

std::uint64_t positionOf(const ComponentPtr<IStream>& stream)
{
    std::uint64_t position = 0;
    EXPECT_EQ(stream->seek(0, SeekOrigin::Current, &position), 0);
    return position;
}

QByteArray wholeContent(const ComponentPtr<IStream>& stream)
{
    // Saved and restored, so that this check can stand between steps that depend on the position.
    const std::uint64_t position = positionOf(stream);
    const QByteArray bytes = streamContent(stream.get());
    EXPECT_EQ(stream->seek(std::int64_t(position), SeekOrigin::Start), 0);
    return bytes;
}

} // namespace

TEST(MemoryStream, WritesInPlaceAsAWriteWould)
{
    const struct
    {
        const char* label;
        std::int64_t position;
        std::uint32_t most;
        QByteArray made;
        QByteArray content;
    } cases[] = {
        {"at the end, less than the room", 6, 10, "xyz", "abcdefxyz"},
        {"over bytes in the middle, the rest kept", 1, 8, "XY", "aXYdef"},
        {"over the end", 4, 3, "XYZ", "abcdXYZ"},
        {"beyond the end, the gap zeroed", 8, 4, "XY", QByteArray("abcdef\0\0XY", 10)},
        {"nothing beyond the end leaves the size", 9, 4, "", "abcdef"},
        {"no more than the room is taken", 6, 2, "xyz", "abcdefxy"},
    };
    for (const auto& test : cases) {
        auto stream = createMemoryStream("abcdef");
        ASSERT_EQ(stream->seek(test.position, SeekOrigin::Start), 0);
        std::uint32_t done = 99;
        // The whole room may be used; only what is made counts.
        const auto fill = [&test](char* where) {
            // Marks the whole room, so that any byte kept beyond those made shows up as '#': with
            // room for 8 at position 1 and "XY" made, "def" must still follow.
            std::memset(where, '#', test.most);
            std::memcpy(where, test.made.constData(),
                        std::min<std::size_t>(test.made.size(), test.most));
            // May claim more than the room, as in the last case: 3 made with room for 2, so done
            // is 2 and the position 6 + 2 = 8.
            return std::uint32_t(test.made.size());
        };
        ASSERT_EQ(memoryOf(stream)->writeInPlace(test.most, fill, &done), 0) << test.label;
        const auto taken = std::min<std::uint32_t>(std::uint32_t(test.made.size()), test.most);
        EXPECT_EQ(done, taken) << test.label;
        EXPECT_EQ(positionOf(stream), std::uint64_t(test.position) + taken) << test.label;
        EXPECT_EQ(wholeContent(stream), test.content) << test.label;
    }
}

TEST(MemoryStream, ReservedRoomTakesTheWritesWithoutMovingTheBytes)
{
    auto stream = createMemoryStream();
    ASSERT_EQ(stream->write("head", 4), 0);
    IStreamMemory* memory = memoryOf(stream);
    ASSERT_EQ(memory->reserve(4 + 1'000'000), 0);
    EXPECT_EQ(wholeContent(stream), "head");
    EXPECT_EQ(positionOf(stream), 4u);

    ASSERT_EQ(stream->seek(0, SeekOrigin::Start), 0);
    QByteArrayView before;
    ASSERT_EQ(memory->unread(before), 0);
    ASSERT_EQ(stream->seek(4, SeekOrigin::Start), 0);
    const QByteArray piece(1000, 'p');
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(stream->write(piece.constData(), 1000), 0);
    ASSERT_EQ(stream->seek(0, SeekOrigin::Start), 0);
    QByteArrayView after;
    ASSERT_EQ(memory->unread(after), 0);
    // The 1000 writes of 1000 bytes exactly fill the reserved room, so the first byte must still
    // lie at the same address.
    EXPECT_EQ(after.data(), before.data());
    EXPECT_EQ(after.size(), 4 + 1'000'000);

    EXPECT_EQ(memory->reserve(std::uint64_t(1) << 62), STG_E_INSUFFICIENTMEMORY);
}

TEST(MemoryStream, GivesItsUnreadBytesWhereTheyLie)
{
    auto stream = createMemoryStream("abcdef");
    IStreamMemory* memory = memoryOf(stream);
    for (const auto& [position, unread] :
         {std::pair{0, "abcdef"}, std::pair{4, "ef"}, std::pair{6, ""}, std::pair{9, ""}}) {
        ASSERT_EQ(stream->seek(position, SeekOrigin::Start), 0);
        // Not empty beforehand, so that positions 6 and 9 pass only if unread really sets an empty
        // view.
        QByteArrayView bytes = "stale";
        ASSERT_EQ(memory->unread(bytes), 0);
        EXPECT_EQ(bytes, unread) << position;
        EXPECT_EQ(positionOf(stream), std::uint64_t(position));
    }
}
