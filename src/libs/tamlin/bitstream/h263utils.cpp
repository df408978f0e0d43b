/*
 * Reads the size and the kind of an H.263 picture from the first bits of its frame.
 * parsePictureHeader looks at the start code and the three-bit source format, and readExtendedType
 * goes on with the same bit reader from where it stopped. A default Picture, of kind Unusable, is
 * the answer when the start code or the source format does not fit.
 */
#include "tamlin/bitstream/h263utils.h"

#include "tamlin/bitstream/bitbuffer.h"

#include <utility>

namespace tamlin {
namespace {

using Kind = CH263Utils::Kind;
using Picture = CH263Utils::Picture;

constexpr std::uint32_t kPictureStartCode = 0x20;
constexpr std::uint32_t kCustomFormat = 6;
constexpr std::uint32_t kNoOptionalMode = 8;

bool setStandardSize(Picture& picture, std::uint32_t sourceFormat)
{
    constexpr std::pair<int, int> kSizes[] = {
        {128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
    if (sourceFormat < 1 || sourceFormat > std::size(kSizes))
        return false;
    picture.width = kSizes[sourceFormat - 1].first;
    picture.height = kSizes[sourceFormat - 1].second;
    return true;
}

Picture readExtendedType(CBitBuffer& bits)
{
    Picture picture{.kind = Kind::OptionalModes};
    if (bits.getBits(3) == 1) { // UFEP: the options are present
        const std::uint32_t sourceFormat = bits.getBits(3);
        if (!setStandardSize(picture, sourceFormat) && sourceFormat != kCustomFormat)
            return {};
        if (bits.getBits(15) == kNoOptionalMode)
            picture.kind = Kind::Baseline;
    }

    bits.skipBits(9);   // MPPTYPE
    if (bits.getFlag()) // CPM
        bits.skipBits(2);

    // The width is still 0 when no standard size was set. The size then counts in steps of four
    // pixels: 43 and 36 give 176 x 144.
    if (picture.width == 0) {
        bits.skipBits(4); // pixel aspect ratio
        picture.width = 4 * int(bits.getBits(9)) + 4;
        bits.skipBits(1);
        picture.height = 4 * int(bits.getBits(9));
    }
    return picture;
}

} // namespace

Picture CH263Utils::parsePictureHeader(ByteView frame)
{
    CBitBuffer bits(frame);
    if (bits.getBits(22) != kPictureStartCode)
        return {};

    bits.skipBits(8 + 5); // the temporal reference and the first PTYPE bits
    Picture picture{.kind = Kind::Baseline};
    // Values outside 1 to 5 leave the picture alone and lead to the extended type, whose bits
    // follow directly.
    return setStandardSize(picture, bits.getBits(3)) ? picture : readExtendedType(bits);
}

} // namespace tamlin
