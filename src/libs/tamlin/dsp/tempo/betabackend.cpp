#include "tamlin/dsp/tempo/betabackend.h"

namespace tonewell {
namespace {

constexpr std::size_t kHistoryLength = 3;
constexpr double kLastPosition = kFrameLength - 1;

double periodicityAt(const GridValues& periodicity, double frequency)
{
    const double index =
        std::clamp((frequency - kLowestFrequency) / kGridStep, 0.0, kCandidateCount - 1.0);
    const int below = std::min(int(index), kCandidateCount - 2);
    return std::lerp(periodicity[below], periodicity[below + 1], index - below);
}

void remember(std::vector<double>& history, double period)
{
    if (history.size() == kHistoryLength)
        history.erase(history.begin());
    history.push_back(period);
}

/// The times of a pulse from `phase` to the end of frame number `frame`.
std::vector<double> pulseTimes(double phase, double period, int frame)
{
    std::vector<double> times;
    for (double position = phase; position <= kLastPosition; position += period)
        times.push_back((position + double(frame) * kFrameLength) / kAccentRate);
    return times;
}

} // namespace

BetaBackEnd::BetaBackEnd(IMeterObserver& observer)
    : m_observer(observer)
{}

BetaBackEnd::Result BetaBackEnd::analyze(const GridValues& periodicity,
                                         const AccentFrame& lowestBand)
{
    const int frame = m_frameCount++;
    if (periodicity == GridValues{}) {
        m_framesSinceSilence = 0;
        return {};
    }

    const auto estimate = m_periodEstimator.estimate(m_beatHistory, m_tatumHistory, periodicity);
    const double beatPeriod = 1 / refineFrequency(periodicity, estimate.beat);
    const double tatumPeriod = 1 / refineFrequency(periodicity, estimate.tatum);
    const Pulse beat =
        m_phaseEstimator.estimate(lowestBand, beatPeriod, m_previous, ++m_framesSinceSilence);
    remember(m_beatHistory, beat.period);
    remember(m_tatumHistory, tatumPeriod);

    Result result;
    result.beatPeriod = beat.period;
    result.tatumPeriod = beat.period / std::max(1.0, std::round(beat.period / tatumPeriod));
    result.beatTimes = pulseTimes(beat.phase, beat.period, frame);
    result.tatumTimes =
        pulseTimes(std::fmod(beat.phase, result.tatumPeriod), result.tatumPeriod, frame);

    m_previous = {beat.period, beat.phase + double(result.beatTimes.size() - 1) * beat.period};
    for (const double time : result.beatTimes)
        m_observer.onBeat(0, 0.0, time);
    return result;
}

double BetaBackEnd::refineFrequency(const GridValues& periodicity, double index)
{
    constexpr double kSpread = 1.14;
    constexpr int kSteps = 32;
    constexpr int kMostHarmonics = 10;

    const double centre = gridFrequency(index);
    const int harmonics = std::min(kMostHarmonics, int(kHighestFrequency / (kSpread * centre)));
    if (harmonics <= 1)
        return centre;

    double best = centre;
    double bestScore = -1;
    for (int step = 0; step <= kSteps; ++step) {
        const double candidate =
            std::lerp(centre / kSpread, centre * kSpread, double(step) / kSteps);
        double score = 0;
        for (int harmonic = 1; harmonic <= harmonics; ++harmonic)
            score += periodicityAt(periodicity, harmonic * candidate);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

} // namespace tonewell
