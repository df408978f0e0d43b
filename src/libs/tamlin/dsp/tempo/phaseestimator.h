#pragma once

#include "tamlin/dsp/tempo/combfilter.h"

namespace tonewell {

/// A regular pulse within one frame, in accent samples.
struct Pulse
{
    double period = 0;
    double phase = 0;
};

/// Finds where in a frame the beats fall.
class PhaseEstimator
{
public:
    /// `previous` is the period and the last beat's position in the frame before; `frameNumber`
    /// counts from 1. The result keeps the previous period when that fits better than `period`.
    Pulse estimate(const AccentFrame& frame, double period, Pulse previous, int frameNumber);

private:
    CombFilter m_current;
    CombFilter m_previous;
};

} // namespace tonewell
