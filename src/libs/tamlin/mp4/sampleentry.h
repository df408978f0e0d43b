#pragma once

#include "tamlin/mp4/box.h"
#include "tamlin/mp4/mp4types.h"

namespace tamlin {

/// One description of how a track's samples are coded.
struct SampleEntry
{
    std::uint32_t format = 0;    ///< the box type, such as "avc1"
    Mp4TypeFlags streamType = 0; ///< 0 when the profile or the object type is not supported
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t framesPerSample = 0; ///< of audio
    Bytes decoderInfo;
};

/// The recognised entries of an "stsd" box, in their order. Throws MalformedData.
std::vector<SampleEntry> parseSampleDescriptions(ByteView payload);

/// The stream type that a track's entries give it; 0 when it is not supported.
Mp4TypeFlags mp4VideoType(const std::vector<SampleEntry>& entries);
Mp4TypeFlags mp4AudioType(const std::vector<SampleEntry>& entries);

} // namespace tamlin
