#include "tamlin/dsp/tempo/fft.h"

#include <algorithm>
#include <bit>
#include <numbers>

namespace tonewell {
namespace {

void reverseIndexBits(std::span<Complex> values)
{
    for (std::size_t i = 1, reversed = 0; i < values.size(); ++i) {
        std::size_t bit = values.size() / 2;
        for (; reversed & bit; bit /= 2)
            reversed ^= bit;
        reversed |= bit;
        if (i < reversed)
            std::swap(values[i], values[reversed]);
    }
}

} // namespace

Fft::Fft(std::size_t minimumSize)
    : m_size(std::bit_ceil(minimumSize))
{
    for (std::size_t k = 0; k < m_size / 2; ++k)
        m_twiddles.push_back(std::polar(1.0, -2 * std::numbers::pi * double(k) / double(m_size)));
}

void Fft::forward(std::span<Complex> values) const
{
    reverseIndexBits(values);
    for (std::size_t half = 1; half < m_size; half *= 2) {
        const std::size_t twiddleStep = m_size / (2 * half);
        for (std::size_t start = 0; start < m_size; start += 2 * half) {
            for (std::size_t k = 0; k < half; ++k) {
                const Complex odd = values[start + half + k] * m_twiddles[k * twiddleStep];
                values[start + half + k] = values[start + k] - odd;
                values[start + k] += odd;
            }
        }
    }
}

void Fft::inverse(std::span<Complex> values) const
{
    forward(values);
    std::reverse(values.begin() + 1, values.end());
}

std::vector<Complex> Fft::forwardReal(std::span<const double> values) const
{
    std::vector<Complex> bins(values.begin(), values.end());
    bins.resize(m_size);
    forward(bins);
    bins.resize(m_size / 2 + 1);
    return bins;
}

std::vector<double> Fft::inverseReal(std::span<const Complex> bins) const
{
    std::vector<Complex> work(m_size);
    for (std::size_t k = 0; k < m_size; ++k)
        work[k] = k < bins.size() ? bins[k] : std::conj(bins[m_size - k]);
    inverse(work);

    std::vector<double> values(m_size);
    std::ranges::transform(work, values.begin(), [](Complex value) { return value.real(); });
    return values;
}

} // namespace tonewell
