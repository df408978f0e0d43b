/*
 * Plays generated clips, tones and songs through a complete playback unit and checks what comes
 * out at both ends. A client opens a source, sets parameters and runs it, while its surface
 * records the frames and its lists collect statuses, warnings and errors. Sound is checked by
 * pointing the device variable at a raw file, which is read once the client is gone. Tests that
 * change the device hold a guard that puts the earlier value back.
 */
#include "client.h"

#include "support/files.h"
#include "support/media.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ranges>

using namespace tamlin;
using namespace support;

namespace {

constexpr auto kPlayback = IMMCU::PROCESS_TYPE_PLAYBACK;

// The returned guard restores the variable when it goes out of scope, so the caller has to keep
// it; a dropped result would undo the change at once. Declared ahead of a client, it outlives that
// client.
[[nodiscard]] auto useSoundDevice(const QString& name)
{
    const QByteArray previous = qgetenv("KAVREL_SOUND_DEVICE");
    qputenv("KAVREL_SOUND_DEVICE", name.toUtf8());
    return qScopeGuard([previous] { qputenv("KAVREL_SOUND_DEVICE", previous); });
}

class VideoPlayback : public testing::TestWithParam<const char*>
{
};

} // namespace

TEST_P(VideoPlayback, ShowsFramesUprightAndInOrderToTheEnd)
{
    Client client(kPlayback);
    ASSERT_EQ(client.open(makeFlagClip(GetParam(), 1)), 0);
    EXPECT_NEAR(client.integer(u"source.duration"), 1000, 100);
    EXPECT_EQ(client.integer(u"process.control.capabilities.seekable"), 1);
    ASSERT_EQ(client->play(), 0);
    ASSERT_TRUE(client.waitForEnd());
    // The whole list is compared, so a repeated or additional status fails as well.
    EXPECT_EQ(client.statuses(), std::vector({1, 2, 3, 0}));
    EXPECT_TRUE(client.warnings().empty());

    const auto frames = client.surface.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(std::ranges::is_sorted(frames, {}, &RecordingSurface::Frame::timeMs));
    EXPECT_EQ(frames.front().width, 160);
    // The mask keeps the alpha byte and the top two bits of each colour byte, which leaves room
    // for coding losses: 0xFFF01020 still becomes 0xFFC00000. Top and bottom expect different
    // colours, so a picture turned upside down fails.
    EXPECT_EQ(frames.front().topPixel & 0xFFC0C0C0, 0xFFC00000);
    EXPECT_EQ(frames.front().bottomPixel & 0xFFC0C0C0, 0xFF0000C0);

    ASSERT_TRUE(client.run());
    // The surface goes on collecting across runs, and frames is a copy from the first one. Its
    // size is therefore the index of the second run's first frame, which must carry the same time
    // as before; at() throws if no frame was added.
    EXPECT_EQ(client.surface.frames().at(frames.size()).timeMs, frames.front().timeMs);
}

TEST_P(VideoPlayback, PausesSeeksAndStops)
{
    Client client(kPlayback);
    // Waits until the latest frame shown lies within the range. Each range is chosen so that a
    // frame from the step before cannot satisfy it by accident.
    const auto showsFrom = [&](int from, int to) {
        return waitUntil([&] {
            const std::int64_t time = client.surface.lastTime();
            return time >= from && time <= to;
        });
    };
    ASSERT_EQ(client.open(makeFlagClip(GetParam(), 200)), 0);
    ASSERT_EQ(client->play(), 0);
    // The upper limit stays below the coming target of 120'000, so the next wait cannot be met by
    // a frame from before the seek.
    ASSERT_TRUE(showsFrom(100, 90'000));

    ASSERT_EQ(client.set(u"process.control.seek", 120'000), 0);
    // Starting 200 ms behind the target, the range is reached only if playback goes on after the
    // seek.
    ASSERT_TRUE(showsFrom(120'200, 200'000));
    EXPECT_TRUE(waitUntil([&] { return client.integer(u"process.progress.position") >= 120'000; }));

    ASSERT_EQ(client->pause(), 0);
    ASSERT_EQ(client.set(u"process.control.seek", 20'000), 0);
    // While paused, a seek still has to show the picture at its target, here to within 50 ms.
    ASSERT_TRUE(showsFrom(19'950, 20'050));
    ASSERT_EQ(client->play(), 0);
    ASSERT_TRUE(showsFrom(20'200, 100'000));

    ASSERT_EQ(client->pause(), 0);
    ASSERT_EQ(client.set(u"process.control.seek", 150'000), 0);
    ASSERT_EQ(client->stop(), 0);
    EXPECT_EQ(client.statuses().back(), IMMCU::STATUS_STOPPED);
    EXPECT_FALSE(client.hasCompleted());

    ASSERT_EQ(client->play(), 0);
    // The range ends below 150'000, so a start from the place sought before the stop would not
    // fit: stopping discards that position.
    EXPECT_TRUE(showsFrom(100, 100'000));
    EXPECT_EQ(client->close(), 0);
    EXPECT_TRUE(client.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Of, VideoPlayback, testing::Values("clip.avi", "clip.mov"));

TEST(Playback, SilentVideoPlaysWithAWarning)
{
    Client client(kPlayback);
    // The last argument leaves the sound out of the clip.
    ASSERT_EQ(client.open(makeFlagClip("clip.mp4", 0.4, false)), 0);
    EXPECT_EQ(client.warnings(), std::vector<int>({IMMCU::WARNING_ENVIRONMENT_CAPABLE}));
    ASSERT_TRUE(client.run());
    EXPECT_TRUE(client.hasCompleted());
}

TEST(Playback, WithoutASoundDeviceOnlyVideoPlays)
{
    const auto restore = useSoundDevice("missing");
    Client video(kPlayback);
    ASSERT_EQ(video.open(makeFlagClip("clip.mp4", 0.4)), 0);
    EXPECT_EQ(video.warnings(), std::vector<int>({IMMCU::WARNING_AUDIO_DEVICE}));
    ASSERT_TRUE(video.run());
    EXPECT_TRUE(video.hasCompleted());

    // A tone has no pictures to fall back on, so opening fails instead of giving a warning.
    EXPECT_EQ(Client(kPlayback).open(makeTone("tone.wav")), IMMCU::ERROR_OUTOFRESOURCE);
}

TEST(Playback, FirstVolumeRequestIsAppliedWhateverItIs)
{
    // A constant level of half the full scale, so a single sample is enough to tell the gain.
    const QString source =
        makeMedia("level.wav", {"-f", "lavfi", "-i", "aevalsrc=0.5:d=0.3:s=8000"});
    const QString heard = scratchPath("heard.raw");
    {
        // The block ends before the file is read, so by then the client has been destroyed and the
        // variable restored.
        const auto restore = useSoundDevice("file:FILE=" + heard + ",FORMAT=raw");
        Client client(kPlayback);
        ASSERT_EQ(client.open(source), 0);
        ASSERT_EQ(client.set(u"destination.playback.volume", 90), 0);
        ASSERT_TRUE(client.run());
    }
    const QByteArray pcm = readFile(heard);
    ASSERT_FALSE(pcm.isEmpty());
    // Half of the 16-bit scale is 16384, and 5 dB less is a factor of 10^(-5/20), or 0.5623, which
    // gives about 9213 for a volume of 90.
    const double fiveDecibelsLess = 16384 * 0.5623;
    EXPECT_NEAR(*reinterpret_cast<const std::int16_t*>(pcm.constData()), fiveDecibelsLess, 2);
}

TEST(Playback, NeedsASurface)
{
    Client client(kPlayback);
    // The cast makes the argument a void pointer; a bare nullptr would have a type of its own.
    // Even a source with sound alone is refused without the handle.
    setParameter(client.unit(), u"process.handle", static_cast<void*>(nullptr));
    EXPECT_EQ(client.open(makeTone("tone.wav")), IMMCU::ERROR_FATAL);
}

TEST(Playback, MidiSongIsSynthesizedToItsEnd)
{
    const QString heard = scratchPath("song.raw");
    std::chrono::steady_clock::duration took;
    {
        const auto restore = useSoundDevice("file:FILE=" + heard + ",FORMAT=raw");
        Client client(kPlayback);
        ASSERT_EQ(client.open(makeMidiSong("song.mid")), 0);
        EXPECT_EQ(client.integer(u"source.duration"), 1500);
        // Only that the song has no pictures.
        EXPECT_EQ(client.warnings(), std::vector<int>({IMMCU::WARNING_ENVIRONMENT_CAPABLE}));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(client.run());
        took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(client.hasCompleted());
    }
    // In step with the graph's clock, not as fast as the synthesiser goes.
    EXPECT_GE(took, std::chrono::milliseconds(1400));

    // 48 kHz stereo: the chord, a rest in which it dies away, then the last note.
    const QByteArray pcm = readFile(heard);
    const std::span samples(reinterpret_cast<const std::int16_t*>(pcm.constData()),
                            std::size_t(pcm.size() / 2));
    ASSERT_NEAR(double(samples.size()), 1.5 * 48000 * 2, 48000 * 2 * 0.1);
    // Takes its limits in seconds, at 96000 samples each for both channels together. Widening to
    // int before abs() leaves room for the magnitude of -32768.
    const auto loudest = [&](double from, double to) {
        const auto part =
            samples.subspan(std::size_t(from * 96000), std::size_t((to - from) * 96000));
        return std::ranges::max(part | std::views::transform([](std::int16_t sample) {
                                    return std::abs(int(sample));
                                }));
    };
    EXPECT_GT(loudest(0.05, 0.45), 1000);
    EXPECT_GT(loudest(1.05, 1.45), 1000);
    // The last 50 ms of the rest must have dropped below a quarter of the chord's peak.
    EXPECT_LT(loudest(0.95, 1.0), loudest(0.05, 0.45) / 4);
}

TEST(Playback, MidiSongNeedsASoundDevice)
{
    const auto restore = useSoundDevice("missing");
    EXPECT_EQ(Client(kPlayback).open(makeMidiSong("song.mid")), IMMCU::ERROR_OUTOFRESOURCE);
}

TEST(Playback, MidiSongPlaysFromWhereItWasSoughtTo)
{
    const QString heard = scratchPath("sought.raw");
    {
        const auto restore = useSoundDevice("file:FILE=" + heard + ",FORMAT=raw");
        Client client(kPlayback);
        ASSERT_EQ(client.open(makeMidiSong("song.mid")), 0);
        ASSERT_EQ(client.set(u"process.control.seek", 1000), 0);
        ASSERT_TRUE(client.run());
        EXPECT_TRUE(client.hasCompleted());
    }
    // Only the last note, from its start.
    const QByteArray pcm = readFile(heard);
    const std::span samples(reinterpret_cast<const std::int16_t*>(pcm.constData()),
                            std::size_t(pcm.size() / 2));
    // From 1000 ms to the end at 1500 ms leaves 48000 samples, give or take 9600. At least 38400
    // are thus present when the first 20000 are taken below.
    ASSERT_NEAR(double(samples.size()), 0.5 * 48000 * 2, 48000 * 2 * 0.1);
    EXPECT_GT(std::ranges::max(samples.first(20000)), 1000);
}
