#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tamlin {

/// Changes the rate of a mono signal by the factor interpolation / step.
class PolyphaseResampler
{
public:
    struct Design
    {
        int interpolation;
        int step;
        int taps; ///< of the low-pass, which runs at the input rate times `interpolation`
    };

    explicit PolyphaseResampler(Design design);

    /// Appends to `output` every sample that `input` completes. Loud results saturate.
    void process(std::span<const std::int16_t> input, std::vector<std::int16_t>& output);

private:
    Design m_design;
    std::vector<float> m_coefficients;
    std::vector<float> m_buffer;
    std::int64_t m_position; ///< of the next output in m_buffer, at the filter's rate
};

} // namespace tamlin
