#pragma once

#include "tamlin/dsp/tempo/chirpztransform.h"
#include "tamlin/dsp/tempo/tempogrid.h"

namespace tonewell {

/// The correlation of a frame with itself, for each lag within the frame.
class Autocorrelation
{
public:
    AccentFrame compute(const AccentFrame& frame) const;

private:
    Fft m_fft{2 * kFrameLength - 1};
};

/// Measures how strongly a frame repeats at each candidate frequency.
class CircularPeriodicity
{
public:
    /// All zero when the frame's autocorrelation is flat.
    GridValues compute(const AccentFrame& frame) const;

private:
    Autocorrelation m_autocorrelation;
    ChirpZTransform m_transform{kFrameLength, kCandidateCount, kLowestFrequency, kGridStep};
};

} // namespace tonewell
