#include "tamlin/dsp/tempo/circularperiodicity.h"

#include <algorithm>
#include <numeric>

namespace tonewell {

AccentFrame Autocorrelation::compute(const AccentFrame& frame) const
{
    std::vector<Complex> work(m_fft.size());
    std::ranges::copy(frame, work.begin());
    m_fft.forward(work);
    for (Complex& bin : work)
        bin = std::norm(bin) / double(work.size());
    m_fft.inverse(work);

    AccentFrame lags;
    for (std::size_t lag = 0; lag < lags.size(); ++lag)
        lags[lag] = work[lag].real();
    return lags;
}

GridValues CircularPeriodicity::compute(const AccentFrame& frame) const
{
    AccentFrame lags = m_autocorrelation.compute(frame);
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
