#include "mediafilters/av/pcmtimeline.h"

#include <algorithm>

namespace mediafilters {
namespace {

/// Containers round their time stamps; differences below this are no gaps.
constexpr Time kTolerance = 80 * kMillisecond;
/// A longer gap or overlap is taken for a damaged time stamp.
constexpr Time kLongestGap = 30 * kSecond;

} // namespace

PcmTimeline::PcmTimeline(PcmFormat format)
    : m_format(format)
    , m_resampler(format)
{}

Status PcmTimeline::add(const AVFrame& frame, std::vector<std::uint8_t>& output)
{
    m_converted.clear();
    if (const Status status = m_resampler.convert(frame, m_converted); status != kOk)
        return status;

    const std::size_t frameSize = m_format.frameSize();
    const auto available = std::int64_t(m_converted.size() / frameSize);
    const std::int64_t gap = misplacement(frame);
    const std::int64_t silence = std::max<std::int64_t>(gap, 0);
    const std::int64_t cut = std::clamp<std::int64_t>(-gap, 0, available);

    output.resize(output.size() + std::size_t(silence) * frameSize);
    output.insert(output.end(), m_converted.begin() + cut * frameSize, m_converted.end());
    m_frames += silence + available - cut;
    return kOk;
}

/// By how many sample frames the frame comes later than the end of the run; negative if earlier.
std::int64_t PcmTimeline::misplacement(const AVFrame& frame)
{
    if (frame.pts == AV_NOPTS_VALUE)
        return 0;

    const std::int64_t gap = m_format.framesIn(frame.pts) - m_skipped - m_frames;
    if (m_frames == 0 && gap < 0)
        return gap;
    if (std::abs(gap) > m_format.framesIn(kLongestGap)) {
        m_skipped += gap;
        return 0;
    }
    return m_frames == 0 || std::abs(gap) > m_format.framesIn(kTolerance) ? gap : 0;
}

} // namespace mediafilters
