/*
 * Runs each frame through a comb filter and picks the phase whose beat positions have the highest
 * mean output. From the third frame on, the search stays near a predicted or remembered phase, and
 * a changed period is also tested against the old one. The better fit decides which period is
 * returned. Both combs leave each call holding the winner's state, so frames must come in order.
 */
#include "tamlin/dsp/tempo/phaseestimator.h"

#include <optional>

namespace tonewell {
namespace {

struct Score
{
    int phase = 0;
    double value = 0;
};

// A mean rather than a sum, since early phases get more samples: with a period of 100, phase 11
// has six in the frame and phase 12 has five.
double meanAtPhase(const AccentFrame& values, int phase, int period)
{
    double sum = 0;
    int count = 0;
    for (int i = phase; i < kFrameLength; i += period, ++count)
        sum += values[i];
    return sum / count;
}

/// The best phase of all, or with a prediction the best one near it.
Score scorePhases(CombFilter& comb, bool reset, const AccentFrame& frame, int period,
                  std::optional<int> prediction)
{
    constexpr int kSearchRadius = 3;
    constexpr double kLargestDrift = 0.17;

    int first = 0;
    int end = period;
    if (prediction) {
        // Read before the reset and the filtering below, which change the comb.
        const int ownPhase = comb.peak();
        // With a period of 60, a difference of lround(10.2) = 10 samples is enough to trust the
        // prediction instead.
        const bool drifted =
            std::abs(*prediction - ownPhase) >= std::lround(kLargestDrift * period);
        const int centre = drifted ? *prediction : ownPhase;
        first = std::max(0, centre - kSearchRadius);
        end = std::min(period, centre + kSearchRadius);
    }

    if (reset)
        comb.reset(period);
    const AccentFrame output = comb.filter(frame);

    Score best;
    for (int phase = first; phase < end; ++phase) {
        if (const double mean = meanAtPhase(output, phase, period); mean > best.value)
            best = {phase, mean};
    }
    return best;
}

} // namespace

Pulse PhaseEstimator::estimate(const AccentFrame& frame, double period, Pulse previous,
                               int frameNumber)
{
    const int delay = int(std::lround(period));
    const int previousDelay = int(std::lround(previous.period));
    const bool changed = frameNumber == 1 || delay != previousDelay;

    std::optional<int> prediction;
    Score unchanged;
    if (frameNumber > 2) {
        // A last beat at 500 with a period of 60 puts the next one at 48 in this frame.
        const int nextBeat = int(std::lround(previous.phase + period - kFrameLength));
        prediction = std::clamp(nextBeat, 0, delay - 1);
        if (changed)
            unchanged = scorePhases(m_previous, false, frame, previousDelay, prediction);
    }

    const Score main = scorePhases(m_current, changed, frame, delay, prediction);
    // A value of 0 means that the old period was not tried or found no positive mean, so the new
    // one stands.
    if (unchanged.value == 0 || unchanged.value < main.value) {
        m_previous = m_current;
        return {period, double(main.phase)};
    }
    m_current = m_previous;
    return {previous.period, double(unchanged.phase)};
}

} // namespace tonewell
