/*
 * Composes files with the writing functions and reads them back with the reading ones, then checks
 * box sizes, limits and failures. A writer is opened, given its flags, track properties and
 * decoder information, fed with samples and finally finished. A reader either opens a path or has
 * bytes queued as they arrive. Some tests skip the file and work on a movie description in memory,
 * from which the boxes are measured, written and parsed. Sample contents are derived from their
 * index, so a wrong frame shows at once.
 */
#include "support/files.h"
#include "support/media.h"
#include "tamlin/mp4/moviewriter.h"
#include "tamlin/mp4/mp4read.h"
#include "tamlin/mp4/mp4write.h"
#include "tamlin/mp4/tracksizes.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

namespace tamlin {
namespace {

using enum Mp4Result;
using namespace mp4type;

// The view borrows the array's bytes and is valid only as long as the array lives.
ByteView viewOf(const QByteArray& bytes)
{
    return bytesOf({bytes.constData(), std::size_t(bytes.size())});
}

/// Ten video frames of 100 ms, every fourth a key frame, and twenty audio samples of 50 ms.
QString compose(Mp4TypeFlags types, std::uint32_t flags, const Bytes& videoInfo = {1, 66})
{
    const QString path = support::writeFile("composed.mp4", {});
    Mp4WriteContext file;
    EXPECT_EQ(mp4OpenWrite(file, path, types), Ok);
    EXPECT_EQ(mp4SetComposerFlags(file, flags), Ok);
    // Refused because the track's time scale is not set yet. The refusal must not spoil the file,
    // which is completed normally below.
    EXPECT_EQ(mp4WriteVideoFrame(file, Bytes{1}, 100, true), TimescaleNotSet);
    EXPECT_EQ(mp4SetVideoProperties(file, {1000, 176, 144}), Ok);
    EXPECT_EQ(mp4SetAudioProperties(file, {8000, 3, 0x81FF}), Ok);
    mp4SetVideoDecoderInfo(file, videoInfo);
    mp4SetAudioDecoderInfo(file, Bytes{0x15, 0x88});
    // Video is written on even steps only, so frame n has 10 + 2n bytes of value 2n, and key
    // frames fall on steps 0, 8 and 16. An audio sample lasts 400 units at 8000 a second, or 50
    // ms.
    for (std::uint8_t i = 0; i < 20; ++i) {
        EXPECT_EQ(i % 2 ? Ok : mp4WriteVideoFrame(file, Bytes(10 + i, i), 100, i % 8 == 0), Ok);
        EXPECT_EQ(mp4WriteAudioFrames(file, Bytes(5, 100 + i), 400), Ok);
    }
    EXPECT_EQ(mp4FinishWrite(file, 2048), Ok);
    // The temporary file must be gone once the movie is finished.
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    return path;
}

TEST(Mp4File, ReadsBackEveryStreamType)
{
    const std::tuple<Mp4TypeFlags, Mp4TypeFlags, std::uint32_t> cases[] = {
        {kMpeg4Video, kMpeg4Audio, mp4flag::kMp4FileType},
        {kH263Profile0, kAmr, mp4flag::k3gpFileType},
        {kH263Profile3, kAmrWideband, mp4flag::kDirect},
        {kAvcBaseline, kQcelp, mp4flag::kDirect | mp4flag::k3gpFileType},
        {kAvcBaseline, kEvrc, 0},
    };
    for (const auto& [videoType, audioType, flags] : cases) {
        const QString path = compose(videoType | audioType, flags);
        const QByteArray bytes = support::readFile(path);
        // With the direct flag the media data precedes the movie box; otherwise it follows.
        EXPECT_EQ(bytes.indexOf("mdat") < bytes.indexOf("moov"), bool(flags & mp4flag::kDirect));

        Mp4ReadContext file;
        Mp4VideoDescription video;
        Mp4AudioDescription audio;
        ASSERT_EQ(mp4OpenRead(file, path), Ok);
        ASSERT_EQ(mp4VideoDescription(file, video), Ok);
        ASSERT_EQ(mp4AudioDescription(file, audio), Ok);
        EXPECT_EQ(std::tuple(video.type, video.width, video.frameRate, video.lengthMs),
                  std::tuple(videoType, 176, 10.0, 1000u));
        // Twenty samples of 5 bytes make 800 bits in one second. Three frames per sample were set
        // for each type, but MPEG-4 audio reads back as one.
        EXPECT_EQ(std::tuple(audio.type, audio.framesPerSample, audio.averageBitrate),
                  std::tuple(audioType, audioType == kMpeg4Audio ? 1 : 3, 800u));

        Bytes buffer(100);
        Mp4Sample sample;
        for (unsigned i = 0; i < 10; ++i) {
            ASSERT_EQ(mp4ReadVideoFrame(file, buffer, sample), Ok);
            EXPECT_EQ(Bytes(&buffer[0], &buffer[sample.size]), Bytes(10 + 2 * i, 2 * i));
            EXPECT_EQ(std::pair(sample.timeMs, sample.isKeyFrame), std::pair(100 * i, i % 4 == 0));
        }
        EXPECT_EQ(mp4ReadVideoFrame(file, buffer, sample), NoMoreFrames);
    }
}

TEST(Mp4File, CarriesQcelpInADescriptorWhenAsked)
{
    const ComposedMovie movie{.types = kQcelp, .qcelpInDescriptor = true};
    const Bytes box = mp4WriteMovie(movie, 0, 0).value();
    const SampleEntry entry =
        parseMovie(ByteView(box).subspan(kBoxHeaderSize)).audio->entries.at(0);
    // The entry's name is the one used for MPEG-4 audio, so the stream type has to be recognised
    // from the descriptor inside.
    EXPECT_EQ(entry.format, packedCode("mp4a"));
    EXPECT_EQ(entry.streamType, kQcelp);
}

TEST(Mp4File, SeeksToAKeyFrameAndTakesTheAudioAlong)
{
    Mp4ReadContext file;
    ASSERT_EQ(mp4OpenRead(file, compose(kH263Profile0 | kAmr, 0)), Ok);
    Mp4Position position;
    // Key frames lie at 0, 400 and 800 ms, so asking for one at 750 goes back to 400, and the
    // audio goes to the same time instead of staying at 750.
    ASSERT_EQ(mp4Seek(file, 750, true, position), Ok);
    EXPECT_EQ(std::pair(position.videoMs, position.audioMs), std::pair(400u, 400u));

    Bytes buffer(4);
    Mp4Sample sample;
    // A buffer that is too small does not use the sample up: its size is reported, and the next
    // call delivers the same sample. At 50 ms each, 400 ms is sample 8, filled with 108.
    EXPECT_EQ(mp4ReadAudioFrames(file, buffer, sample), BufferTooSmall);
    buffer.resize(sample.size);
    EXPECT_EQ(mp4ReadAudioFrames(file, buffer, sample), Ok);
    EXPECT_EQ(buffer, Bytes(5, 108));
}

TEST(Mp4File, ParsesInputThatArrivesInPieces)
{
    const QByteArray bytes = support::readFile(compose(kH263Profile0 | kAmr, 0));
    Mp4ReadContext file;
    Bytes buffer(100);
    Mp4Sample sample;
    int frames = 0;
    // One read is tried after each piece of seven bytes. The movie box comes first here, so frames
    // can be delivered before the file is complete.
    for (qsizetype at = 0; at < bytes.size(); at += 7) {
        file.input.queue(viewOf(bytes.mid(at, 7)));
        const Mp4Result result = mp4ReadVideoFrame(file, buffer, sample);
        // Until the tenth frame only success or a request for more data will do; after it, other
        // results are accepted as well.
        ASSERT_TRUE(result == Ok || result == NotEnoughData || frames == 10);
        // The counter moves only after a successful read, because the right side is not evaluated
        // otherwise.
        EXPECT_TRUE(result != Ok || buffer[0] == 2 * frames++);
    }
    EXPECT_EQ(frames, 10);

    Mp4ReadContext other;
    // Eight bytes already make a whole box header, so the answer is an error and not a request for
    // more.
    other.input.queue(bytesOf("12345678"));
    EXPECT_EQ(mp4ReadVideoFrame(other, buffer, sample), Error);
}

TEST(Mp4File, FindsTheMovieBehindBoxesWithALargeSizeOrAUserType)
{
    QByteArray bytes = support::readFile(compose(kH263Profile0 | kAmr, mp4flag::kDirect));
    // A size of 1 means that the real one follows in 64 bits: 20 bytes, of which 16 are header.
    const QByteArray largeFree = QByteArray::fromHex("00000001"
                                                     "66726565"
                                                     "0000000000000014")
                                 + QByteArray(4, 'x');
    // 28 bytes: 8 of header, 16 for the user type and 4 of content.
    const QByteArray userBox = QByteArray::fromHex("0000001c"
                                                   "75756964")
                               + QByteArray(16, 'u') + QByteArray(4, 'y');
    // A box begins four bytes before its type, with its size. The media data lies ahead of this
    // point, so the insertion leaves the stored sample offsets valid.
    bytes.insert(bytes.indexOf("moov") - 4, largeFree + userBox);

    Mp4ReadContext file;
    Mp4VideoDescription video;
    Bytes buffer(100);
    Mp4Sample sample;
    ASSERT_EQ(mp4OpenRead(file, support::writeFile("boxes.3gp", bytes)), Ok);
    ASSERT_EQ(mp4VideoDescription(file, video), Ok);
    EXPECT_EQ(video.lengthMs, 1000u);
    ASSERT_EQ(mp4ReadVideoFrame(file, buffer, sample), Ok);
    EXPECT_EQ(Bytes(&buffer[0], &buffer[sample.size]), Bytes(10, 0));
}

TEST(Mp4File, HoldsALongVideoConfiguration)
{
    // 300 bytes exceed the 127 that a descriptor size of one byte can express.
    const Bytes written(300, 0xAB);
    Mp4ReadContext file;
    Bytes read;
    ASSERT_EQ(mp4OpenRead(file, compose(kMpeg4Video | kAmr, 0, written)), Ok);
    EXPECT_EQ(mp4VideoDecoderInfo(file, read), Ok);
    EXPECT_EQ(read, written);
}

TEST(Mp4File, WritesTheBrandsAndBoxSizesThatPhonesExpect)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the embedded zero bytes. Three octal digits before a brand stop its
    // leading 3 from becoming part of the escape. The size is 16 bytes plus 4 for each compatible
    // brand: \034 is 28 for three, \030 is 24 for two.
    const std::pair<ComposedMovie, std::string_view> cases[] = {
        {{kAmr | kH263Profile0, false, true}, "\0\0\0\034ftyp3g2a\0\1\0\0003g2a3gp4isom"sv},
        {{kAvcMain, true, false}, "\0\0\0\034ftyp3gp6\0\0\0\0mp423gp4isom"sv},
        {{kAmrWideband, false, false}, "\0\0\0\030ftyp3gp4\0\0\4\0003gp4isom"sv},
    };
    for (const auto& [movie, expected] : cases)
        EXPECT_TRUE(std::ranges::equal(mp4WriteFileType(movie), bytesOf(expected))) << expected;

    ComposedMovie movie{kH263Profile0 | kMpeg4Audio};
    movie.audio.decoderInfo = {1, 2};
    // The track without its sample tables, the table box's header, the description with one entry,
    // then the empty tables. Audio has one table fewer, as it lists no key frames. In all 116 +
    // 446 + 400 + 2048 = 3010 bytes.
    const std::size_t videoTrack = 237 + 8 + (16 + 101) + 16 + 16 + 20 + 16 + 16;
    const std::size_t audioTrack = 233 + 8 + (16 + 75) + 16 + 16 + 20 + 16;
    EXPECT_EQ(mp4WriteMovie(movie, 0, 2048)->size(), 116 + videoTrack + audioTrack + 2048);
}

TEST(Mp4File, CountsEveryBoxSizeBeforeWritingIt)
{
    ComposedMovie movie{kMpeg4Video | kMpeg4Audio};
    movie.video.decoderInfo = Bytes(200, 1); // too long for descriptor sizes of one byte
    movie.audio.decoderInfo = {1, 2};
    // Durations of 100, 100, 100, 200 and 200 form two runs, and only the first video sample is a
    // key frame.
    for (std::uint32_t i = 0; i < 5; ++i) {
        mp4AddVideoSample(movie.video, 100 * i, 100, i < 3 ? 100 : 200, i == 0);
        mp4AddAudioSample(movie.audio, 100 * i + 50, 50, 160);
    }

    const Mp4TrackSizes video = mp4VideoTrackSizes(movie);
    const Mp4TrackSizes audio = mp4AudioTrackSizes(movie);
    using Sizes = std::vector<std::uint64_t>;
    // The three extra bytes are one for each nested descriptor, as 200 no longer fits the seven
    // bits of a single size byte.
    EXPECT_EQ((Sizes{video.decoderBox, video.sampleEntry, video.stts, video.stss}),
              (Sizes{37 + 200 + 3, 86 + 240, 16 + 2 * 8, 16 + 4}));
    EXPECT_EQ((Sizes{audio.decoderBox, audio.sampleEntry}), (Sizes{39, 75}));
    EXPECT_EQ((Sizes{video.trak - video.stbl, audio.trak - audio.stbl}), (Sizes{237, 233}));

    const Bytes moov = mp4WriteMovie(movie, 0, 2048).value();
    // The size computed beforehand must match the bytes written, since sizes are counted before
    // the boxes are filled.
    EXPECT_EQ(moov.size(), mp4MovieSize(movie, 2048));
    EXPECT_EQ(moov.size(), 116 + video.trak + audio.trak + 2048);
    const Mp4Movie read = parseMovie(ByteView(moov).subspan(kBoxHeaderSize));
    EXPECT_EQ(read.video->entries.at(0).decoderInfo, movie.video.decoderInfo);
    EXPECT_EQ(read.audio->samples.sampleCount, 5u);
}

TEST(Mp4File, FailsInsteadOfWrappingAt4GiB)
{
    Mp4WriteContext file;
    ASSERT_EQ(mp4OpenWrite(file, support::writeFile("huge.3gp", {}), kH263Profile0), Ok);
    ASSERT_EQ(mp4SetVideoProperties(file, {1000, 176, 144}), Ok);

    // Together with a box header of 8 bytes this is exactly 2^32, one more than a 32-bit size can
    // hold.
    const std::size_t size = UINT32_MAX - 7;
    // Maps nearly 4 GiB of read-only zeros without reserving memory for them.
    void* zeros =
        mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    EXPECT_EQ(mp4WriteVideoFrame(file, {static_cast<std::uint8_t*>(zeros), size}, 1, true), Error);
    munmap(zeros, size);
    // After a failed write the file cannot be finished either.
    EXPECT_EQ(mp4FinishWrite(file, 2048), FinishFailed);

    ComposedMovie movie{kH263Profile0};
    // The offset itself fits, but moved by the 101 passed below it would be 2^32, so no movie is
    // returned.
    mp4AddVideoSample(movie.video, UINT32_MAX - 100, 10, 1, true);
    EXPECT_FALSE(mp4WriteMovie(movie, 101, 0));
}

TEST(Mp4File, TablesKeptOnDiskFailAtTheirFirstFlush)
{
    Mp4WriteContext file;
    EXPECT_EQ(mp4FlushSampleTables(file), Ok) << "nothing is being composed";
    ASSERT_EQ(mp4OpenWrite(file, support::writeFile("long.3gp", {}), kH263Profile0 | kAmr), Ok);
    EXPECT_EQ(mp4FlushSampleTables(file), Error);
    EXPECT_EQ(mp4SetComposerFlags(file, mp4flag::kLongClip), Error);
    ASSERT_EQ(mp4SetVideoProperties(file, {1000, 176, 144}), Ok);
    ASSERT_EQ(mp4SetAudioProperties(file, {8000, 1, 0x81FF}), Ok);

    // Each track counts its own samples up to the flush.
    for (std::uint32_t sample = 1; sample < kSamplesPerFlush; ++sample)
        ASSERT_EQ(mp4WriteVideoFrame(file, Bytes{1}, 100, false), Ok) << sample;
    EXPECT_EQ(mp4WriteAudioFrames(file, Bytes{2}, 160), Ok);
    EXPECT_EQ(mp4WriteVideoFrame(file, Bytes{1}, 100, false), Error);
    EXPECT_EQ(mp4FinishWrite(file, 2048), FinishFailed);
    // The failed finish has ended the composition, so there is nothing to flush, just as at the
    // start.
    EXPECT_EQ(mp4FlushSampleTables(file), Ok);
}

TEST(Mp4File, ReportsWhatIsMissing)
{
    Mp4ReadContext missing;
    EXPECT_EQ(mp4OpenRead(missing, "/no/such/file"), CannotOpen);

    const QString tone = support::makeTone("tone.m4a");
    Mp4ReadContext file;
    Mp4VideoDescription video;
    Mp4Sample sample;
    ASSERT_EQ(mp4OpenRead(file, tone), Ok);
    EXPECT_EQ(mp4VideoDescription(file, video), NoVideo);
    EXPECT_EQ(mp4ReadVideoFrame(file, {}, sample), Error);

    // A file short of its last byte still opens; the damage shows at the first question about its
    // contents.
    Mp4ReadContext cut;
    ASSERT_EQ(mp4OpenRead(cut, support::writeFile("cut.m4a", support::readFile(tone).chopped(1))),
              Ok);
    EXPECT_EQ(mp4VideoDescription(cut, video), InvalidStream);
}

} // namespace
} // namespace tamlin
