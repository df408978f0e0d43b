/*
 * Checks the rules applied around a conversion: what a record says about a source file, which
 * formats are offered for it, which attachments count as widely supported, and how problems are
 * worded. `describe` turns a file into a record or has to end with a given error code. The judging
 * of compatibility works on records filled by hand, so it needs no files.
 */
#include "conversionfixture.h"

#include "support/files.h"
#include "support/media.h"
#include "support/surroundings.h"
#include "tessaly/conversion/conversiondata_image.h"
#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"

#include <QImage>

using namespace conversiontest;

namespace {

// A flat colour is enough, since the test using it looks only at format, size and name.
QString writeImage(const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = support::scratchPath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

// Keeps the order of the options, so the comparisons below also fix the order in which they are
// offered.
QStringList namesOf(const QList<AudioFormatOption>& options)
{
    QStringList names;
    for (const AudioFormatOption& option : options)
        names.append(option.name);
    return names;
}

QStringList namesOf(const QList<VideoFormatOption>& options)
{
    QStringList names;
    for (const VideoFormatOption& option : options)
        names.append(option.name);
    return names;
}

// Sets only the two fields that the cases vary; all others keep their defaults.
CompatibilityResult judgedImage(int format, QSize size)
{
    CMEE_ConversionData_Image image;
    image.originalFormat = format;
    image.originalSize = size;
    return CMEE_ConversionUtils::CheckCoreCompatibility(&image, true);
}

class ConversionRules : public ConversionTest
{
};

} // namespace

TEST_F(ConversionRules, DescribeImagesWithoutDecodingThem)
{
    const auto png = describe<CMEE_ConversionData_Image>(0, writeImage("big.png", {3000, 2000}));
    EXPECT_EQ(png->originalFormat, CMEE_ConversionUtils::kImagePng);
    EXPECT_EQ(png->originalSize, QSize(3000, 2000));
    EXPECT_EQ(png->mimeType, "image/png");
    EXPECT_EQ(png->displayName, "big.png");
    EXPECT_FALSE(png->useOriginal);

    // The suffix is in capitals, so the recognition may not depend on case. The size comes from
    // the width and height attributes, and as an SVG cannot be converted, the original is
    // preselected.
    const QString svgPath = support::writeFile(
        "Drawing.SVG", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'/>");
    const auto svg = describe<CMEE_ConversionData_Image>(0, svgPath);
    EXPECT_EQ(svg->originalFormat, CMEE_ConversionUtils::kImageSvg);
    EXPECT_TRUE(svg->useOriginal);
    EXPECT_EQ(svg->originalSize, QSize(40, 30));
    EXPECT_FALSE(svg->isConvertible());
}

TEST_F(ConversionRules, RefuseBrokenImagesWithTheirCodes)
{
    // The last argument is the error code that describing has to end with. A broken SVG and a file
    // that is no image share one code, while a missing file has another.
    describe<CMEE_ConversionData_Image>(0, support::writeFile("broken.svg", "<svg"), -1, 23);
    describe<CMEE_ConversionData_Image>(0, support::writeFile("letter.doc", "Dear all"), -1, 23);
    describe<CMEE_ConversionData_Image>(0, support::scratchPath("missing.png"), -1, 6);
}

TEST_F(ConversionRules, LetACorruptJpegFailOnlyWhenItIsDecoded)
{
    // The last escape ends before the "j" because that is no hexadecimal digit; a following letter
    // from a to f would be taken into it. Describing accepts the file as a JPEG, and only the
    // conversion, which decodes it, fails.
    const QString path = support::writeFile("broken.jpg", "\xFF\xD8\xFF\xE0junk");
    const auto record = describe<CMEE_ConversionData_Image>(0, path);
    EXPECT_EQ(record->originalFormat, CMEE_ConversionUtils::kImageJpeg);
    const Outcome outcome = convert(path, *record);
    EXPECT_FALSE(outcome.result);
    ASSERT_EQ(outcome.errors.size(), 1);
    // Any code from 21 to 25 is accepted, so the test does not depend on which decoding error is
    // reported.
    EXPECT_GE(outcome.errors[0], 21);
    EXPECT_LE(outcome.errors[0], 25);
    EXPECT_TRUE(outcome.bytes.isEmpty());
}

TEST_F(ConversionRules, OfferTheEnginesFormatsForMusic)
{
    const auto wav = describe<CMEE_ConversionData_Music>(1, support::makeTone("tone.wav", 2), 8000);
    EXPECT_EQ(wav->originalFormat, 7);
    EXPECT_EQ(wav->mimeType, "audio/wav");
    EXPECT_EQ(wav->slideDuration, 8000);
    EXPECT_EQ(namesOf(wav->formatOptions), QStringList({"AMR", "AAC"}));
    EXPECT_TRUE(wav->formatOptions[0].key.startsWith("process.configurationContext."));
    // More than two means that at least three bitrates have to be offered.
    EXPECT_GT(wav->formatOptions[0].bitrates.size(), 2);

    // Four bytes are enough here, so describing does not need a playable file. The original is
    // preselected and no target format is offered.
    const auto midi =
        describe<CMEE_ConversionData_Music>(1, support::writeFile("song.mid", "MThd"));
    EXPECT_TRUE(midi->useOriginal);
    EXPECT_TRUE(midi->formatOptions.isEmpty());

    // Text under a sound's name and a real clip without a sound track are refused with different
    // codes.
    describe<CMEE_ConversionData_Music>(1, support::writeFile("fake.mp3", "plain text"), -1, 50);
    const QString silent = support::makeClip("silent.avi", {1, {320, 240}, 15, false, {}});
    describe<CMEE_ConversionData_Music>(1, silent, -1, 49);
}

TEST_F(ConversionRules, OfferTheEnginesFormatsForVideo)
{
    const QString clip = support::makeClip("clip.mp4", {2, {640, 480}, 15, true, {}});
    const auto video = describe<CMEE_ConversionData_Video>(2, clip);
    EXPECT_EQ(video->originalFormat, 1);
    EXPECT_EQ(video->originalSize, QSize(640, 480));
    EXPECT_EQ(namesOf(video->formatOptions), QStringList({"3GP", "MP4"}));
    const VideoFormatOption& gp = video->formatOptions[0];
    // `value(0)` gives a default element when the list is empty, so a missing resolution fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(CMEE_ConversionUtils::DescriptionOf(gp.resolutions.value(0)), "176x144");
    EXPECT_FALSE(gp.videoBitrates.isEmpty());
    EXPECT_FALSE(gp.framerates.isEmpty());

    // The counterpart of the silent clip: a file with sound but no picture is refused as a video
    // with the same code.
    const QString sound = support::makeTone("sound.avi", 1);
    describe<CMEE_ConversionData_Video>(2, sound, -1, 49);
}

TEST_F(ConversionRules, JudgeWhatCommonPhonesShow)
{
    struct Case
    {
        int format;
        QSize size;
        bool formatOk;
        bool sizeOk;
    };
    // 1600x1200 is still accepted and one more pixel of width is not. A size of -1x-1 is not held
    // against the image. The last two rows show that format and size are judged independently:
    // format 2 fails with a small size that passes, format 3 fails together with its size.
    const Case cases[] = {{0, {1600, 1200}, true, true},
                          {0, {1601, 1200}, true, false},
                          {1, {-1, -1}, true, true},
                          {2, {20, 20}, false, true},
                          {3, {2000, 2000}, false, false}};
    for (const Case& entry : cases) {
        const CompatibilityResult result = judgedImage(entry.format, entry.size);
        EXPECT_EQ(result.isFormatCompatible(), entry.formatOk) << entry.format;
        EXPECT_EQ(result.isResolutionCompatible(), entry.sizeOk) << entry.size.width();
    }

    CMEE_ConversionData_Video video;
    video.originalFormat = 0;
    video.originalSize = QSize(352, 288);
    EXPECT_FALSE(
        CMEE_ConversionUtils::CheckCoreCompatibility(&video, true).isResolutionCompatible());
    // The clip was too large at 352x288; an empty size counts as no objection.
    video.originalSize = QSize(0, 0);
    EXPECT_TRUE(CMEE_ConversionUtils::CheckCoreCompatibility(&video, true).isCompatible());

    CMEE_ConversionData_Music music;
    music.originalFormat = 1;
    const CompatibilityResult midi = CMEE_ConversionUtils::CheckCoreCompatibility(&music, true);
    EXPECT_TRUE(midi.isCompatible());
    // A sound has no resolution, so that part stays unjudged and does not spoil the overall
    // verdict.
    EXPECT_EQ(midi.resolutionState, CompatibilityResult::kNotJudged);
}

TEST_F(ConversionRules, ExplainProblemsInWholeSentences)
{
    CompatibilityResult result;
    // Only the format is marked as a problem, so the sentence may not mention the resolution. The
    // question passed in is appended at the end.
    result.setFormatCompatible(false);
    result.setResolutionCompatible(true);
    EXPECT_EQ(CMEE_ConversionUtils::NotWidelySupportedMessage(result, "a.png", 0, "Go on?"),
              "The format of the attachment \"a.png\" is not widely supported. Some phone models "
              "may not be able to show the message. Go on?");
    EXPECT_EQ(CMEE_ConversionUtils::CannotAddMessage(23, "x.svg"),
              "The attachment \"x.svg\" cannot be added to message. Messages does not support "
              "this image format.");
    // The other tests use 0, 1 and 2 for images, music and video; 3 has no name and gives an empty
    // text.
    EXPECT_EQ(CMEE_ConversionUtils::AttachmentTypeName(3), "");
    EXPECT_EQ(CMEE_ConversionUtils::VideoResolutionFromName("640x360"), QSize(640, 360));
    EXPECT_EQ(CMEE_ConversionUtils::VideoResolutionFromName("keep source"),
              CMEE_ConversionUtils::kInvalidSize);
    // Filled by `AudioMimeType` through its second parameter, so it is checked only after that
    // call.
    QString extension;
    EXPECT_EQ(CMEE_ConversionUtils::AudioMimeType(CMEE_ConversionUtils::AudioFormatFromName("MIDI"),
                                                  extension),
              "audio/midi");
    EXPECT_EQ(extension, "mid");
}
