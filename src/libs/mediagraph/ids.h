/*
 * Defines the ids by which media types, format blocks and filter classes are matched. Ids for
 * codes and wave tags are computed by guidOfCode; the others are written out. They are compared as
 * whole values, so a changed digit makes a different id, and both sides of a connection or a
 * lookup must use the same constant.
 */
#pragma once

#include "platform/guid.h"

#include <cstdint>

namespace mediagraph {

using platform::Guid;

/// The id that stands for a four-character code or a wave format tag.
constexpr Guid guidOfCode(std::uint32_t code)
{
    // Only the first field varies. Tag 1 becomes 00000001-0000-0010-8000-00AA00389B71.
    return {code, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

// Takes exactly four characters and the terminating zero; a literal of another length does not
// compile.
constexpr Guid guidOfCode(const char (&code)[5])
{
    // The first character lands in the lowest byte, so "YUY2" becomes 0x32595559. Characters must
    // be ASCII, as a negative char would spread its sign bits over the higher bytes.
    return guidOfCode(std::uint32_t(code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24));
}

namespace majortypes {
constexpr Guid kAudio = guidOfCode("auds");
constexpr Guid kVideo = guidOfCode("vids");
constexpr Guid kMidi = guidOfCode("mids");
// Not derived from a code: its tail differs from the one that guidOfCode appends.
constexpr Guid kStream = Guid::of("{E436EB83-524F-11CE-9F53-0020AF0BA770}");
} // namespace majortypes

namespace subtypes {
// Uses the numeric overload; the tag is the same 1 that MediaType::pcm16 writes into its wave
// format.
constexpr Guid kPcm = guidOfCode(1);
constexpr Guid kYuy2 = guidOfCode("YUY2");
// The RGB ids differ only in the last digit of the first field, and 565 comes before 555.
constexpr Guid kRgb8 = Guid::of("{E436EB7A-524F-11CE-9F53-0020AF0BA770}");
constexpr Guid kRgb565 = Guid::of("{E436EB7B-524F-11CE-9F53-0020AF0BA770}");
constexpr Guid kRgb555 = Guid::of("{E436EB7C-524F-11CE-9F53-0020AF0BA770}");
/// Blue, green, red in memory.
constexpr Guid kRgb24 = Guid::of("{E436EB7D-524F-11CE-9F53-0020AF0BA770}");
constexpr Guid kRgb32 = Guid::of("{E436EB7E-524F-11CE-9F53-0020AF0BA770}");

constexpr Guid kMpeg4Visual = Guid::of("{5BBD6D3C-7805-4C81-A519-3B66EDDD899F}");
constexpr Guid kH263 = Guid::of("{CA918D74-2EF1-4A26-AE40-03879E28EC9C}");
// A separate id, unequal to guidOfCode("H264"), so a type made from that code does not match it.
constexpr Guid kH264 = Guid::of("{4A4D6EE6-9C4E-4EFE-81EE-41FF261FE190}");
constexpr Guid kAmrNb = Guid::of("{CE0CFCE7-0DFA-4930-933E-48B72CFF722D}");
constexpr Guid kAmrWb = Guid::of("{D04B9FCB-62D5-415C-9457-C966059DF71F}");
constexpr Guid kAac = guidOfCode(0xA106);
/// Any other coding; the type's attachment tells which.
constexpr Guid kOtherCoding = Guid::of("{8C1F5A40-6B3E-4D27-9A51-2E7D0C94B610}");
} // namespace subtypes

namespace formats {
// MediaType::videoInfo reads blocks with this id only; a type marked kVideoInfo2, kMpegVideo or
// kMpeg2Video gives it nothing.
constexpr Guid kVideoInfo = Guid::of("{05589F80-C356-11CE-BF01-00AA0055595A}");
constexpr Guid kWave = Guid::of("{05589F81-C356-11CE-BF01-00AA0055595A}");
constexpr Guid kMpegVideo = Guid::of("{05589F82-C356-11CE-BF01-00AA0055595A}");
constexpr Guid kVideoInfo2 = Guid::of("{F72A76A0-EB0A-11D0-ACE4-0000C0CC16BA}");
constexpr Guid kMpeg2Video = Guid::of("{E06D80E3-DB46-11CF-B4D1-00805F6CBBEA}");
} // namespace formats

namespace classes {
// These two name the components passed to sharedComponent. They are not the interfaces' own
// kInterfaceId values, which differ in the first field.
constexpr Guid kFilterCatalog = Guid::of("{8C1F5A44-6B3E-4D27-9A51-2E7D0C94B610}");
constexpr Guid kFilterLibrary = Guid::of("{8C1F5A45-6B3E-4D27-9A51-2E7D0C94B610}");

// The class that loadFileSource creates for any file; it has to offer IFileSourceFilter.
constexpr Guid kFileSource = Guid::of("{8C1F5A41-6B3E-4D27-9A51-2E7D0C94B610}");
constexpr Guid kMpeg4Source = Guid::of("{2711E1C7-032C-4386-A538-9FD83EEF9E44}");
constexpr Guid kMp3Source = Guid::of("{0E1CC6FD-065B-4BCC-9A0A-E4DE187E06FE}");

constexpr Guid kVideoDecoder = Guid::of("{8C1F5A42-6B3E-4D27-9A51-2E7D0C94B610}");
constexpr Guid kMpeg4Decoder = Guid::of("{7157DAB0-A50D-4C2B-8E77-045AFD15EC29}");
constexpr Guid kH264Decoder = Guid::of("{B667A41E-E41C-402D-A7B3-C7C1D962D26F}");
constexpr Guid kAudioDecoder = Guid::of("{8C1F5A43-6B3E-4D27-9A51-2E7D0C94B610}");
constexpr Guid kAmrNbDecoder = Guid::of("{1C9742E7-CA7A-43EA-842C-6E2CC031D2B6}");
constexpr Guid kAmrWbDecoder = Guid::of("{C778B0AE-B612-4028-A92B-E5178E6F0F5C}");
constexpr Guid kAacDecoder = Guid::of("{5E740762-9493-4CE5-89F3-9C6E1E69DE1F}");

constexpr Guid kColourConverter = Guid::of("{1643E180-90F5-11CE-97D5-00AA0055595A}");
constexpr Guid kAudioPreprocessor = Guid::of("{1CF839F4-C36D-4454-8DB5-968EEB9B0CF0}");
constexpr Guid kAcmWrapper = Guid::of("{6A08CF80-0E18-11CF-A24D-0020AFD79767}");

// The two AMR encoder ids differ only in their last digit.
constexpr Guid kAmrNbEncoder = Guid::of("{2F20DDFA-0D19-463A-AB46-E5D8EF6EFD60}");
constexpr Guid kAmrWbEncoder = Guid::of("{2F20DDFA-0D19-463A-AB46-E5D8EF6EFD61}");
constexpr Guid kAacEncoder = Guid::of("{F0DB0B53-53FF-49B9-8C51-4ED44CEC6D46}");
constexpr Guid kH263Encoder = Guid::of("{5FC03B04-FE69-4045-9832-EB151E70C590}");
constexpr Guid kH264Encoder = Guid::of("{ED6AF770-AA2E-4D19-9088-ACB37C9908E8}");
constexpr Guid kFileWriter = Guid::of("{0AB65D06-C2B5-4735-BD45-EF0336B59185}");

constexpr Guid kSoundRenderer = Guid::of("{79376820-07D0-11CF-A24D-0020AFD79767}");
constexpr Guid kWaveRenderer = Guid::of("{E30629D1-27E5-11CE-875D-00608CB78066}");
constexpr Guid kMidiRenderer = Guid::of("{07B65360-C445-11CE-AFDE-00AA006C14F4}");
constexpr Guid kVideoRenderer = Guid::of("{6BC1CFFA-8FC1-4261-AC22-CFB4CC38DB50}");
constexpr Guid kNullRenderer = Guid::of("{C1F400A4-3F08-11D3-9F0B-006008039E37}");
} // namespace classes

/// The values of the audio pre-processor's "CodecType": the encoder that it prepares for.
namespace codectypes {
// The signed type matters when one of these goes into a PropertyValue: the variant keeps signed
// and unsigned 32-bit values as different alternatives.
constexpr std::int32_t kAmrNb = 8;
constexpr std::int32_t kAmrWb = 12;
constexpr std::int32_t kAac = 64;
} // namespace codectypes

} // namespace mediagraph
