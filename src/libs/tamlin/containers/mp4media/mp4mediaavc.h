#pragma once

#include "tamlin/bitstream/avcutils.h"
#include "tamlin/containers/mp4media/mp4mediabase.h"

namespace tamlin {

/// H.264: start codes in the stream, length fields and a record of parameter sets in the file.
class CMP4MediaAVC final : public CMP4MediaBase
{
public:
    VideoInfo videoInfo() override;
    /// The end of the track is Ok, with a frame index of -1.
    Result readFrame(std::span<std::uint8_t> buffer, Frame& frame) override;
    Result writeFrame(ByteView frame, double durationMs, bool isKeyFrame) override;

private:
    bool followDescription();

    CAVCUtils m_utils;
    std::uint32_t m_descriptionIndex = 0;
    Bytes m_sample;
};

} // namespace tamlin
