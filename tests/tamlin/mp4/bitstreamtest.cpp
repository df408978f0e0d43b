/*
 * Feeds the codec helpers short streams written out by hand and compares the fields they read or
 * the bytes they produce. Text of ones and zeros is packed into headers whose fields do not end on
 * byte boundaries, and units are strung together behind start codes. The AVC tests use one object
 * for several calls where its memory of parameter sets matters; the others look at single headers.
 */
#include "tamlin/bitstream/avcutils.h"
#include "tamlin/bitstream/h263utils.h"
#include "tamlin/bitstream/mp3utils.h"
#include "tamlin/bitstream/mpeg4utils.h"

#include <gtest/gtest.h>

namespace tamlin {
namespace {

/// Packs a text of ones and zeros; blanks are for the eye.
Bytes bits(std::string text)
{
    std::erase(text, ' ');
    // Rounded up to whole bytes with the spare bits left at zero, so "101" becomes 0xA0.
    Bytes bytes((text.size() + 7) / 8);
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i / 8] |= (text[i] - '0') << (7 - i % 8);
    return bytes;
}

// Puts the three bytes 0, 0, 1 in front of each unit.
Bytes accessUnit(std::initializer_list<Bytes> units)
{
    ByteWriter stream;
    for (const Bytes& unit : units)
        stream.number(1, 3).append(unit);
    return stream.take();
}

// 720 x 576, interlaced, with an emulation prevention byte behind the constraints and the level.
const Bytes kSequenceSet = bits("01100111 01001101 00000000 00000000 00000011"
                                "1 1 011 010 0 00000101101 000010010 0 1");
const Bytes kPictureSet = {0x68, 0xCE};
const Bytes kSlice = {0x65, 1, 2, 3};

TEST(Avc, MovesParameterSetsIntoTheRecordAndBack)
{
    const Bytes stream = accessUnit({kSequenceSet, kPictureSet, kSlice});
    const auto sample = CAVCUtils().toLengthPrefixed(stream);
    ASSERT_TRUE(sample);
    // Only the slice stays in the sample, behind a two-byte length of 4.
    EXPECT_EQ(sample->bytes, (Bytes{0, 4, 0x65, 1, 2, 3}));

    CAVCUtils reader;
    const auto info = reader.videoInfo(sample->record);
    // The width field holds 44, so 45 macroblocks of 16 make 720. The height field holds 17, and
    // interlaced coding doubles its unit: 18 x 32 = 576.
    EXPECT_EQ(std::tuple(info.width, info.height, info.profile),
              std::tuple(720, 576, CAVCUtils::Profile::Main));
    // The sample holds just the slice; the sets put in front of it come from the record this same
    // reader was given.
    EXPECT_EQ(reader.toStartCodes(sample->bytes, true), stream);
    // A length of 5 with one byte left yields no output at all.
    EXPECT_EQ(reader.toStartCodes(Bytes{0, 5, 1}, true), Bytes());
}

TEST(Avc, KeepsAChangedParameterSetInTheSample)
{
    CAVCUtils writer;
    writer.toLengthPrefixed(accessUnit({kSequenceSet, kPictureSet}));
    EXPECT_EQ(writer.toLengthPrefixed(accessUnit({kPictureSet}))->bytes, Bytes());
    EXPECT_EQ(writer.toLengthPrefixed(accessUnit({{0x68, 1}}))->bytes, (Bytes{0, 2, 0x68, 1}));
    // Equal to the set first stored, yet written again because a different one came in between.
    EXPECT_EQ(writer.toLengthPrefixed(accessUnit({kPictureSet}))->bytes, (Bytes{0, 2, 0x68, 0xCE}));
}

TEST(Avc, RefusesAUnitTooLongForItsLengthField)
{
    EXPECT_TRUE(CAVCUtils().toLengthPrefixed(accessUnit({Bytes(65535, 0x65)})));
    // Two length bytes reach 65535; one more byte would wrap to 0.
    EXPECT_FALSE(CAVCUtils().toLengthPrefixed(accessUnit({Bytes(65536, 0x65)})));
}

TEST(H263, ReadsStandardAndCustomSizes)
{
    using enum CH263Utils::Kind;
    const std::string start = "0000000000000000100000 00000000 10000 ";
    // The two nine-bit numbers are 99 and 60: (99 + 1) x 4 = 400 wide and 60 x 4 = 240 high.
    const std::string custom = "000000001 0 0001 001100011 1 000111100";
    // The second and third header differ in a single mode bit, which alone changes the kind. The
    // last has no start code.
    const std::tuple<std::string, int, int, CH263Utils::Kind> cases[] = {
        {start + "010", 176, 144, Baseline},
        {start + "111 001 110 000000000001000" + custom, 400, 240, Baseline},
        {start + "111 001 110 000100000001000" + custom, 400, 240, OptionalModes},
        {start + "111 001 000", 0, 0, Unusable},
        {std::string(32, '1'), 0, 0, Unusable},
    };
    for (const auto& [header, width, height, kind] : cases) {
        const auto picture = CH263Utils::parsePictureHeader(bits(header));
        EXPECT_EQ(std::tie(picture.width, picture.height, picture.kind),
                  std::tie(width, height, kind));
    }
    // The bits 111 announce an extended header, and the data ends right there.
    EXPECT_THROW(CH263Utils::parsePictureHeader(bits(start + "111")), MalformedData);
}

TEST(Mpeg4, ReportsAConfigurationThatEndsEarly)
{
    const Bytes frame = {0, 0, 1, 0xB0, 1, 0, 0, 1, 0xB6, 9};
    // The configuration is what precedes the frame's own start code, five bytes in. Parsed alone
    // it reports 15, not the 1 it carries.
    EXPECT_EQ(CMPEG4Utils::configLength(frame), 5u);
    EXPECT_EQ(CMPEG4Utils::parseConfig(ByteView(frame).first(5)).profileLevel, 15);
}

TEST(Mp3, FindsHeadersAndTheirFrameLengths)
{
    CMP3Utils utils;
    // At offset 0 the sync bits fit, but the third byte, 0xFB, holds the invalid bitrate index 15.
    EXPECT_EQ(utils.findHeader(Bytes{0xFF, 0xFF, 0xFB, 0x92, 0x00}), 1u);
    // 144 x 128000 / 44100 is 417 whole bytes, plus one of padding.
    EXPECT_EQ(utils.header().frameLength, 418);

    const Bytes monoThenStereo = {0xFF, 0xFB, 0x90, 0xC0, 0xFF, 0xFB, 0x90, 0x00};
    // With the flag set, the mono header at 0 is passed over for the stereo one.
    EXPECT_EQ(utils.findHeader(monoThenStereo, true), 4u);
    EXPECT_EQ(utils.findHeader(monoThenStereo), 0u);
    EXPECT_EQ(utils.header().channels, 1);
    EXPECT_FALSE(CMP3Utils::parseHeader(0xFFFB0000)) << "free format";
}

} // namespace
} // namespace tamlin
