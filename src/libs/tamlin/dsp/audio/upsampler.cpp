/*
 * Follows each sample with a zero and smooths the result with a recursive filter. filter()
 * combines the present input with seven past inputs and outputs, and upsample() doubles and
 * saturates what it returns. The histories outlast a call, so the blocks of a signal must come in
 * order.
 */
#include "tamlin/dsp/audio/upsampler.h"

#include <algorithm>
#include <limits>

namespace tamlin {
namespace {

using Taps = std::array<std::int16_t, 7>;

// Belongs to the present sample, kNumerator to the seven before it. Numerators count in 1/32768
// and denominators in 1/4096, so the gain at 0 Hz is (21166 / 32768) / (1 - 1454 / 4096), about 1.
constexpr std::int16_t kFirstNumerator = 957;
constexpr Taps kNumerator = {1737, 3560, 4329, 4329, 3560, 1737, 957};
constexpr Taps kDenominator = {-9175, 16454, -17814, 14925, -8447, 3266, -663};

template<typename T>
T saturate(std::int64_t value)
{
    using Limits = std::numeric_limits<T>;
    return T(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

/// A 32-bit result, kept wide so that the next step cannot wrap.
std::int64_t saturate32(std::int64_t value)
{
    return saturate<std::int32_t>(value);
}

std::int64_t accumulate(std::int64_t sum, const Taps& coefficients, const Taps& values)
{
    // The sum is clamped after each term, so the order of the terms matters once it overflows.
    for (std::size_t k = 0; k < values.size(); ++k)
        sum = saturate32(sum + 2 * std::int64_t(coefficients[k]) * values[k]);
    return sum;
}

void remember(Taps& history, std::int16_t value)
{
    std::shift_right(history.begin(), history.end(), 1);
    history.front() = value;
}

} // namespace

void Upsampler::upsample(std::span<const std::int16_t> input, std::int16_t* output)
{
    for (const std::int16_t sample : input) {
        for (const std::int16_t inserted : {sample, std::int16_t(0)}) {
            // Doubling makes up for the level that the zeros take away.
            const auto value = saturate<std::int16_t>(2 * filter(inserted));
            m_maximum = std::max(m_maximum, value);
            m_minimum = std::min(m_minimum, value);
            *output++ = value;
        }
    }
}

std::int16_t Upsampler::filter(std::int16_t sample)
{
    const std::int64_t forward = accumulate(2 * kFirstNumerator * sample, kNumerator, m_inputs);
    // Past outputs are fed back with more than 16 bits, as high * 65536 + low * 2: 100000 is
    // stored as 1 and 17232.
    const std::int64_t high = accumulate(0, kDenominator, m_outputsHigh);
    const std::int64_t low = accumulate(0, kDenominator, m_outputsLow);
    const std::int64_t feedback = saturate32(high + (low >> 15));
    const std::int64_t result = saturate32(saturate32((forward >> 4) - feedback) * 8);

    // The histories may change only now, as the sums above need the earlier values.
    remember(m_inputs, sample);
    remember(m_outputsHigh, std::int16_t(result >> 16));
    remember(m_outputsLow, std::int16_t((result >> 1) - (result >> 16) * 32768));
    // Adding 32768 before the shift rounds to the nearest value instead of down.
    return std::int16_t(saturate32(saturate32(result * 2) + 32768) >> 16);
}

} // namespace tamlin
