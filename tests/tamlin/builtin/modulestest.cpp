/*
 * Runs the built-in filter, previewer and analyzer on small synthetic chunks, without media files.
 * The fixture builds a parameter tree and holds the formats on either side in two content
 * descriptions; a test sets those, initialises a module and feeds it chunks made by Filled.
 * Converted data is read from the output chunk, while the previewer and the analyzer leave their
 * findings in the results subset and mark the chunk as the end of the stream when they need no
 * more.
 */
#include "tamlin/base/exception.h"
#include "tamlin/builtin/kavrelanalyzer.h"
#include "tamlin/builtin/kavrelpreviewer.h"
#include "tamlin/dsp/signals.h"

#include <gmock/gmock.h>

#include <cstring>

namespace tamlin::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// A chunk whose two parts hold the same bytes.
struct Filled
{
    template<typename T>
    explicit Filled(const std::vector<T>& values)
        : resource(values.size() * sizeof(T))
    {
        std::memcpy(resource.data(), values.data(), resource.size());
        // The chunk points into its own Filled object, so that object must stay where it was
        // constructed; a copy would still refer to the bytes of the first one.
        chunk.audio = chunk.video = {.state = ChunkPart::Data,
                                     .size = std::uint32_t(resource.size()),
                                     .resource = &resource};
    }

    Bytes bytes() { return {resource.data(), resource.data() + resource.size()}; }

    ChunkDataResource resource;
    Chunk chunk;
};

void setVideo(ContentInfo& content, FourCC format, int width, int height, int pitch = 0)
{
    content.hasVideo = true;
    content.video = {.width = width, .height = height, .pitch = pitch, .format = format};
}

void setAudio(ContentInfo& content, int channels, int rate, int bits = 16)
{
    content.hasAudio = true;
    content.setAudioFormat(TAMLIN_FOURCC_WAVE_PCM, channels, rate, 0, channels * bits / 8, bits);
}

class BuiltInModule : public testing::Test
{
protected:
    BuiltInModule()
    {
        process.createSubset(KEY::control).addInteger(KEY::stop, 0);
        sync.addInteger(KEY::status, IMMCU::STATUS_RUNNING);
    }

    bool filterAccepts()
    {
        try {
            KavrelFilter(nullptr, &in, &out).initialise(nullptr);
            return true;
        } catch (const NotSupportedException&) {
            return false;
        }
    }

    // The previewer and the analyzer are given only the filter subset, yet their results appear
    // under process, so both must hang from the same root. The references bind in declaration
    // order, which is why root comes first.
    ParameterSet root;
    ParameterSet& process = root.createSubset(KEY::process);
    ParameterSet& results = process.createSubset(KEY::results);
    ParameterSet& sync = process.createSubset(KEY::sync);
    ParameterSet& parameters = root.createSubset(KEY::filter);
    ContentInfo in;
    ContentInfo out;
};

TEST_F(BuiltInModule, TheFilterAcceptsOnlyPicturesThatItCanConvert)
{
    // From RGB24, a width of 32 halves the picture and is accepted, while 128 would enlarge it and
    // is refused. I420 is refused for RGB24 and XBGR output.
    const std::tuple<FourCC, FourCC, int, bool> cases[] = {
        {TAMLIN_FOURCC_YV12, TAMLIN_FOURCC_BGR565, 64, true},
        {TAMLIN_FOURCC_UYVY, TAMLIN_FOURCC_UYVY, 64, true},
        {TAMLIN_FOURCC_RGB24, TAMLIN_FOURCC_I420, 32, true},
        {TAMLIN_FOURCC_RGB24, TAMLIN_FOURCC_I420, 128, false},
        {TAMLIN_FOURCC_I420, TAMLIN_FOURCC_RGB24, 32, false},
        {TAMLIN_FOURCC_I420, TAMLIN_FOURCC_XBGR, 64, false},
    };
    for (const auto& [from, to, width, accepted] : cases) {
        setVideo(in, from, 64, 48);
        setVideo(out, to, width, 48);
        EXPECT_EQ(filterAccepts(), accepted) << from << " to " << to << " at " << width;
    }
}

TEST_F(BuiltInModule, TheFilterAcceptsOnlySoundThatItCanConvert)
{
    setAudio(in, 2, 44100);
    // From stereo at 44100 Hz the filter goes down to mono and to 16000 Hz, but 22050 Hz is
    // refused.
    for (const auto& [channels, rate, accepted] : {std::tuple(2, 44100, true),
                                                   {1, 44100, true},
                                                   {1, 16000, true},
                                                   {1, 22050, false},
                                                   {2, 8000, false}}) {
        setAudio(out, channels, rate);
        EXPECT_EQ(filterAccepts(), accepted) << channels << " at " << rate;
    }
}

TEST_F(BuiltInModule, TheFilterConvertsAChunkWithinItsBuffers)
{
    // Eight RGB24 pixels take 24 bytes; the pitch of 28 adds four bytes of padding to each row.
    setVideo(in, TAMLIN_FOURCC_RGB24, 8, 8, 28);
    setVideo(out, TAMLIN_FOURCC_I420, 4, 4, 4);
    setAudio(in, 2, 8000);
    setAudio(out, 1, 8000);
    KavrelFilter filter(nullptr, &in, &out);
    filter.initialise(nullptr);

    Filled white(Bytes(28 * 8, 255));
    Filled result(Bytes(30, 0));
    filter.processVideo(&white.chunk, &result.chunk);
    // White is 235 in luma and 128 in chroma: 4 * 4 luma bytes and twice 2 * 2 chroma bytes make
    // 24, and the last six of the 30 stay untouched.
    Bytes expected(16, 235);
    expected.resize(24, 128);
    expected.resize(30, 0);
    EXPECT_EQ(result.bytes(), expected);
    EXPECT_EQ(result.chunk.video.size, 24u);

    // A picture of 24 bytes does not fit into 2, so nothing is written.
    Filled small(Bytes(2, 0));
    filter.processVideo(&white.chunk, &small.chunk);
    EXPECT_EQ(small.bytes(), Bytes(2, 0));

    Filled stereo(Samples{10, 20, 30, 40});
    // Mono is the mean of each pair: (10 + 20) / 2 is 15 and (30 + 40) / 2 is 35. Only one sample
    // fits into the output, so the second call has to go on with what the first left over.
    for (const std::uint8_t sample : {15, 35}) {
        filter.processAudio(&stereo.chunk, &small.chunk);
        EXPECT_EQ(small.bytes(), (Bytes{sample, 0}));
    }
}

TEST_F(BuiltInModule, ThePreviewerTakesTheFirstBrightFrameOrTheFiftieth)
{
    for (const auto& [brightFrame, chosen, average] : {std::tuple(3, 3, 90), {99, 50, 768}}) {
        setVideo(in, TAMLIN_FOURCC_I420, 16, 8);
        KavrelPreviewer previewer(&parameters, &in, &out, {});
        previewer.initialise(nullptr);

        // One frame beyond the chosen one is fed in, to show that it ends the stream too and does
        // not replace the result.
        for (int number = 1; number <= chosen + 1; ++number) {
            // In the first round frames 1 and 2 have luma 16 and frame 3 has 30. In the second the
            // bright frame would be the 99th, so the 50th is taken although it is dark.
            Bytes picture(16 * 8, number < brightFrame ? 16 : 10 * number);
            picture.resize(16 * 12, 128);
            Filled frame(picture);
            previewer.processVideo(&frame.chunk, &frame.chunk);
            EXPECT_EQ(frame.chunk.endsStream(), number >= chosen);
        }
        EXPECT_EQ(results.getInteger(u"frameInfo.frameN"), chosen);
        EXPECT_EQ(results.getInteger(u"frameInfo.bestAvg"), average);
        EXPECT_EQ(results.getParameter(u"previewFrame")->getSize(), 16 * 8 * 3u);
    }
}

TEST_F(BuiltInModule, ThePreviewerNeedsVideoThatItCanConvert)
{
    KavrelPreviewer previewer(&parameters, &in, &out, {});
    EXPECT_THROW(previewer.initialise(nullptr), NotSupportedException);
    setVideo(in, TAMLIN_FOURCC_YUY2, 16, 8);
    EXPECT_THROW(previewer.initialise(nullptr), NotSupportedException);
}

TEST_F(BuiltInModule, TheAnalyzerStopsAfterTwoMinutesOnceItHasATempo)
{
    setAudio(in, 1, 8000);
    for (const auto& [second, tempo] :
         {std::pair(clickTrack(120, 8000, 1), 120), {Samples(8000), 0}}) {
        KavrelAnalyzer analyzer(&parameters, &in, &out);
        analyzer.initialise(nullptr);
        Filled sound(second);
        int seconds = 0;
        for (; seconds < 125 && !sound.chunk.endsStream(); ++seconds)
            analyzer.processAudio(&sound.chunk, &sound.chunk);
        // With a tempo the stream ends in the 121st second, the first beyond two minutes; silence
        // gives no tempo and runs to the loop's limit of 125.
        EXPECT_EQ(seconds, tempo != 0 ? 121 : 125);

        sync.changeInteger(KEY::status, IMMCU::STATUS_COMPLETE);
        // The tolerance is 2.4 for 120 beats a minute and 0 for silence, which must give exactly
        // 0.
        EXPECT_NEAR(results.getDouble(KEY::bpmValue), tempo, 0.02 * tempo);
        EXPECT_LT(results.getDouble(u"bpm-deviation"), 5);
    }
}

} // namespace
} // namespace tamlin::test
