/*
 * Runs MP4_Mux as parser and as composer on small files that the tests make themselves. Encoded
 * clips go through remux() and are compared by digests that ffmpeg computes, so the judgement does
 * not rest on the parser under test. Unusual decoder information comes from a one-frame file
 * written with the mp4write functions, and single audio units go straight to a composer whose
 * output the low-level reader opens.
 */
#include "support/files.h"
#include "support/media.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "tamlin/base/exception.h"
#include "tamlin/containers/remux.h"
#include "tamlin/mp4/mp4read.h"
#include "tamlin/mp4/mp4write.h"

#include <gmock/gmock.h>

namespace tamlin::test {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

/// The checksum of each decoded picture.
QByteArrayList pictureDigests(const QString& path)
{
    const auto ffmpeg = support::run("ffmpeg", {"-v", "error", "-i", path, "-an", "-fps_mode",
                                                "passthrough", "-f", "framemd5", "-"});
    QByteArrayList digests;
    for (const QByteArray& line : ffmpeg.output.split('\n')) {
        // With -an the video is stream 0, so its rows begin with "0,", while the header rows of
        // framemd5 begin with #. The MD5 is the last column, 32 hex digits.
        if (line.startsWith("0,"))
            digests << line.right(32);
    }
    return digests;
}

// The packets are copied undecoded, so equal digests mean that the encoded audio bytes came
// through unchanged and in order.
QByteArray soundPacketsDigest(const QString& path)
{
    return support::run("ffmpeg",
                        {"-v", "error", "-i", path, "-vn", "-c", "copy", "-f", "md5", "-"})
        .output;
}

struct Sample
{
    const char* name;
    const char* options;
    std::u16string videoCodec;
    std::u16string audioCodec;
};

// SeeksToAKeyFrameAndRestarts picks the third entry by its index, so the order matters.
const Sample kSamples[] = {
    {"h263.3gp", "-c:v h263 -c:a amr_nb -ar 8000 -g 5", u"H263 (QVG1)", u"AMR Narrowband"},
    {"mpeg4.3gp", "-c:v mpeg4 -c:a aac -ar 16000 -g 5", u"MPEG4 (QVG3)", u"MPEG4 (AAC LC)"},
    {"avc.mp4", "-c:v libx264 -pix_fmt yuv420p -profile:v baseline -c:a aac -ac 2 -g 5",
     u"H264/AVC (AVC1)", u"MPEG4 (AAC LC)"},
};

QString make(const Sample& sample)
{
    return support::makeClip(
        sample.name,
        {.seconds = 2, .size = {176, 144}, .options = QString(sample.options).split(' ')});
}

QString fileWithAacInfo(const Bytes& decoderInfo)
{
    const QString path = support::scratchPath("info.m4a");
    Mp4WriteContext file;
    mp4OpenWrite(file, path, mp4type::kMpeg4Audio);
    mp4SetAudioProperties(file, {44100, 1});
    mp4SetAudioDecoderInfo(file, decoderInfo);
    mp4WriteAudioFrames(file, Bytes{9, 9}, 1024);
    mp4FinishWrite(file, 0);
    return path;
}

struct AudioComposer
{
    AudioComposer(FourCC format, int samplerate, int channels)
    {
        const ContentDescription content{
            .hasAudio = true,
            .audio = {.format = format, .channels = channels, .samplerate = samplerate}};
        writer.openLocation(path.toStdU16String(), mcuIO::Mode::Write);
        mux = std::make_unique<MP4_Mux>(writer, &content);
    }

    const QString path = support::scratchPath("sound.m4a");
    mcuIO writer;
    std::unique_ptr<MP4_Mux> mux;
};

TEST(Mp4Mux, ComposesTheSamePicturesAndSoundAgain)
{
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        const QString source = make(sample);
        const QString copy = support::scratchPath("copy.mp4");
        remux(source, copy);

        // Two empty lists would compare equal below, so the count is checked first: 2 seconds at
        // 15 pictures a second give 30. The same rate reads as 15000 further down, in pictures per
        // 1000 seconds.
        EXPECT_EQ(pictureDigests(source).size(), 30);
        EXPECT_EQ(pictureDigests(copy), pictureDigests(source));
        EXPECT_EQ(soundPacketsDigest(copy), soundPacketsDigest(source));
        EXPECT_NEAR(support::probe(copy).seconds, 2, 0.15);
        EXPECT_LT(support::readFile(copy).indexOf("moov"), support::readFile(copy).indexOf("mdat"));
        EXPECT_FALSE(QFile::exists(copy + ".tmp"));

        Parsed<MP4_Mux> again(copy);
        EXPECT_EQ(again->content().video.codecName, sample.videoCodec);
        EXPECT_EQ(again->content().audio.codecName, sample.audioCodec);
        EXPECT_NEAR(again->content().video.framerate, 15000, 50);
    }
}

TEST(Mp4Mux, SeeksToAKeyFrameAndRestarts)
{
    Parsed<MP4_Mux> mp4(make(kSamples[2]));
    const Chunk request{.audio = {.state = ChunkPart::Data}, .video = {.state = ChunkPart::Data}};
    const std::uint32_t firstSize = mp4->fillChunks(request)->video.size;

    // With -g 5 at 15 pictures a second, key frames lie at 0, 333, 667, 1000 and 1333 ms. A seek
    // to 1200 goes back to 1000 although 1333 is nearer, since decoding has to begin at or before
    // the wanted time.
    mp4->seek(1200);
    const Chunk* chunk = mp4->fillChunks(request);
    EXPECT_EQ(chunk->video.time, 1000u);
    EXPECT_NEAR(chunk->audio.time, 1000, 25);

    mp4->restart();
    EXPECT_EQ(mp4->fillChunks(request)->video.size, firstSize);
}

TEST(Mp4Mux, LeavesOutAudioThatItCannotUse)
{
    Parsed<MP4_Mux> fast(
        support::makeClip("fast.mp4", {.options = {"-c:v", "mpeg4", "-ar", "96000"}}));
    EXPECT_TRUE(fast->content().hasVideo);
    EXPECT_FALSE(fast->content().hasAudio);

    // These files have no video to fall back on, so unusable audio makes the parsing itself fail,
    // unlike the clip above, which keeps its pictures.
    for (const Bytes& info : {Bytes{0x12}, Bytes{0x12, 0x00, 0x00}, Bytes{0x0A, 0x10}}) {
        EXPECT_THAT([&] { Parsed<MP4_Mux>{fileWithAacInfo(info)}; },
                    ThrowsMessage<NotSupportedException>(HasSubstr("Unable to synchronize")));
    }
    EXPECT_THROW(Parsed<MP4_Mux>{support::writeFile("junk.mp4", "no boxes in here")},
                 FatalException);
}

TEST(Mp4Mux, DescribesEnhancedAacWithItsFirstSample)
{
    Parsed<MP4_Mux> mp4(fileWithAacInfo({0x2B, 0x90}));
    EXPECT_EQ(mp4->content().audio.samplerate, 44100);
    // The custom data is a count of 2, the two information bytes, then a copy of the first sample.
    // Reading that sample ahead must not use it up: the next call still returns its 2 bytes.
    EXPECT_EQ(mp4->content().audio.customData, (Bytes{2, 0x2B, 0x90, 9, 9}));
    Bytes buffer(10);
    EXPECT_EQ(mp4->getNextAudioUnit(buffer).length, 2u);
}

TEST(Mp4Mux, TimesAacFramesAndDropsTheirTransportHeaders)
{
    // A frame holds 1024 samples. The 96000 Hz case is written with half the timescale and half
    // the ticks, and 512/48000 is the same 10.7 ms as 1024/96000.
    for (const auto& [rate, channels, timescale, ticks] :
         {std::tuple(44100, 2, 44100u, 1024u), {22050, 1, 22050, 1024}, {96000, 2, 48000, 512}}) {
        AudioComposer composer(TAMLIN_FOURCC_KAVREL_AAC_LC, rate, channels);
        // The leading 3 counts itself and the two information bytes. Seven bytes of ADTS header
        // follow, so of these 11 bytes just the final 42 is stored, hence the total size of 1.
        composer.mux->putNextAudioUnit(Bytes{3, 0x12, 0x10, 0xFF, 0xF1, 0, 0, 0, 0, 0, 42}, 1, 0);
        composer.mux->close();

        Mp4ReadContext file;
        Bytes info;
        mp4OpenRead(file, composer.path);
        ASSERT_EQ(mp4AudioDecoderInfo(file, info), Mp4Result::Ok);
        EXPECT_EQ(info, (Bytes{0x12, 0x10}));
        EXPECT_EQ(file.movie->audio->media.timescale, timescale);
        EXPECT_EQ(file.movie->audio->media.duration, ticks);
        EXPECT_EQ(file.movie->audio->samples.totalSize(), 1u);
    }
}

TEST(Mp4Mux, RefusesWhatItCannotCompose)
{
    EXPECT_THROW(AudioComposer(TAMLIN_FOURCC_KAVREL_EVRC, 8000, 1), NotSupportedException);
    for (const FourCC format : {TAMLIN_FOURCC_KAVREL_AAC_LC, TAMLIN_FOURCC_KAVREL_eAACplus}) {
        // The first byte is the count. 17 in a 5-byte unit runs far past the end, and 18 in a
        // 17-byte unit runs past it by exactly one.
        for (const Bytes& unit : {Bytes(5, 17), Bytes(17, 18)}) {
            EXPECT_THAT([&] { AudioComposer(format, 44100, 2).mux->putNextAudioUnit(unit, 1, 0); },
                        ThrowsMessage<FatalException>(HasSubstr("malformed custom data")));
        }
    }
}

} // namespace
} // namespace tamlin::test
