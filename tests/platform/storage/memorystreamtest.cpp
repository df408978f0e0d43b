#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

#include <array>

using namespace platform;

namespace {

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
    EXPECT_EQ(readRest(stream), "");
    ASSERT_EQ(stream->setSize(5), 0);
    ASSERT_EQ(stream->seek(0, SeekOrigin::Start), 0);
    EXPECT_EQ(readRest(stream), QByteArray("ab\0\0\0", 5));
}

TEST(MemoryStream, RefusesBadSeeksAndSizesItCannotHold)
{
    auto stream = createMemoryStream("abc");
    std::uint64_t position = 7;
    EXPECT_EQ(stream->seek(-4, SeekOrigin::End, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(stream->seek(1, SeekOrigin(9)), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->seek(INT64_MAX, SeekOrigin::End), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->setSize(std::uint64_t(1) << 62), STG_E_INSUFFICIENTMEMORY);

    ASSERT_EQ(stream->seek(INT64_MAX, SeekOrigin::Start), 0);
    std::uint32_t done = 1;
    EXPECT_EQ(stream->write("x", 1, &done), STG_E_INSUFFICIENTMEMORY);
    EXPECT_EQ(done, 0u);
    std::uint64_t size = 0;
    ASSERT_EQ(stream->size(size), 0);
    EXPECT_EQ(size, 3u);
}
