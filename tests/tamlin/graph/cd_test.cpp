/*
 * Converts and plays tracks of a simulated disc that is mounted under a path of its own. The
 * fixture registers a factory for DiscImage, and the client then opens names such as Track02.cda
 * below that path. Sectors hold 2352 bytes, or 588 stereo frames, so 75 of them last one second,
 * and the expected lengths follow from the table of contents.
 */
#include "client.h"

#include "mediagraph/cdrom.h"
#include "support/media.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tamlin;
using namespace mediagraph;

namespace {

/// A 440 Hz tone throughout. Track 3 is data, and track 4 has a scratch.
class DiscImage : public ICdDrive
{
public:
    std::optional<std::vector<CdTrack>> readToc() override
    {
        return {{{2, false, 0, 100}, {3, true, 100, 200}, {4, false, 200, 400}}};
    }

    std::optional<std::size_t> readAudio(int firstSector, std::span<std::uint8_t> buffer) override
    {
        // Only the start of a read is checked. Track 4 covers sectors 200 to 400, so its first
        // half reads well before the failure.
        if (firstSector >= kScratchedSector)
            return std::nullopt;
        auto* samples = reinterpret_cast<std::int16_t*>(buffer.data());
        // The phase comes from the position on the disc, so separate reads join without a jump. A
        // frame is two 16-bit samples, and i / 2 below gives both the same value.
        const std::size_t firstFrame = std::size_t(firstSector) * kCdSectorSize / 4;
        for (std::size_t i = 0; i < buffer.size() / 2; ++i) {
            const double seconds = double(firstFrame + i / 2) / 44100;
            samples[i] = std::int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * seconds));
        }
        return buffer.size();
    }

private:
    static constexpr int kScratchedSector = 300;
};

class CdAudio : public testing::Test
{
    VirtualCdDrive m_drive{"/disc", [] { return std::make_unique<DiscImage>(); }};
};

} // namespace

TEST_F(CdAudio, ConvertsATrackToItsVeryEnd)
{
    const QString target = support::scratchPath("track.m4a");
    Client client(IMMCU::PROCESS_TYPE_CONVERT);
    ASSERT_TRUE(client.convert("/disc/Track02.cda", target));
    // 100 sectors of 588 frames at 44100 Hz last 1333 ms.
    EXPECT_EQ(client.integer(u"source.duration"), 1333);
    // The table gives sizes in bytes and covers the other tracks too, not just the opened one.
    EXPECT_EQ(client.integer(u"source.cda.toc.4"), 200 * 2352);
    EXPECT_NEAR(support::probe(target).seconds, 1.333, 0.03);
    EXPECT_NEAR(pitchOf(target), 440, 6);
}

TEST_F(CdAudio, PlaysATrackTwice)
{
    Client client(IMMCU::PROCESS_TYPE_PLAYBACK);
    ASSERT_EQ(client.open("/disc/Track02.cda"), 0);
    // The second run starts without opening again, so the first must leave the source ready to
    // begin anew.
    for (int run = 0; run < 2; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(client.run());
        EXPECT_TRUE(client.hasCompleted());
        // Playback keeps to real time, so it cannot take less than the length of the track.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1333));
    }
}

TEST_F(CdAudio, ReadErrorIsNotTheEnd)
{
    Client client(IMMCU::PROCESS_TYPE_CONVERT);
    EXPECT_FALSE(client.convert("/disc/Track04.cda", support::scratchPath("track.aac")));
    // The track breaks off halfway. Taken for its end, that would give a short file and a false
    // report of success.
    EXPECT_FALSE(client.errors().empty());
    EXPECT_FALSE(client.hasCompleted());
}

TEST_F(CdAudio, RefusesWhatIsNoAudioTrack)
{
    // The disc has no track 1, track 3 is data, and the last name holds no number.
    for (const char* location : {"/disc/Track01.cda", "/disc/Track03.cda", "/disc/TrackXY.cda"})
        EXPECT_EQ(Client(IMMCU::PROCESS_TYPE_CONVERT).open(location), IMMCU::ERROR_FATAL)
            << location;
}
