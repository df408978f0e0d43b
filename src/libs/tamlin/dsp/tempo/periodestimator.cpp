#include "tamlin/dsp/tempo/periodestimator.h"

#include "tamlin/dsp/tempo/median.h"

#include <algorithm>
#include <cmath>

namespace tonewell {
namespace {

/// A bell over the logarithm of the candidates' periods, with 1 as its largest value.
GridValues logNormal(double centrePeriod, double deviation)
{
    GridValues values;
    for (int i = 0; i < kCandidateCount; ++i) {
        const double distance = std::log(gridFrequency(i) * centrePeriod) / deviation;
        values[i] = std::exp(-distance * distance / 2);
    }
    const double largest = std::ranges::max(values);
    for (double& value : values)
        value /= largest;
    return values;
}

/// How usual it is for a beat to hold `ratio` tatums.
double ratioPrior(double ratio)
{
    struct Point
    {
        double ratio;
        double weight;
    };
    constexpr double kLargest = 0.7562226976996648;
    constexpr Point kPoints[] = {{0, 0},       {0.25, 0.337}, {0.5, 0.477}, {1, 0.630},
                                 {1.5, 0.612}, {2, kLargest}, {3, 0.715},   {4, kLargest},
                                 {5, 0.575},   {6, 0.682},    {7, 0.630},   {8, 0.683},
                                 {9, 0.630},   {10, 0.193},   {12, 0}};

    const Point* to = std::ranges::upper_bound(kPoints, ratio, {}, &Point::ratio);
    if (to == std::end(kPoints))
        return 0;
    const Point* from = to - 1;
    return std::lerp(from->weight, to->weight, (ratio - from->ratio) / (to->ratio - from->ratio));
}

/// The prior, drawn towards the periods that were found before.
GridValues withContinuity(GridValues prior, std::span<const double> history)
{
    if (history.empty())
        return prior;

    const GridValues kernel = logNormal(median(history), 0.2);
    for (int i = 0; i < kCandidateCount; ++i)
        prior[i] = std::sqrt(prior[i] * std::pow(kernel[i], 0.1));
    return prior;
}

/// The centre of the periodicity's peak next to `candidate`; the candidate, when there is none.
double centreOfPeak(const GridValues& periodicity, int candidate)
{
    constexpr int kLast = kCandidateCount - 1;
    const auto begin = periodicity.begin();
    const int peak = int(std::max_element(begin + std::max(0, candidate - 5),
                                          begin + std::min(kLast, candidate + 4) + 1)
                         - begin);
    const int halfWidth = std::max(0, std::min({peak - 1, kLast - peak, 3}));

    double moment = 0;
    double mass = 0;
    for (int i = peak - halfWidth; i <= peak + halfWidth; ++i) {
        moment += i * periodicity[i];
        mass += periodicity[i];
    }
    return mass > 0 && std::abs(moment / mass - candidate) < 2 ? moment / mass : candidate;
}

} // namespace

PeriodEstimator::PeriodEstimator()
    : m_beatPrior(logNormal(0.6 * kAccentRate, 0.514))
    , m_tatumPrior(logNormal(0.18 * kAccentRate, 0.871))
    , m_ratioPrior(kCandidateCount)
{
    for (int beat = 0; beat < kCandidateCount; ++beat) {
        for (int tatum = 0; tatum < kCandidateCount; ++tatum)
            m_ratioPrior[beat][tatum] = ratioPrior(gridFrequency(tatum) / gridFrequency(beat));
    }
}

PeriodEstimator::Estimate PeriodEstimator::estimate(std::span<const double> beatHistory,
                                                    std::span<const double> tatumHistory,
                                                    const GridValues& periodicity) const
{
    const GridValues beatPrior = withContinuity(m_beatPrior, beatHistory);
    const GridValues tatumPrior = withContinuity(m_tatumPrior, tatumHistory);

    int bestBeat = 0;
    int bestTatum = 0;
    double bestScore = -1;
    for (int beat = 0; beat < kCandidateCount; ++beat) {
        for (int tatum = 0; tatum < kCandidateCount; ++tatum) {
            const double beatWeight = std::sqrt(m_ratioPrior[beat][tatum] * beatPrior[beat]);
            const double score = std::sqrt(tatumPrior[tatum] * beatWeight)
                                 * (periodicity[beat] + periodicity[tatum]) / 2;
            if (score > bestScore) {
                bestScore = score;
                bestBeat = beat;
                bestTatum = tatum;
            }
        }
    }
    return {centreOfPeak(periodicity, bestBeat), centreOfPeak(periodicity, bestTatum)};
}

} // namespace tonewell
