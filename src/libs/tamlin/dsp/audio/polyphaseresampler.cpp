/*
 * Resamples by a rational factor with one low-pass, computing just the output samples and the taps
 * that meet real input. The input that later outputs still need stays in m_buffer, so successive
 * blocks join up.
 */
#include "tamlin/dsp/audio/polyphaseresampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace tamlin {
namespace {

/// A Blackman-windowed sinc whose stop band begins at half the lower of the two rates. Its gain
/// makes up for the zeros that interpolation inserts.
std::vector<float> designLowPass(const PolyphaseResampler::Design& design)
{
    using std::numbers::pi;
    constexpr double kTransitionWidthTimesTaps = 5.5;
    const double stopBand = 0.5 / std::max(design.interpolation, design.step);
    // The transition band has to end where the stop band begins, so the cutoff lies half its width
    // lower. For {1, 3, 556} that is 0.16667 - 0.00495 = 0.16172 of the filter's rate.
    const double cutoff = stopBand - kTransitionWidthTimesTaps / design.taps / 2;

    std::vector<float> coefficients(design.taps);
    for (int i = 0; i < design.taps; ++i) {
        const double phase = 2 * pi * i / (design.taps - 1);
        const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
        const double t = 2 * pi * cutoff * (i - (design.taps - 1) / 2.0);
        coefficients[i] = float(window * (t == 0 ? 1 : std::sin(t) / t));
    }

    const double sum = std::accumulate(coefficients.begin(), coefficients.end(), 0.0);
    for (float& coefficient : coefficients)
        coefficient = float(coefficient * (design.interpolation / sum));
    return coefficients;
}

} // namespace

// The buffer starts with silence for the filter to reach back into. m_position never falls below
// taps, so the oldest tap always finds a sample.
PolyphaseResampler::PolyphaseResampler(Design design)
    : m_design(design)
    , m_coefficients(designLowPass(design))
    , m_buffer(design.taps / design.interpolation)
    , m_position(design.taps)
{}

void PolyphaseResampler::process(std::span<const std::int16_t> input,
                                 std::vector<std::int16_t>& output)
{
    const auto [interpolation, step, taps] = m_design;
    m_buffer.insert(m_buffer.end(), input.begin(), input.end());

    for (; m_position / interpolation < std::ssize(m_buffer); m_position += step) {
        std::int64_t sample = m_position / interpolation;
        float sum = 0;
        // The taps passed over would meet the zeros of the interpolation.
        for (auto tap = m_position % interpolation; tap < taps; tap += interpolation)
            sum += m_buffer[sample--] * m_coefficients[tap];
        output.push_back(std::int16_t(std::clamp(sum, -32768.0f, 32767.0f)));
    }

    // With {1, 2, 186} and 160 new samples the position runs from 186 to 346 and yields 80
    // outputs; then 160 samples go, and it is back at 186.
    const std::int64_t spent = (m_position - taps) / interpolation;
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + spent);
    m_position -= spent * interpolation;
}

} // namespace tamlin
