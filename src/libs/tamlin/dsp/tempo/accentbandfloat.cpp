/*
 * Turns the samples of one band into accents and reports peaks among them. Each sample is delayed
 * to line up with the other bands, squared and low-pass filtered at a reduced rate; the compressed
 * power and its rise then form the accent. The delay line, the filter, the previous level and the
 * peak window all carry over between calls, so samples must arrive in order and each object serves
 * one signal.
 */
#include "tamlin/dsp/tempo/accentbandfloat.h"

#include <algorithm>
#include <cmath>

namespace tonewell {
namespace {

constexpr float kPowerFloor = 0.0001f;
constexpr float kOnsetThreshold = 0.01f;

constexpr DecimIirFloat<3>::Design kLowPassAt375Hz = {
    3,
    {2.665280138268972, -2.38426748320474, 0.7149819396984525},
    {0.0005006756546643842, 0.001502026963993153, 0.001502026963993153, 0.0005006756546643842}};
constexpr DecimIirFloat<3>::Design kLowPassAt1500Hz = {
    12,
    {2.916230310882049, -2.835932599900607, 0.9196317769695463},
    {8.814006126511842e-06, 2.644201837953553e-05, 2.644201837953553e-05, 8.814006126511842e-06}};
constexpr DecimIirFloat<3>::Design kLowPassAt6000Hz = {
    48,
    {2.979056144664606, -2.958331037723669, 0.9792737566104102},
    {1.420560817311234e-07, 4.261682451933702e-07, 4.261682451933702e-07, 1.420560817311234e-07}};

struct BandDesign
{
    std::size_t alignmentDelay; ///< makes up for the splits that the band does not pass through
    const DecimIirFloat<3>::Design& lowPass;
};

constexpr BandDesign kBands[AccentBandFloat::kBandCount] = {
    {0, kLowPassAt375Hz},
    {0, kLowPassAt375Hz},
    {3, kLowPassAt1500Hz},
    {15, kLowPassAt6000Hz},
};

using CompressionTable = std::array<float, 200>;

/// A loudness curve: straight, over the logarithm of the index, between a few fixed points.
CompressionTable makeCompressionTable()
{
    struct Point
    {
        int index;
        double value;
    };
    constexpr Point kPoints[] = {{1, 0.223462173844978},
                                 {2, 0.2895877518368379},
                                 {50, 0.7480929149139856},
                                 {100, 0.8717986570275877},
                                 {199, 1.0}};

    // Sets entry 0 only, which the loop cannot reach because the logarithm of 0 is not finite. The
    // segments below fill entries 1 to 199.
    CompressionTable table{0.03974743221087253f};
    for (std::size_t i = 1; i < std::size(kPoints); ++i) {
        const Point from = kPoints[i - 1];
        const Point to = kPoints[i];
        for (int k = from.index; k <= to.index; ++k) {
            // Entry 10 lies between the points 2 and 50: log(5) / log(25) = 0.5, so it gets the
            // middle of their values, about 0.519.
            const double part =
                std::log(double(k) / from.index) / std::log(double(to.index) / from.index);
            table[k] = float(std::lerp(from.value, to.value, part));
        }
    }
    return table;
}

float compress(float power)
{
    static const CompressionTable table = makeCompressionTable();
    // A power of 0.5 gives position 99.5, halfway between the entries 99 and 100.
    const float position = std::clamp(power, 0.0f, 1.0f) * (table.size() - 1);
    const auto index = std::size_t(position);
    // A power of 1 or more lands on the last entry, which has no successor to interpolate with.
    if (index + 1 == table.size())
        return table.back();
    return std::lerp(table[index], table[index + 1], position - float(index));
}

} // namespace

// `band` indexes kBands unchecked and must lie between 0 and 3.
AccentBandFloat::AccentBandFloat(int band, IOnsetObserver* observer)
    : m_band(band)
    , m_observer(observer)
    , m_lowPass(kBands[band].lowPass)
    , m_delayLine(kBands[band].alignmentDelay)
{}

std::optional<float> AccentBandFloat::push(float sample)
{
    const float x = aligned(sample);
    const std::optional<float> power = m_lowPass.push(x * x + kPowerFloor);
    if (!power)
        return std::nullopt;

    const float level = compress(*power);
    // The rise in level dominates: power 0.5 and a rise of 0.1 give 0.1 + 1.0 = 1.1. A falling
    // level adds nothing.
    const float accent =
        0.2f * std::max(*power, 0.0f) + 10 * std::max(level - m_previousLevel, 0.0f);
    m_previousLevel = level;
    if (m_observer)
        detectOnset(accent);
    return accent;
}

float AccentBandFloat::aligned(float sample)
{
    // Bands without a delay have an empty line, for which the modulo below would divide by zero.
    if (m_delayLine.empty())
        return sample;
    // The swap stores the new sample and takes out the one stored a full line length ago. The
    // first ones out are zeros.
    std::swap(sample, m_delayLine[m_delayPosition]);
    m_delayPosition = (m_delayPosition + 1) % m_delayLine.size();
    return sample;
}

void AccentBandFloat::detectOnset(float accent)
{
    std::shift_left(m_recent.begin(), m_recent.end(), 1);
    m_recent.back() = accent;
    ++m_accentCount;

    // The candidate has one accent before it and eight after it, so an onset is reported eight
    // accents late, 64 ms at 125 Hz.
    const float candidate = m_recent[1];
    if (candidate > m_recent[0] && candidate > m_recent[2] && candidate >= kOnsetThreshold
        && candidate == std::ranges::max(m_recent)) {
        // After ten accents the candidate is the second, and 10 - 9 = 1 is its position counted
        // from 0.
        m_observer->onOnset(m_band, candidate, m_accentCount - (std::ssize(m_recent) - 1));
    }
}

} // namespace tonewell
