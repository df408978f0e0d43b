#include "tamlin/dsp/tempo/circularperiodicity.h"

#include <algorithm>
#include <numeric>

namespace tonewell {

Autocorrelation::Autocorrelation(std::size_t length, bool unbiased, double exponent)
    : m_length(length)
    , m_unbiased(unbiased)
    , m_exponent(exponent)
    , m_fft(2 * length - 1)
{}

std::vector<double> Autocorrelation::compute(std::span<const double> values) const
{
    std::vector<Complex> bins = m_fft.forwardReal(values);
    for (Complex& bin : bins)
        bin = std::pow(std::norm(bin), m_exponent / 2) / double(m_fft.size());

    std::vector<double> lags = m_fft.inverseReal(bins);
    lags.resize(m_length);
    if (m_unbiased) {
        for (std::size_t lag = 0; lag < m_length; ++lag)
            lags[lag] /= double(m_length - lag);
    }
    return lags;
}

GridValues CircularPeriodicity::compute(const AccentFrame& frame) const
{
    std::vector<double> lags = m_autocorrelation.compute(frame);
    const double energy = lags.front();
    const double minimum = std::ranges::min(lags);
    const double sum = std::accumulate(lags.begin(), lags.end(), 0.0) - kFrameLength * minimum;

    GridValues periodicity{};
    if (sum <= 0)
        return periodicity;

    for (double& lag : lags)
        lag = (lag - minimum) / sum;
    const double weight = std::pow(energy, -0.2);
    std::ranges::transform(m_transform.compute(lags), periodicity.begin(), [weight](Complex bin) {
        const double closeness = 1 - std::abs(1.0 - bin) / 2;
        return closeness * closeness * weight;
    });
    return periodicity;
}

} // namespace tonewell
