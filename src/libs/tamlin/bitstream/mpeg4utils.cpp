/*
 * Finds where the configuration of an MPEG-4 Visual frame ends, and reads the profile and the
 * picture size from it. parseConfig passes one bit reader through the helpers in stream order, so
 * each must consume exactly its own fields or the later ones are read from the wrong bits. The
 * size comes last, behind the layer's kind and its timing.
 */
#include "tamlin/bitstream/mpeg4utils.h"

#include "tamlin/bitstream/bitbuffer.h"

#include <bit>

namespace tamlin {
namespace {

constexpr std::uint32_t kStartCodePrefix = 0x000001;
constexpr std::uint32_t kUserDataStartCode = 0x000001B2;
constexpr std::uint32_t kGroupOfVopsStartCode = 0x000001B3;
constexpr std::uint32_t kVopStartCode = 0x000001B6;
constexpr int kStartCodeBits = 32;

// Expects the reader on a byte boundary at a start code, and steps over that one first. The search
// then moves by whole bytes.
void skipToNextStartCode(CBitBuffer& bits)
{
    bits.skipBits(kStartCodeBits);
    while (bits.peekBits(24) != kStartCodePrefix)
        bits.skipBits(8);
}

void skipUserData(CBitBuffer& bits)
{
    while (bits.peekBits(kStartCodeBits) == kUserDataStartCode)
        skipToNextStartCode(bits);
}

/// False when the object is not a video.
bool readVisualObject(CBitBuffer& bits)
{
    constexpr std::uint32_t kVideoObject = 1;

    bits.skipBits(kStartCodeBits);
    if (bits.getFlag()) // is_visual_object_identifier
        bits.skipBits(7);
    if (bits.getBits(4) != kVideoObject)
        return false;
    if (bits.getFlag()) { // video_signal_type
        bits.skipBits(4);
        if (bits.getFlag()) // colour_description
            bits.skipBits(24);
    }
    // skipUserData compares the 32 bits at the current position, so the reader must be back on a
    // byte boundary.
    while (!bits.isByteAligned())
        bits.skipBits(1);
    return true;
}

/// Reads a video object layer up to its shape. True when it is a simple, rectangular one.
bool readLayerKind(CBitBuffer& bits)
{
    constexpr std::uint32_t kSimpleObject = 1;
    constexpr std::uint32_t kExtendedAspectRatio = 15;
    constexpr std::uint32_t kRectangular = 0;

    bits.skipBits(1); // random_accessible_vol
    // The verdict is kept until the end, because the fields in between must be consumed before the
    // timing and the size can be read.
    bool simple = bits.getBits(8) == kSimpleObject;
    if (bits.getFlag()) {               // is_object_layer_identifier
        simple &= bits.getBits(4) == 1; // video_object_layer_verid
        bits.skipBits(3);
    }
    if (bits.getBits(4) == kExtendedAspectRatio)
        bits.skipBits(16);
    if (bits.getFlag()) { // vol_control_parameters
        bits.skipBits(3);
        if (bits.getFlag()) // vbv_parameters
            bits.skipBits(79);
    }
    // The shape is the left operand so that its two bits are consumed even when the object is not
    // simple.
    return bits.getBits(2) == kRectangular && simple;
}

int readAfterMarker(CBitBuffer& bits, int count)
{
    bits.skipBits(1);
    return int(bits.getBits(count));
}

void skipTiming(CBitBuffer& bits)
{
    const int resolution = readAfterMarker(bits, 16);
    // The increment takes as many bits as the largest value below the resolution, and at least
    // one: for 30 that is 29, so 5 bits.
    if (readAfterMarker(bits, 1)) // fixed_vop_rate
        bits.skipBits(int(std::bit_width(unsigned(std::max(1, resolution - 1)))));
}

} // namespace

std::size_t CMPEG4Utils::configLength(ByteView frame)
{
    // All ones, so that no start code can match before four real bytes have been shifted in.
    std::uint32_t window = ~0u;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        window = window << 8 | frame[i];
        // The match is complete at the code's last byte. With 40 bytes of headers the code fills
        // bytes 40 to 43, and i - 3 gives 40.
        if (window == kGroupOfVopsStartCode || window == kVopStartCode)
            return i - 3;
    }
    return 0;
}

CMPEG4Utils::Config CMPEG4Utils::parseConfig(ByteView config)
{
    try {
        CBitBuffer bits(config);
        bits.skipBits(kStartCodeBits);
        Config result;
        result.profileLevel = int(bits.getBits(8));
        skipUserData(bits);
        if (!readVisualObject(bits))
            return {};

        skipUserData(bits);
        bits.skipBits(2 * kStartCodeBits); // of the video object and of its layer
        // The size is still read, so a caller learns it for a stream of another profile too.
        if (!readLayerKind(bits))
            result.profileLevel = kNotSimpleProfile;
        skipTiming(bits);
        result.width = readAfterMarker(bits, 13);
        result.height = readAfterMarker(bits, 13);
        return result;
    } catch (const MalformedData&) {
        // A size or profile read before the data ran out is dropped; kIncomplete tells this case
        // from an object that is not a video.
        return {0, 0, kIncomplete};
    }
}

} // namespace tamlin
