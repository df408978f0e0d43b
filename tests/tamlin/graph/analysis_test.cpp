#include "client.h"

#include "support/media.h"

#include <gtest/gtest.h>

using namespace tamlin;
using namespace support;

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
    ASSERT_EQ(client.open(makeMedia("two.mov", {"-i", clip, "-map", "0", "-map", "0:a"})), 0);
    EXPECT_EQ(client.warnings(), std::vector<int>({IMMCU::WARNING_AUDIO_MULTIPLETRACKS}));
}

TEST(Thumbnail, IsUprightAndInBlueGreenRedOrder)
{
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
        EXPECT_GT(pixels[2], 200);
        EXPECT_GT(pixels[frame->getSize() - 3], 200);
        EXPECT_EQ(client.integer(u"process.results.frameInfo.top-down"), 1);
        EXPECT_TRUE(client.errors().empty());
    }
}

TEST(Analysis, SoundReachesTheTempoAnalyzer)
{
    const QString clicks = makeMedia(
        "clicks.wav", {"-f", "lavfi", "-i", "aevalsrc='lt(mod(t,0.5),0.02)*sin(6000*t)':d=40"});
    Client client(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
    ASSERT_EQ(client.open(clicks), 0);
    ASSERT_TRUE(client.run());
    EXPECT_NEAR(doubleParameter(client.unit(), u"process.results.bpm-value").value_or(0), 120, 3);
}
