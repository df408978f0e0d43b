/*
 * Checks the conversion records by themselves, with no engine and no files: copying and cloning,
 * whether a record can be converted, and the output size it announces. The records are filled by
 * hand, and two helpers build the option lists that would otherwise describe the engine's formats.
 */
#include "tessaly/conversion/conversiondata_businesscard.h"
#include "tessaly/conversion/conversiondata_image.h"
#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"
#include "tessaly/conversion/conversionutils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Video sizes are read from the description, such as "128x96", while the audio bitrate is read
// from the integer value, such as 12200.
tamlin::ParameterElement choice(const char16_t* description, int value = 0)
{
    tamlin::ParameterElement element(value);
    element.setDescription(description);
    return element;
}

VideoFormatOption videoOption(int format, std::initializer_list<const char16_t*> resolutions)
{
    VideoFormatOption option;
    option.format = format;
    for (const char16_t* resolution : resolutions)
        option.resolutions.append(choice(resolution));
    return option;
}

} // namespace

TEST(ConversionRecords, CopyOnlyFromTheirOwnKindAndCloneWhole)
{
    CMEE_ConversionData_Image image;
    image.quality = 80;
    image.displayName = QStringLiteral("a.png");
    CMEE_ConversionData_Music music;
    music.displayName = QStringLiteral("b.wav");
    // Neither a record of another kind nor a null pointer may change anything, not even the
    // display name that both kinds have.
    image.copyFrom(&music);
    image.copyFrom(nullptr);
    EXPECT_EQ(image.displayName, "a.png");
    EXPECT_EQ(image.quality, 80);

    music.formatOptions.append(AudioFormatOption{
        QStringLiteral("AMR"), QStringLiteral("k"), 0, {choice(u"default", 12200)}});
    // The clone comes back as a raw pointer that the caller owns. The cast shows that it kept its
    // real type behind the base class.
    const std::unique_ptr<AMEE_ConversionData> copy(music.clone());
    auto* musicCopy = dynamic_cast<CMEE_ConversionData_Music*>(copy.get());
    ASSERT_NE(musicCopy, nullptr);
    EXPECT_EQ(musicCopy->displayName, "b.wav");
    ASSERT_EQ(musicCopy->formatOptions.size(), 1);
    EXPECT_EQ(musicCopy->formatOptions[0].bitrates[0].getIntegerValue(), 12200);
}

TEST(ConversionRecords, KnowWhetherTheyCanBeConverted)
{
    CMEE_ConversionData_Music music;
    EXPECT_FALSE(music.isConvertible());
    CMEE_ConversionData_Image svg;
    svg.originalFormat = CMEE_ConversionUtils::kImageSvg;
    EXPECT_FALSE(svg.isConvertible());
    EXPECT_TRUE(CMEE_ConversionData_Video().isConvertible());

    const CMEE_ConversionData_BusinessCard card;
    EXPECT_EQ(card.mimeType, "text/x-vCard");
    EXPECT_TRUE(card.hasPicture);
    EXPECT_TRUE(card.isConvertible());
}

TEST(ConversionRecords, GiveTheSizeOfTheirOutput)
{
    CMEE_ConversionData_Image image;
    image.resolutionChoice = CMEE_ConversionData_Image::OriginalSize;
    // As long as the original size is not known, keeping it gives the invalid size.
    EXPECT_EQ(image.effectiveSize(), CMEE_ConversionUtils::kInvalidSize);
    image.originalSize = QSize(3000, 2000);
    EXPECT_EQ(image.effectiveSize(), QSize(3000, 2000));
    image.resolutionChoice = CMEE_ConversionData_Image::Medium;
    // This is the box of the chosen resolution, not the fitted picture: converting a 3000x2000
    // image gives 640x427 inside it.
    EXPECT_EQ(image.effectiveSize(), QSize(640, 480));

    CMEE_ConversionData_Video video;
    video.originalSize = QSize(320, 240);
    // Both options have format 0, and the second is the one expected to be selected. Its first
    // entry stands for the original size, 320x240 here, and its second is parsed to 128x96.
    video.formatOptions = {videoOption(0, {u"176x144", u"352x288"}),
                           videoOption(0, {u"Keep Source", u"128x96"})};
    EXPECT_EQ(video.selectedOption(), &video.formatOptions[1]);
    EXPECT_EQ(video.effectiveSize(), QSize(320, 240));
    video.resolutionIndex = 1;
    EXPECT_EQ(video.effectiveSize(), QSize(128, 96));
    // The list has two entries, so index 2 is one past its end and must give the invalid size
    // instead of reading beyond it.
    video.resolutionIndex = 2;
    EXPECT_EQ(video.effectiveSize(), CMEE_ConversionUtils::kInvalidSize);
    video.format = 1;
    EXPECT_EQ(video.selectedOption(), nullptr);
}
