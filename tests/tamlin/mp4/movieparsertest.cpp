/*
 * Builds movie boxes in memory and checks what the parser makes of them. Small helpers nest into
 * each other: words fill a box, boxes fill a track, tracks fill a movie, and the result is parsed
 * without its outer header. Some tests look at the parsed tracks or the exception thrown, others
 * pass the sample table on to the functions that locate samples, times and key frames.
 */
#include "tamlin/mp4/movie.h"

#include <gmock/gmock.h>

namespace tamlin {
namespace {

Bytes box(std::string_view type, std::initializer_list<Bytes> parts)
{
    // The scope has to end before the bytes are taken, since the box's size is known only when its
    // last part is in.
    ByteWriter out;
    {
        const BoxScope scope(out, type);
        for (const Bytes& part : parts)
            out.append(part);
    }
    return out.take();
}

Bytes words(std::initializer_list<std::uint32_t> values)
{
    ByteWriter out;
    for (const std::uint32_t value : values)
        out.u32(value);
    return out.take();
}

// Both optional parts are empty by default, so a track without any tables must parse too.
Bytes track(std::string_view handler, const Bytes& information = {}, const Bytes& header = {})
{
    return box("trak", {header, box("mdia", {box("hdlr", {words({0, 0, packedCode(handler)})}),
                                             box("minf", {information})})});
}

Mp4Movie movieOf(std::initializer_list<Bytes> children)
{
    const Bytes moov = box("moov", children);
    return parseMovie(ByteView(moov).subspan(kBoxHeaderSize));
}

SampleTable tableOf(std::initializer_list<Bytes> tables)
{
    return movieOf({track("vide", box("stbl", tables))}).video->samples;
}

TEST(MovieParser, KeepsOneTrackOfEachKind)
{
    // Version 1 has 64-bit times; the last two words, 1 and 5, form the duration 0x100000005.
    const Bytes longHeader = box("tkhd", {words({0x01000000, 0, 0, 0, 0, 1, 0, 1, 5})});
    const Mp4Movie movie = movieOf({track("vide"), track("hint"), track("vide", {}, longHeader)});
    // The duration comes from the second video track, so that one replaced the first.
    EXPECT_EQ(movie.video->duration, 0x100000005u);
    EXPECT_FALSE(movie.audio);
    EXPECT_THROW(movieOf({track("vide"), track("soun"), track("vide")}), MalformedData);
}

TEST(MovieParser, RefusesMalformedBoxes)
{
    const Bytes sizes = box("stsz", {words({0, 1, 1})});
    // Each entry breaks one rule: 0xFFFFFFFF offsets are announced with room for one, the words 1
    // and 0 form the offset 0x100000000, a chunk holds 0 samples, and 12 is no valid field width.
    const std::pair<const char*, Bytes> cases[] = {
        {"box below 8 bytes", words({4, packedCode("skip")})},
        {"external data", box("dinf", {box("dref", {words({0, 1}), box("url ", {words({0})})})})},
        {"count beyond the box", box("stbl", {box("stco", {words({0, 0xFFFFFFFF, 8})})})},
        {"offset beyond 4 GiB", box("stbl", {box("co64", {words({0, 1, 1, 0})})})},
        {"empty chunks", box("stbl", {box("stsc", {words({0, 1, 1, 0, 1})})})},
        {"missing entry", box("stbl", {box("stsd", {words({0, 2}), box("abcd", {})})})},
        {"field size", box("stbl", {box("stz2", {words({0, 12, 0})})})},
        {"duplicate", box("stbl", {sizes, sizes})},
    };
    for (const auto& [name, information] : cases)
        EXPECT_THROW(movieOf({track("vide", information)}), MalformedData) << name;
}

TEST(MovieParser, LocatesSamplesInChunksOfDifferentLengths)
{
    // Sizes of four bits: five samples use five halves, and the final F is padding. Chunk 1 holds
    // one sample and chunks from 2 on hold three, but only two chunk offsets exist.
    const SampleTable table = tableOf({box("stz2", {words({0, 4, 5}), {0x12, 0x34, 0x5F}}),
                                       box("stsc", {words({0, 2, 1, 1, 1, 2, 3, 1})}),
                                       box("co64", {words({0, 2, 0, 100, 0, 200})})});
    EXPECT_THAT(table.sizes, testing::ElementsAre(1, 2, 3, 4, 5));

    SampleTable::Location previous;
    // Sample 4 lies behind samples 2 and 3 in the chunk at 200: 200 + 2 + 3 = 205. A search from
    // scratch and one continued from the previous location must agree.
    for (const auto& [sample, offset] : {std::pair(1u, 100u), {2, 200}, {3, 202}, {4, 205}}) {
        EXPECT_EQ(mp4LocateSample(table, sample, {})->offset, offset);
        previous = *mp4LocateSample(table, sample, previous);
        EXPECT_EQ(previous.offset, offset);
    }
    EXPECT_FALSE(mp4LocateSample(table, 5, previous)) << "its chunk is missing";
}

TEST(MovieParser, FindsTimesAndKeyFrames)
{
    // The run of 0 samples adds nothing, so the samples start at 0, 100, 200, 250 and 300. A time
    // past the end finds the last sample.
    const SampleTable table = tableOf({box("stsz", {words({0, 10, 5})}),
                                       box("stts", {words({0, 3, 2, 100, 0, 7, 3, 50})}),
                                       box("stss", {words({0, 2, 2, 4})})});
    EXPECT_EQ(table.timeOf(4), 250u);
    EXPECT_FALSE(table.timeOf(6));
    for (const auto& [time, sample] : {std::pair(0u, 1u), {199, 2}, {200, 3}, {99999, 5}})
        EXPECT_EQ(table.sampleAt(time), sample);
    EXPECT_FALSE(mp4PreviousSyncSample(table, 1));
    EXPECT_EQ(mp4PreviousSyncSample(table, 3), 2u);
    EXPECT_TRUE(mp4IsSyncSample(table, 4));
}

} // namespace
} // namespace tamlin
