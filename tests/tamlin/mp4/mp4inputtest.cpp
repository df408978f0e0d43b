/*
 * Checks reading, peeking, skipping and seeking in an Mp4Input, and walking over boxes by their
 * headers. BothInputs offers the same bytes as an opened file and as two queued pieces, and the
 * first two tests run their checks on both, so the sources must agree except in the status they
 * give when bytes run out. The last test covers where they differ: a file can be sought backwards,
 * queued bytes cannot.
 */
#include "tamlin/mp4/mp4input.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace tamlin {
namespace {

using enum Mp4ReadStatus;

/// A free box of 12 bytes, then a box of a 64-bit size, then one with a user type.
const QByteArray kBoxes = QByteArray::fromHex("0000000c"
                                              "66726565"
                                              "61626364"
                                              "00000001"
                                              "736b6970"
                                              "0000000000000014"
                                              "31323334"
                                              "0000001c"
                                              "75756964")
                          + QByteArray(16, 'u') + QByteArray("wxyz");

ByteView viewOf(const QByteArray& bytes)
{
    return bytesOf({bytes.constData(), std::size_t(bytes.size())});
}

/// The same bytes from a file, and handed over in two pieces.
struct BothInputs
{
    explicit BothInputs(const QByteArray& bytes)
    {
        // EXPECT rather than ASSERT, since ASSERT returns from the function and a constructor does
        // not allow that.
        EXPECT_TRUE(inputs[0].open(support::writeFile("boxes.mp4", bytes)));
        // The cut at byte 10 falls inside the first box's payload, so a read of bytes 8 to 11 has
        // to join both pieces. With ten bytes or fewer the second piece is empty.
        inputs[1].queue(viewOf(bytes.left(10)));
        inputs[1].queue(viewOf(bytes.mid(10)));
    }

    Mp4Input* begin() { return std::begin(inputs); }
    Mp4Input* end() { return std::end(inputs); }

    Mp4Input inputs[2];
};

TEST(Mp4Input, ReadsPeeksAndSkipsFromItsCursor)
{
    for (Mp4Input& input : BothInputs(kBoxes)) {
        std::array<std::uint8_t, 4> word;
        ASSERT_EQ(mp4SkipBytes(input, 8), Ok);
        ASSERT_EQ(mp4PeekBytes(input, word), Ok);
        EXPECT_EQ(input.position(), 8u);
        ASSERT_EQ(mp4ReadBytes(input, word), Ok);
        EXPECT_EQ(ByteReader(word).u32(), packedCode("abcd"));
        EXPECT_EQ(input.position(), 12u);
        // 60 bytes in all (12 + 20 + 28), less the 12 consumed.
        EXPECT_EQ(input.available(), 48u);

        // A file that runs out has ended, while a queue may still get more bytes. With 48 left, 49
        // is the smallest request that fails.
        const Mp4ReadStatus beyondTheEnd = input.isFile() ? Ended : NotQueued;
        EXPECT_EQ(mp4SkipBytes(input, 49), beyondTheEnd);
        std::array<std::uint8_t, 49> tooMany;
        EXPECT_EQ(mp4ReadBytes(input, tooMany), beyondTheEnd);
        EXPECT_EQ(input.position(), 12u) << "a failed read leaves the cursor where it was";
    }
}

TEST(Mp4Input, StepsOverBoxesOfEveryHeaderLength)
{
    for (Mp4Input& input : BothInputs(kBoxes)) {
        ASSERT_TRUE(mp4SkipBox(input));
        // Reading moves the cursor past the 16 header bytes (4 size, 4 type, 8 large size), which
        // leaves 4 of the 20 to skip.
        const auto large = mp4ReadBoxHeader(input);
        ASSERT_TRUE(large);
        EXPECT_EQ(std::tuple(large->size, large->type, large->headerSize),
                  std::tuple(std::uint64_t(20), packedCode("skip"), 16u));
        ASSERT_EQ(mp4SkipBytes(input, 4), Ok);

        // Peeking leaves the cursor at the box, so mp4SkipBox() below still starts at its header.
        // The 24 bytes are 4 size, 4 type and 16 user type.
        const auto user = peekBoxHeader(input);
        ASSERT_TRUE(user);
        EXPECT_EQ(std::pair(user->size, user->headerSize), std::pair(std::uint64_t(28), 24u));
        ASSERT_TRUE(mp4SkipBox(input));
        EXPECT_EQ(input.available(), 0u);
        EXPECT_FALSE(peekBoxHeader(input));
    }

    const QByteArray tooShort = QByteArray::fromHex("00000004"
                                                    "66726565");
    const QByteArray tooLong = QByteArray::fromHex("00000010"
                                                   "66726565"
                                                   "00000000");
    // A size of 4 is less than the 8 header bytes, and a size of 16 is more than the 12 bytes
    // present.
    for (const QByteArray& damaged : {tooShort, tooLong}) {
        for (Mp4Input& input : BothInputs(damaged))
            EXPECT_FALSE(mp4SkipBox(input)) << damaged.toHex().constData();
    }
}

TEST(Mp4Input, MovesItsCursorInAFileOnly)
{
    Mp4Input input;
    input.queue(viewOf(kBoxes));
    ASSERT_EQ(mp4SkipBytes(input, 40), Ok);
    EXPECT_FALSE(input.seek(0)) << "handed-over bytes are read forward only";

    Mp4Input file;
    ASSERT_TRUE(file.open(support::writeFile("boxes.mp4", kBoxes)));
    // Seeking past the 60 bytes succeeds and leaves 0 available; the way back must still work.
    ASSERT_TRUE(file.seek(100));
    EXPECT_EQ(file.available(), 0u);
    ASSERT_TRUE(file.seek(0));
    EXPECT_TRUE(mp4SkipBox(file));
}

} // namespace
} // namespace tamlin
