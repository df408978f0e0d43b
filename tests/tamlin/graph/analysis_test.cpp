/*
 * Opens generated clips in a control unit and reads back what it found out about them: properties
 * of the source, a preview frame and a tempo. Most tests go through Client::run(), which returns
 * when the process has stopped. The one with a candidate handler starts the process itself,
 * because the stream then pauses at each candidate until it is told to go on.
 */
#include "client.h"

#include "support/media.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tamlin;
using namespace support;

namespace {

/// Sixty frames of 66 x 48, whose luma is an expression of the frame number N and the row Y.
QString clipWithLuma(const QString& luma)
{
    // The inner quotes keep the commas of the expression from being read as the end of the filter.
    // Constant chroma makes the picture grey, so each colour byte of the thumbnail follows the
    // luma.
    const QString source =
        "color=s=66x48:r=10:d=6,format=yuv420p,geq=lum='" + luma + "':cb=128:cr=128";
    return makeMedia("clip.avi", {"-f", "lavfi", "-i", source, "-c:v", "mpeg4", "-q:v", "1"});
}

// The test polls the count while the process is still going on, hence the atomic.
struct CandidateCounter final : IMMCUCallback
{
    void callback(IMMCU*, int, const char16_t*) override { ++count; }

    std::atomic<int> count = 0;
};

constexpr char16_t kFrameNumber[] = u"process.results.frameInfo.frameN";

} // namespace

TEST(Probe, DescribesTheSource)
{
    for (const char* name : {"in.avi", "in.wmv", "in.mov"}) {
        const QString source = makeClip(name, {2, {320, 240}, 25, true, {}});
        for (const auto type : {IMMCU::PROCESS_TYPE_SOURCEINFO, IMMCU::PROCESS_TYPE_METAONLY}) {
            SCOPED_TRACE(name + std::to_string(type));
            Client client(type);
            ASSERT_EQ(client.open(source), 0);
            EXPECT_NEAR(client.integer(u"source.duration"), 2000, 150);
            EXPECT_EQ(client.integer(u"source.video.width"), 320);
            EXPECT_EQ(client.integer(u"source.video.height"), 240);
            EXPECT_EQ(client.integer(u"source.video.framerate"), 25);
            EXPECT_EQ(client.integer(u"source.container.audio"), 1);
        }
    }
}

TEST(Probe, SecondSoundTrackOfAMovieGivesAWarning)
{
    const QString clip = makeClip("one.mov");
    Client client(IMMCU::PROCESS_TYPE_SOURCEINFO);
    // The first map takes all streams of the clip and the second adds its sound again, which makes
    // two sound tracks.
    ASSERT_EQ(client.open(makeMedia("two.mov", {"-i", clip, "-map", "0", "-map", "0:a"})), 0);
    EXPECT_EQ(client.warnings(), std::vector<int>({IMMCU::WARNING_AUDIO_MULTIPLETRACKS}));
}

TEST(Thumbnail, IsUprightAndInBlueGreenRedOrder)
{
    // At 25 frames per second, 0.04 s is a clip of a single frame.
    const std::pair<const char*, double> clips[] = {
        {"long.mp4", 20}, {"one.avi", 0.04}, {"in.mov", 2}};
    for (const auto& [name, seconds] : clips) {
        SCOPED_TRACE(name);
        Client client(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
        ASSERT_EQ(client.open(makeFlagClip(name, seconds)), 0);
        ASSERT_TRUE(client.run());

        const ParameterCopy frame = readParameter(client.unit(), u"process.results.previewFrame");
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->getSize(), 160u * 120 * 3);
        const auto* pixels = static_cast<const std::uint8_t*>(frame->getValuePtr());
        // The clip is red above blue. Byte 2 is the red of the first pixel, and the third byte
        // from the end is the blue of the last one. A flipped picture or a swapped colour order
        // would make both dark.
        EXPECT_GT(pixels[2], 200);
        EXPECT_GT(pixels[frame->getSize() - 3], 200);
        EXPECT_EQ(client.integer(u"process.results.frameInfo.top-down"), 1);
        EXPECT_TRUE(client.errors().empty());
    }
}

TEST(Thumbnail, IsTheFirstBrightFrameWithUnpaddedRows)
{
    Client client(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
    // The upper half turns bright from N = 10 on. N counts from 0 and the reported frame number
    // from 1, hence 11.
    ASSERT_EQ(client.open(clipWithLuma("if(gte(N,10)*lt(Y,24),235,16)")), 0);
    ASSERT_TRUE(client.run());
    EXPECT_EQ(client.integer(kFrameNumber), 11);

    const ParameterCopy frame = readParameter(client.unit(), u"process.results.previewFrame");
    // 198 is not a multiple of 4, so rows padded to four bytes would take 200 and the size would
    // not match.
    constexpr std::size_t kRowSize = 66 * 3;
    ASSERT_EQ(frame->getSize(), kRowSize * 48);
    const auto* pixels = static_cast<const std::uint8_t*>(frame->getValuePtr());
    // Rows 22 and 26 lie on either side of the edge at row 24, a little away from it because the
    // codec may blur it.
    EXPECT_GT(pixels[kRowSize * 22], 200);
    EXPECT_LT(pixels[kRowSize * 26], 30);
}

TEST(Thumbnail, OfABlackClipIsTakenAtTheFrameLimit)
{
    Client client(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
    ASSERT_EQ(client.open(clipWithLuma("16")), 0);
    ASSERT_TRUE(client.run());
    // The clip has 60 frames, so the search gives up before the end and still delivers a picture.
    EXPECT_EQ(client.integer(kFrameNumber), 50);
}

TEST(Thumbnail, ClientWithAHandlerStepsThroughTheCandidates)
{
    CandidateCounter candidates;
    Client client(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
    // A void pointer carries no type, so it has to hold the address of the interface itself, which
    // can differ from that of the derived object.
    void* const handler = static_cast<IMMCUCallback*>(&candidates);
    ASSERT_EQ(setParameter(client.unit(), u"process.configurationContext.KavrelPreviewer.callback",
                           handler),
              0);
    ASSERT_EQ(client.open(clipWithLuma("100+10*N")), 0);
    // run() would wait for an end that cannot come while the stream waits for an answer.
    ASSERT_EQ(client->process(), 0);

    for (const int candidate : {1, 2}) {
        ASSERT_TRUE(waitUntil([&] { return candidates.count == candidate; }));
        // Safe to compare only now: the stream stays at this candidate until `next` is set.
        EXPECT_EQ(client.integer(kFrameNumber), candidate);
        client.set(u"process.control.next", 1);
    }
    // The third candidate gets no answer, so close() meets a stream that is still waiting.
    ASSERT_TRUE(waitUntil([&] { return candidates.count == 3; }));
    EXPECT_EQ(client->close(), 0) << "closing releases the waiting stream";
}

TEST(Analysis, FindsTheTempoOfAClickTrack)
{
    Client client(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
    // The same client opens one clip after another, so a tempo left from the clip before would
    // show. 0 stands for silence.
    for (const int tempo : {90, 120, 0}) {
        const QString sound =
            tempo == 0 ? "0" : QString("sin(628*t)*exp(-60*mod(t,60/%1))").arg(tempo);
        const QString source = "aevalsrc='" + sound + "':d=25:s=22050";
        const QString name = QString("clicks%1.wav").arg(tempo);
        ASSERT_EQ(client.open(makeMedia(name, {"-f", "lavfi", "-i", source, "-ac", "2"})), 0);
        ASSERT_TRUE(client.run());
        // A missing value reads as -1 and fails, also for silence, where the tolerance is 0.
        EXPECT_NEAR(doubleParameter(client.unit(), u"process.results.bpm-value").value_or(-1),
                    tempo, 0.02 * tempo);
        EXPECT_GE(doubleParameter(client.unit(), u"process.results.bpm-deviation").value_or(-1), 0);
    }
}
