#pragma once

#include "tamlin/dsp/tempo/fft.h"

namespace tonewell {

/// The spectrum of a sequence at evenly spaced frequencies, by Bluestein's method.
class ChirpZTransform
{
public:
    /// The frequencies are in cycles per sample.
    ChirpZTransform(std::size_t length, std::size_t outputs, double start, double step);

    std::vector<Complex> compute(std::span<const double> input) const;

private:
    Fft m_fft;
    std::vector<Complex> m_inputWeights;
    std::vector<Complex> m_chirpSpectrum;
    std::vector<Complex> m_outputWeights;
};

} // namespace tonewell
