#pragma once

#include "tamlin/containers/mp4media/mp4mediabase.h"

namespace tamlin {

/// MPEG-4 Visual: the headers in front of the first picture are the decoder configuration.
class CMP4MediaMPEG4 final : public CMP4MediaBase
{
public:
    VideoInfo videoInfo() override;
    Result readFrame(std::span<std::uint8_t> buffer, Frame& frame) override;
    Result writeFrame(ByteView frame, double durationMs, bool isKeyFrame) override;

private:
    Bytes m_config;
};

} // namespace tamlin
