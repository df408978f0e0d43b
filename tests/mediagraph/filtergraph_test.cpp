/*
 * Plays small generated media files through real filter graphs and checks what reaches a recording
 * surface or a sound file. Playback builds the chain from source to renderers, and the tests then
 * drive its graph with Run, Pause, Stop and seeks. Completion is learnt from the graph's event
 * queue, and frames from the surface. Loading and the reference clock are also tested alone,
 * without a graph.
 */
#include "mediagraph/filtergraph.h"
#include "mediagraph/filterlibrary.h"
#include "support/files.h"
#include "support/media.h"
#include "support/recordingsurface.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mediagraph;

namespace {

/// Source, decoders and renderers for one file.
struct Playback
{
    explicit Playback(const QString& file)
    {
        FilterPtr source;
        EXPECT_EQ(graph.AddSourceFilter(file.toStdString(), "Source", source), kOk);
        // Each stream gets its own decoder and renderer; a pin not named "Video" is treated as
        // sound.
        for (CBaseOutputPin* pin : source->outputPins()) {
            const bool isVideo = pin->name() == "Video";
            auto decoder = append(*pin, isVideo ? classes::kVideoDecoder : classes::kAudioDecoder);
            append(*decoder->outputPins().front(),
                   isVideo ? classes::kVideoRenderer : classes::kSoundRenderer);
        }
        graph.put_Owner(&surface);
    }

    FilterPtr append(CBaseOutputPin& pin, const Guid& classId)
    {
        FilterPtr filter;
        EXPECT_EQ(createFilter(classId, filter), kOk);
        graph.AddFilter(filter, "Filter");
        EXPECT_EQ(pin.Connect(*filter->inputPins().front()), kOk);
        return filter;
    }

    // State changes are skipped and the first other event decides. If none arrives within the
    // patience, the answer is false, so a stalled graph cannot hang the test.
    bool completes()
    {
        while (const auto event = graph.events().GetEvent(support::kPatience)) {
            if (event->code != EventCode::StateChange)
                return event->code == EventCode::Complete;
        }
        return false;
    }

    // Declared before the graph and therefore destroyed after it, so the graph never outlives the
    // surface it was given.
    support::RecordingSurface surface;
    FilterGraph graph;
};

Status load(const QString& file)
{
    FilterPtr source;
    return loadFileSource(file.toStdString(), source);
}

/// The loudest sample that playing a steady level leaves on the device.
int peakAtVolume(int volume)
{
    const QString file =
        support::makeMedia("level.wav", {"-f", "lavfi", "-i", "aevalsrc=0.5:d=0.3:s=8000"});
    const QString heard = support::scratchPath(QString("heard%1.raw").arg(volume));
    qputenv("KAVREL_SOUND_DEVICE", QString("file:FILE=%1,FORMAT=raw").arg(heard).toUtf8());
    {
        // The inner block destroys the graph before the file is read back, and the device variable
        // is set ahead of it because the renderer is created here.
        Playback playback(file);
        playback.graph.put_Volume(volume);
        playback.graph.Run();
        EXPECT_TRUE(playback.completes());
    }
    qputenv("KAVREL_SOUND_DEVICE", "null");

    const QByteArray pcm = support::readFile(heard);
    // 0.3 seconds at 8000 samples a second are 2400 samples of two bytes each.
    EXPECT_EQ(pcm.size(), 2400 * 2);
    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
    // An empty recording gives -1, as there would be no largest sample to dereference.
    return pcm.isEmpty() ? -1 : *std::max_element(samples, samples + pcm.size() / 2);
}

} // namespace

TEST(FileSource, RefusesWhatIsNotALocalMediaFile)
{
    const QString clip = support::makeClip("clip.ts");
    const QByteArray list =
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1,\n" + clip.toUtf8()
        + "\n#EXT-X-ENDLIST\n";

    EXPECT_EQ(load(clip), kOk);
    // The clip exists, but the prefix must be taken as part of a file name and not as a protocol.
    EXPECT_EQ(load("concat:" + clip), kNotFound);
    EXPECT_EQ(load(support::scratchPath()), kNotFound);
    EXPECT_EQ(load(support::writeFile("list.m3u8", list)), kUnknownFileType);
    // The content decides here: the .avi ending does not get a script accepted.
    EXPECT_EQ(load(support::writeFile("list.avi", "ffconcat version 1.0\nfile clip.ts\n")),
              kUnknownFileType);
    EXPECT_TRUE(failed(load(support::writeFile("text.mp3", QByteArray("words ").repeated(500)))));
}

TEST(FileSource, GivesTheSongOfAMidiFileAndRefusesADamagedOne)
{
    FilterPtr source;
    ASSERT_EQ(loadFileSource(support::makeMidiSong("song.mid").toStdString(), source), kOk);
    ASSERT_EQ(source->outputPins().size(), 1u);
    EXPECT_EQ(source->outputPins().front()->GetDuration(), 1500 * kMillisecond);

    QByteArray damaged = support::midiSong();
    damaged.truncate(damaged.size() - 3);
    EXPECT_EQ(load(support::writeFile("damaged.mid", damaged)), kInvalidFileFormat);
    EXPECT_EQ(load(support::writeFile("empty.mid", "")), kUnknownFileType);
}

TEST(FileSource, LoadThatIsCancelledAtAnyPointFails)
{
    const std::string clip = support::makeClip("clip.mp4").toStdString();
    // Round n lets n checks pass and cancels at the next, so each point of cancellation is tried
    // in turn. The loop ends with the first load that needs no more checks than that.
    for (int patience = 0;; ++patience) {
        int checks = 0;
        FilterPtr source;
        const Status status = loadFileSource(clip, source, [&] { return ++checks > patience; });
        ASSERT_EQ(status, checks > patience ? kAborted : kOk) << patience;
        if (status == kOk)
            break;
    }
}

TEST(FilterGraph, SeekDuringAPauseShowsTheFrameSoughtTo)
{
    for (const char* name : {"clip.mp4", "clip.avi", "clip.wmv", "clip.mpg"}) {
        SCOPED_TRACE(name);
        Playback playback(support::makeClip(name, {.seconds = 6, .frameRate = 25, .options = {}}));
        playback.graph.Pause();
        for (const int target : {4000, 1520, 0}) {
            // Counted before the seek, so a frame shown earlier cannot satisfy the wait.
            const auto shown = playback.surface.frames().size();
            ASSERT_EQ(playback.graph.SetPositions(target * kMillisecond), kOk);
            EXPECT_TRUE(support::waitUntil([&] {
                return playback.surface.frames().size() > shown
                       && std::abs(playback.surface.lastTime() - target) <= 80;
            }));
            // The reported position must be exact, while the frame may be 80 ms off, which is two
            // frames at 25 a second.
            EXPECT_EQ(playback.graph.GetCurrentPosition(), target * kMillisecond);
        }
    }
}

TEST(FilterGraph, PlaysInRealTimeAndStartsOverAfterTheEnd)
{
    Playback playback(support::makeClip("clip.mp4", {.seconds = 0.6, .options = {}}));
    for (int run = 0; run < 2; ++run) {
        const auto shown = playback.surface.frames().size();
        const auto start = std::chrono::steady_clock::now();
        playback.graph.Run();
        ASSERT_TRUE(playback.completes());
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(590));
        playback.graph.Stop();
        // Index `shown` is the first frame of this run, so the second round proves that playing
        // starts again from 0.
        EXPECT_EQ(playback.surface.frames().at(shown).timeMs, 0);
    }
}

TEST(FilterGraph, SeekBeyondTheEndCompletes)
{
    Playback playback(support::makeClip("clip.mp4", {.seconds = 30, .options = {}}));
    playback.graph.Run();
    playback.graph.SetPositions(100 * kSecond);
    EXPECT_TRUE(playback.completes());
}

TEST(SoundRenderer, PlaysEverySampleAtTheVolumeAsked)
{
    // A level of 0.5 is 0.5 * 32768 = 16384. Volume counts in hundredths of a decibel, so -2000 is
    // -20 dB, a tenth of that: 1638.
    EXPECT_EQ(peakAtVolume(0), 16384);
    EXPECT_NEAR(peakAtVolume(-2000), 1638, 1);
    EXPECT_EQ(peakAtVolume(IBasicAudio::kSilence), 0);
}

TEST(ReferenceClock, StandsStillUntilEveryRendererIsReady)
{
    ReferenceClock clock;
    // Just the addresses matter, as two distinct keys for the renderers.
    const int sound = 0;
    const int picture = 0;
    clock.expect(&sound);
    clock.expect(&picture);
    clock.setRunning(true);
    clock.markReady(&sound);
    clock.adjust(kSecond);
    EXPECT_EQ(clock.GetTime(), 0);

    clock.markReady(&picture);
    // With both ready the adjustment takes effect, so waiting for the one-hour mark returns
    // without an hour passing.
    clock.adjust(3600 * kSecond);
    EXPECT_TRUE(clock.waitUntil(3600 * kSecond, {}));
}
