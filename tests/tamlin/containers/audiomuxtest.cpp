/*
 * Tests the AMR, ADTS and MP3 containers on hand-made streams and on an encoded tone. Parsed takes
 * a path and gives access to the parser and what it found; audio then comes out in units through
 * nextAudio(), with the unit size set by setAudioUnits() where a test needs it. The expected
 * times, sizes and messages show how the parsers count frames, get past damage and refuse a file.
 */
#include "support/files.h"
#include "support/media.h"
#include "tamlin/base/exception.h"
#include "tamlin/containers/adtsmux.h"
#include "tamlin/containers/amrmux.h"
#include "tamlin/containers/mp3mux.h"
#include "tamlin/containers/remux.h"

#include <gmock/gmock.h>

namespace tamlin::test {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

QByteArray adtsFrame(int length, int blocks = 1, int rateIndex = 4)
{
    // The frame length has 13 bits over three bytes; its top two stay 0 here, so lengths up to
    // 2047 can be given. The body is filled with the low byte of the length, by which a frame can
    // be recognised, and a length below 7 still gives a whole header.
    QByteArray frame =
        QByteArray::fromHex("fff14080001ffc").leftJustified(std::max(length, 7), char(length));
    frame[2] = char(0x40 | rateIndex << 2);
    frame[4] = char(length >> 3);
    frame[5] = char(length << 5 | 0x1F);
    frame[6] = char(0xFC | (blocks - 1));
    return frame;
}

void setAudioUnits(MuxModule& parser, int unitSize, int framesPerUnit)
{
    ContentInfo sizes;
    sizes.audio.unitSize = unitSize;
    sizes.audio.framesPerUnit = framesPerUnit;
    parser.applyChunkSizes(sizes);
}

ChunkPart nextAudio(MuxModule& parser)
{
    return parser.fillChunks({.audio = {.state = ChunkPart::Data}})->audio;
}

TEST(AmrMux, ComposesWhatItParsed)
{
    const QString source = support::makeTone("tone.amr", 70, {"-ar", "8000", "-b:a", "12.2k"});
    Parsed<AMR_Mux> amr(source);
    setAudioUnits(amr.parser, 32 * 9, 9);

    const QString copy = support::writeFile("copy.amr", {});
    mcuIO writer;
    writer.openLocation(copy.toStdU16String(), mcuIO::Mode::Write);
    EXPECT_THROW(AMR_Mux{writer}, FatalException);
    AMR_Mux composer(writer, &amr->content());
    // These bytes must vanish with restart(), or the copy would differ from the source.
    composer.putNextAudioUnit(Bytes(5000), 1, 0);
    composer.restart();
    for (ChunkPart part; part.state != ChunkPart::Last;) {
        part = nextAudio(amr.parser);
        composer.putNextAudioUnit({part.resource->data(), part.size}, int(part.frameCount),
                                  part.time);
    }
    composer.close();
    EXPECT_TRUE(support::readFile(copy) == support::readFile(source));
}

TEST(AmrMux, SeeksToTheNextFrameAndKeepsItsSizesOverARestart)
{
    // The literal is split because the escape \x4C would otherwise take in the digits after it. It
    // holds frames of 1, 6 and 1 bytes, each lasting 20 ms.
    Parsed<AMR_Mux> amr(support::writeFile("a.awb", "#!AMR-WB\n\x7C\x4C"
                                                    "12345\x7C"));
    EXPECT_EQ(amr->content().audio.duration, 60u);
    setAudioUnits(amr.parser, 5, 1);
    amr->seek(30);
    // No frame starts at 41 or later, so the position stays at the frame at 40, which seek(30) had
    // reached.
    amr->seek(41);
    EXPECT_EQ(nextAudio(amr.parser).time, 40u);

    amr->restart();
    // The unit size of 5 still holds after the restart: the first frame has 1 byte and fits, the
    // second has 6 and does not.
    EXPECT_EQ(nextAudio(amr.parser).size, 1u);
    EXPECT_THAT([&] { nextAudio(amr.parser); },
                ThrowsMessage<Exception>(HasSubstr("unitsize too short")));
}

TEST(AmrMux, RefusesDamagedFiles)
{
    const std::pair<const char*, const char*> cases[] = {{"#!AMR", "bad file header"},
                                                         {"#!AMR\n\x4C"
                                                          "12345",
                                                          "bad frame type"},
                                                         {"#!AMR\n\x3Cxx", "bad file"}};
    for (const auto& c : cases) {
        // Comparing the end of the message keeps "bad file" apart from "bad file header".
        EXPECT_THAT([&] { Parsed<AMR_Mux>{support::writeFile("a.amr", c.first)}; },
                    ThrowsMessage<NotSupportedException>(testing::EndsWith(c.second)));
    }
}

TEST(AdtsMux, HandsOutFramesOfAnyLengthAcrossDamage)
{
    const QByteArray stream = "junk" + adtsFrame(30) + adtsFrame(1500, 2) + adtsFrame(0)
                              + adtsFrame(40) + adtsFrame(50) + adtsFrame(60).chopped(20);
    Parsed<ADTS_Mux> adts(support::writeFile("a.aac", stream));
    EXPECT_EQ(adts->content().audio.averageBytesPerSecond, 176400);
    // Six blocks: the long frame counts as two, and the cut-off last frame counts as well, though
    // it is not handed out.
    EXPECT_EQ(adts->content().audio.duration, 6 * 23219u / 1000);

    using Unit = std::tuple<unsigned, unsigned, unsigned>;
    std::vector<Unit> units;
    for (ChunkPart part = nextAudio(adts.parser); part.hasData(); part = nextAudio(adts.parser))
        units.emplace_back(part.size, part.frameCount, part.time);
    // Sizes are without the 7 header bytes. A block lasts 1024 / 44100 s, about 23.2 ms, so the
    // time is 23 after one block, 69 after three and 92 after four.
    EXPECT_EQ(units, (std::vector<Unit>{{23, 1, 0}, {1493, 2, 23}, {33, 1, 69}, {43, 1, 92}}));

    adts->seek(24);
    // The frame at 23 begins before 24, so the seek goes on to the one at 69, whose body is filled
    // with 40.
    EXPECT_EQ(nextAudio(adts.parser).resource->data()[0], 40);
}

TEST(AdtsMux, RefusesWhatItCannotSynchronizeWith)
{
    // Nine copies rule out a lack of following frames as the reason. 1025 bytes in one block are
    // refused, while 1500 in two blocks passed above.
    for (const QByteArray& frame : {adtsFrame(100, 1, 2), adtsFrame(1025), adtsFrame(0)}) {
        EXPECT_THAT([&] { Parsed<ADTS_Mux>{support::writeFile("a.aac", frame.repeated(9))}; },
                    ThrowsMessage<NotSupportedException>(HasSubstr("Unable to synchronize")));
    }
}

TEST(Mp3Mux, ReportsTheHighestOfVaryingBitRates)
{
    const QByteArray at128 = QByteArray::fromHex("fffb9000").leftJustified(417, 0);
    const QByteArray at192 = QByteArray::fromHex("fffbb000").leftJustified(626, 0);
    Parsed<MP3_Mux> mp3(
        support::writeFile("a.mp3", at128.repeated(500) + at192 + at128.repeated(499)));
    EXPECT_TRUE(mp3->content().audio.vbr);
    // A single frame in a thousand decides the bit rate: 192 * 1024 is 196608. The duration is
    // 1000 frames of 1152 samples at 44100 Hz, or 26122 ms.
    EXPECT_EQ(mp3->content().audio.bitrate, 196608);
    EXPECT_EQ(mp3->content().audio.duration, 26122u);
    EXPECT_EQ(mp3->content().audio.codecName, u"MPEG-1 Layer-3 Audio");
    EXPECT_THROW(nextAudio(mp3.parser), NotSupportedException);
    EXPECT_THROW(Parsed<MP3_Mux>{support::writeFile("b.mp3", at128)}, NotSupportedException);
}

} // namespace
} // namespace tamlin::test
