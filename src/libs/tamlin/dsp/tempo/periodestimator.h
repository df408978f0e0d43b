#pragma once

#include "tamlin/dsp/tempo/tempogrid.h"

#include <span>
#include <vector>

namespace tonewell {

/// Picks the beat and the tatum (the fastest regular pulse) from a frame's periodicity, preferring
/// usual tempos, simple ratios between the two, and the periods of the frames before.
class PeriodEstimator
{
public:
    /// Fractional candidate indexes.
    struct Estimate
    {
        double beat;
        double tatum;
    };

    PeriodEstimator();

    /// The histories hold the latest periods in accent samples; both are empty at the start.
    Estimate estimate(std::span<const double> beatHistory, std::span<const double> tatumHistory,
                      const GridValues& periodicity) const;

private:
    GridValues m_beatPrior;
    GridValues m_tatumPrior;
    std::vector<GridValues> m_ratioPrior; ///< by beat candidate, then by tatum candidate
};

} // namespace tonewell
