/*
 * Converts generated clips and sounds and examines the files with outside tools. Most tests call
 * Client::convert(), which opens, configures and runs in one go; those that need a context, a
 * second location or an early close take these steps singly. Success is judged by codec, size,
 * frame count, length and pitch, and failure by the one error reported and by the files left on
 * disk.
 */
#include "client.h"

#include "support/files.h"
#include "support/media.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tamlin;
using namespace support;

namespace {

constexpr auto kConvert = IMMCU::PROCESS_TYPE_CONVERT;

const Client::Settings kPhoneVideo = {{u"destination.video.framerate", 15},
                                      {u"destination.video.bitrate", 196608},
                                      {u"destination.video.width", 320},
                                      {u"destination.video.height", 240}};

// The variant turns both numbers and strings into text, since the probe reports the width as a
// number but the frame count as a string. A missing field gives an empty text.
std::string textOf(const QJsonObject& stream, const char* field)
{
    return stream[QLatin1String(field)].toVariant().toString().toStdString();
}

/// Chooses a configuration context the way a client does: reads it as a list and writes it back.
int chooseContext(Client& client, std::u16string_view description)
{
    // Tries the keys E0000 to E0009 in turn and takes the first whose description matches.
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const std::u16string key = std::u16string(u"process.configurationContext.E000") + digit;
        const ParameterCopy entry = readParameter(client.unit(), key.c_str());
        // The description can be null, so it is tested before the comparison.
        if (!entry || !entry->getDescription() || entry->getDescription() != description)
            continue;

        ParameterElement list(ParameterElement::PARAMETER_LIST);
        // The call receives the address of this pointer, so what follows works with `head` and not
        // with `list`.
        ParameterElement* head = &list;
        client->getParameters(key.c_str(), &head);
        // The result is kept until the elements have been freed, so they are released whether or
        // not the unit accepts them.
        const int result = client->setParameters(key.c_str(), head);
        client->freeParameters(head);
        return result;
    }
    return IMMCU::ERROR_NOTFOUND;
}

// The parameter is a file name, and its suffix decides the container of the source.
class VideoConversion : public testing::TestWithParam<const char*>
{
};

} // namespace

TEST_P(VideoConversion, GivesBaselineAndAacOfTheSameLength)
{
    const QString source = makeClip(GetParam(), {3, {640, 480}, 25, true, {}});
    const QString target = scratchPath("out.mp4");
    Client client(kConvert);
    ASSERT_TRUE(client.convert(source, target, kPhoneVideo));
    // The whole course of a conversion with repetitions removed. run() returns only after
    // "stopped", which is the final 0.
    EXPECT_EQ(client.statuses(), std::vector({1, 2, 3, 0}));

    const Probe result = probe(target);
    EXPECT_EQ(textOf(result.video, "profile"), "Constrained Baseline");
    EXPECT_EQ(textOf(result.video, "width") + "x" + textOf(result.video, "height"), "320x240");
    // Three seconds at 15 frames per second, down from the 75 frames of the source.
    EXPECT_NEAR(std::stoi(textOf(result.video, "nb_frames")), 45, 1);
    EXPECT_EQ(textOf(result.audio, "codec_name"), "aac");
    EXPECT_NEAR(result.seconds, 3, 0.15);
    EXPECT_NEAR(pitchOf(target), 440, 6);
    EXPECT_EQ(decodingErrors(target), "");

    const QByteArray bytes = readFile(target);
    // An MP4 file starts with a four-byte size and the type "ftyp", so the brand stands at byte 8.
    EXPECT_EQ(bytes.mid(8, 4), "mp42");
    // With the index ahead of the media data, a player can start before it has the whole file.
    EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat"));
}

INSTANTIATE_TEST_SUITE_P(From, VideoConversion,
                         testing::Values("in.avi", "in.mpg", "in.wmv", "in.mov", "in.mp4"));

TEST(Conversion, KeepsEveryFrameAndEvensAnOddSize)
{
    for (const char* name : {"in.mp4", "in.mov"}) {
        SCOPED_TRACE(name);
        const QString target = scratchPath("out.mp4");
        Client client(kConvert);
        ASSERT_TRUE(client.convert(makeClip(name, {2, {322, 242}, 50, false, {}}), target,
                                   {{u"destination.video.width", 161}}));
        const Probe result = probe(target);
        // Two seconds at 50 frames per second with no rate asked for, so none may be dropped or
        // doubled.
        EXPECT_EQ(textOf(result.video, "nb_frames"), "100");
        // The width of 161 is rounded down to an even number, and the height, which was not set,
        // stays that of the source.
        EXPECT_EQ(textOf(result.video, "width") + "x" + textOf(result.video, "height"), "160x242");
        EXPECT_TRUE(result.audio.isEmpty());
    }
}

TEST(Conversion, MovieKeepsItsColoursUpright)
{
    const QString target = scratchPath("out.3gp");
    ASSERT_TRUE(Client(kConvert).convert(makeFlagClip("in.mov", 1), target));
    const QByteArray rgb = run("ffmpeg", {"-v", "error", "-i", target, "-frames:v", "1", "-pix_fmt",
                                          "rgb24", "-f", "rawvideo", "-"})
                               .output;
    ASSERT_FALSE(rgb.isEmpty());
    // In rgb24 the first byte is the red of the top left pixel and the last the blue of the bottom
    // right one. The clip is red above blue, so a flipped picture or swapped colours would fail.
    EXPECT_GT(quint8(rgb.front()), 200);
    EXPECT_GT(quint8(rgb.back()), 200);
}

TEST(Conversion, SoundKeepsItsPitch)
{
    const QString cover =
        makeMedia("cover.png", {"-f", "lavfi", "-i", "color=s=64x64", "-frames:v", "1"});
    // The second source carries a cover picture as an extra video stream, which must not get in
    // the way of the sound. The third has to be brought down from six channels, 96 kHz and 24
    // bits.
    const QString sources[] = {
        makeTone("in.wav", 2),
        makeMedia("in.mp3", {"-i", makeTone("tone.wav", 2), "-i", cover, "-map", "0", "-map", "1"}),
        makeTone("six.wav", 2, {"-ac", "6", "-ar", "96000", "-c:a", "pcm_s24le"}),
    };
    // No codec is set, so the suffix alone decides, and the capital letters of M4A must not
    // matter.
    const std::pair<const char*, const char*> targets[] = {
        {"out.aac", "aac"}, {"out.M4A", "aac"}, {"out.amr", "amr_nb"}, {"out.awb", "amr_wb"}};

    for (const QString& source : sources) {
        for (const auto& [name, codec] : targets) {
            SCOPED_TRACE(source.toStdString() + " to " + name);
            const QString target = scratchPath(name);
            Client client(kConvert);
            ASSERT_TRUE(client.convert(source, target));
            EXPECT_TRUE(client.hasCompleted());
            EXPECT_EQ(textOf(probe(target).audio, "codec_name"), codec);
            EXPECT_NEAR(pitchOf(target), 440, 6);
        }
    }
}

TEST(Conversion, ContextWithACropGivesJustThatLength)
{
    const QString target = scratchPath("out.3gp");
    Client client(kConvert);
    ASSERT_EQ(client.open(makeClip("in.avi", {30, {320, 240}, 15, true, {}})), 0);
    ASSERT_EQ(chooseContext(client, u"3GP"), 0);
    // Set after the context has been written, and given in milliseconds: 5 s out of a source of
    // 30.
    client.set(u"destination.container.duration", 5000);
    ASSERT_EQ(client.setDestination(target), 0);
    ASSERT_TRUE(client.run());

    const Probe result = probe(target);
    EXPECT_EQ(textOf(result.video, "codec_name"), "h263");
    // The width comes from the context, as the source is 320 wide and the test sets no size.
    EXPECT_EQ(textOf(result.video, "width"), "176");
    EXPECT_EQ(textOf(result.audio, "codec_name"), "amr_nb");
    EXPECT_NEAR(result.seconds, 5, 0.2);
    EXPECT_EQ(decodingErrors(target), "");
}

TEST(Conversion, LocationMayBeSetAgain)
{
    const QString source = makeClip("in.avi");
    for (const QString suffix : {".mp4", ".3gp"}) {
        Client client(kConvert);
        ASSERT_EQ(client.open(source), 0);
        ASSERT_EQ(client.setDestination(scratchPath("first" + suffix)), 0);
        // Naming the destination creates the file at once, before anything runs. The second name
        // then has to take over as the target.
        EXPECT_TRUE(QFile::exists(scratchPath("first" + suffix)));
        ASSERT_EQ(client.setDestination(scratchPath("second" + suffix)), 0);
        ASSERT_TRUE(client.run());
        EXPECT_NEAR(probe(scratchPath("second" + suffix)).seconds, 1, 0.15);
    }
}

TEST(Conversion, FailuresAreErrorsAndNeverComplete)
{
    const QString clip = makeClip("in.mp4");
    const QByteArray original = readFile(clip);
    const QString text = writeFile("text.avi", QByteArray("Not a film. ").repeated(200));
    // /dev/full can be opened, but each write to it fails for lack of space, so this error appears
    // only once data is written.
    QFile::link("/dev/full", scratchPath("full.mp4"));

    // Each row fails at its own point: an unreadable source, an unknown suffix, a sound-only
    // target for a clip, a place where no file can be made, a full device, and a target that is
    // also the source.
    const std::tuple<QString, QString, int> cases[] = {
        {text, scratchPath("out.mp4"), IMMCU::ERROR_FATAL}, // The movie source tries last.
        {clip, scratchPath("out.xyz"), IMMCU::ERROR_NOTSUPPORTED},
        {clip, scratchPath("out.aac"), IMMCU::ERROR_NOTSUPPORTED},
        {clip, scratchPath("out.m4a"), IMMCU::ERROR_NOTSUPPORTED},
        {clip, "/proc/out.mp4", IMMCU::ERROR_OUTOFRESOURCE},
        {clip, scratchPath("full.mp4"), IMMCU::ERROR_OUTOFRESOURCE},
        {clip, clip, IMMCU::ERROR_OUTOFRESOURCE},
    };
    for (const auto& [source, target, error] : cases) {
        SCOPED_TRACE(target.toStdString());
        // A failed conversion may neither leave a new file behind nor remove one that was there,
        // such as the clip itself.
        const bool existed = QFile::exists(target);
        Client client(kConvert);
        EXPECT_FALSE(client.convert(source, target));
        // Exactly one error is expected, so a failure must not be reported again by later stages.
        EXPECT_EQ(client.errors(), std::vector({error}));
        EXPECT_FALSE(client.hasCompleted());
        EXPECT_EQ(QFile::exists(target), existed);
    }
    // The last case names the clip as its own target, and its contents must come through
    // unchanged.
    EXPECT_EQ(readFile(clip), original);
}

TEST(Conversion, CloseInTheMiddleLeavesAShorterValidFile)
{
    const QString piece = makeClip("piece.mp4", {2, {640, 480}, 25, true, {}});
    for (const char* name : {"long.mp4", "long.mov"}) {
        SCOPED_TRACE(name);
        // 300 repetitions after the first pass give about 602 s, copied without encoding. That is
        // long enough for the close to fall in the middle.
        const QString source = makeMedia(name, {"-stream_loop", "300", "-i", piece, "-c", "copy"});
        const QString target = scratchPath("out.mp4");
        Client client(kConvert);
        client.set(u"process.callback.resolution", 10000);
        ASSERT_EQ(client.open(source), 0);
        ASSERT_EQ(client.setDestination(target), 0);
        ASSERT_EQ(client->process(), 0);
        // Waits until some output is certain to exist. The lower bound of 0.4 s below allows for a
        // little that is lost at the cut.
        ASSERT_TRUE(waitUntil([&] { return client.integer(u"process.progress.position") > 500; }));
        EXPECT_EQ(client->close(), 0);

        EXPECT_FALSE(client.hasCompleted());
        // A length can be read only if close() has finished the file with its index.
        EXPECT_GT(probe(target).seconds, 0.4);
        EXPECT_LT(probe(target).seconds, 500);
    }
}

TEST(Conversion, PostProcessOfAnM4aLeavesItsMovieBoxFirst)
{
    const QString target = scratchPath("out.m4a");
    Client client(kConvert);
    ASSERT_EQ(client.open(makeTone("in.wav", 2)), 0);
    ASSERT_EQ(client.setDestination(target), 0);
    ASSERT_EQ(client.set(u"destination.m4a_postprocess", 1), 0);
    ASSERT_TRUE(client.run());
    // The file is examined only after close(), so any work left for closing is done by then.
    EXPECT_EQ(client->close(), 0);

    EXPECT_TRUE(client.errors().empty());
    const QByteArray file = readFile(target);
    EXPECT_LT(file.indexOf("moov"), file.indexOf("mdat"));
    EXPECT_NEAR(pitchOf(target), 440, 6);
}

TEST(Conversion, MidiSongIsNoSourceToConvert)
{
    Client client(kConvert);
    // The graph finds the song's MIDI stream and cannot render it; no other source reads it.
    EXPECT_EQ(client.open(makeMidiSong("song.mid")), IMMCU::ERROR_FATAL);
    // The refusal comes with a single warning that names the reason, so a client can tell it from
    // a broken file.
    EXPECT_EQ(client.warnings(), std::vector<int>({IMMCU::WARNING_ENVIRONMENT_NOTFOUND}));
}
