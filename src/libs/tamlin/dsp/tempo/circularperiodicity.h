#pragma once

#include "tamlin/dsp/tempo/chirpztransform.h"
#include "tamlin/dsp/tempo/tempogrid.h"

namespace tonewell {

/// The correlation of a sequence with itself, for each lag within its length.
class Autocorrelation
{
public:
    /// `unbiased` divides each lag by the number of its products. The spectrum's magnitudes are
    /// raised to `exponent`; 2 gives the plain correlation.
    explicit Autocorrelation(std::size_t length, bool unbiased = false, double exponent = 2);

    std::vector<double> compute(std::span<const double> values) const;

private:
    std::size_t m_length;
    bool m_unbiased;
    double m_exponent;
    Fft m_fft;
};

/// Measures how strongly a frame repeats at each candidate frequency.
class CircularPeriodicity
{
public:
    /// All zero when the frame's autocorrelation is flat.
    GridValues compute(const AccentFrame& frame) const;

private:
    Autocorrelation m_autocorrelation{kFrameLength};
    ChirpZTransform m_transform{kFrameLength, kCandidateCount, kLowestFrequency, kGridStep};
};

} // namespace tonewell
