#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tonewell {

/// Changes the rate of a mono signal by linear interpolation in Q15.
class Resampler
{
public:
    /// Both rates are positive.
    Resampler(double inputRate, double outputRate);

    /// How many samples the next `inputCount` input samples give.
    std::int64_t outputCountFor(std::int64_t inputCount) const;
    /// How many input samples the next `outputCount` samples need.
    std::int64_t inputCountFor(std::int64_t outputCount) const;

    /// Replaces `output` by the samples that `input` completes.
    void process(std::span<const std::int16_t> input, std::vector<std::int16_t>& output);

private:
    std::int64_t m_step;
    std::int64_t m_position; ///< in Q15, from the last sample of the previous block
    std::int16_t m_lastSample = 0;
};

} // namespace tonewell
