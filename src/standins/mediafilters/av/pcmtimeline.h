#pragma once

#include "mediafilters/av/resampler.h"

namespace mediafilters {

/// Lays decoded sound out as one unbroken run of PCM that starts at time 0.
///
/// What lies before 0 or overlaps is cut, and gaps become silence, so that whoever counts the
/// samples stays in step with the pictures.
class PcmTimeline
{
public:
    explicit PcmTimeline(PcmFormat format = {});

    /// Appends the frame's share to `output`.
    Status add(const AVFrame& frame, std::vector<std::uint8_t>& output);

private:
    std::int64_t misplacement(const AVFrame& frame);

    PcmFormat m_format;
    Resampler m_resampler;
    std::vector<std::uint8_t> m_converted;
    std::int64_t m_frames = 0;
    std::int64_t m_skipped = 0;
};

} // namespace mediafilters
