#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tamlin {

/// Doubles the rate of 8000 Hz speech: zero insertion, then a seventh-order recursive low-pass in
/// saturating fixed point. Successive calls filter one continuous signal.
class Upsampler
{
public:
    static constexpr std::size_t kBlockSize = 160;

    /// Writes two samples to `output` for each one of `input`.
    void upsample(std::span<const std::int16_t> input, std::int16_t* output);

    /// The extremes of everything written so far.
    std::int16_t maximum() const { return m_maximum; }
    std::int16_t minimum() const { return m_minimum; }

private:
    using History = std::array<std::int16_t, 7>; // the most recent first

    std::int16_t filter(std::int16_t sample);

    History m_inputs{};
    History m_outputsHigh{};
    History m_outputsLow{};
    std::int16_t m_maximum = 0;
    std::int16_t m_minimum = 0;
};

} // namespace tamlin
