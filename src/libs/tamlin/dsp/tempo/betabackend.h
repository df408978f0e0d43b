#pragma once

#include "tamlin/dsp/tempo/meteranalyzer.h"
#include "tamlin/dsp/tempo/periodestimator.h"
#include "tamlin/dsp/tempo/phaseestimator.h"

namespace tonewell {

/// Lays out the beats and tatums of one frame after the other.
class BetaBackEnd
{
public:
    struct Result
    {
        double beatPeriod = 0; ///< in accent samples
        double tatumPeriod = 0;
        std::vector<double> beatTimes; ///< in seconds from the first frame's start
        std::vector<double> tatumTimes;
    };

    explicit BetaBackEnd(IMeterObserver& observer);

    /// Also tells the observer of each beat. A frame without any periodicity has no beats.
    Result analyze(const GridValues& periodicity, const AccentFrame& lowestBand);

    /// The frequency near a fractional candidate index whose harmonics are strongest.
    static double refineFrequency(const GridValues& periodicity, double index);

private:
    IMeterObserver& m_observer;
    PeriodEstimator m_periodEstimator;
    PhaseEstimator m_phaseEstimator;
    std::vector<double> m_beatHistory;
    std::vector<double> m_tatumHistory;
    Pulse m_previous;
    int m_frameCount = 0;
    int m_framesSinceSilence = 0;
};

} // namespace tonewell
