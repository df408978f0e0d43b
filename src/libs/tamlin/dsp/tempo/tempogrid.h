#pragma once

#include <array>

namespace tonewell {

/// Accent samples per second.
inline constexpr double kAccentRate = 125;
/// Accent samples that are analysed together.
inline constexpr int kFrameLength = 512;

/// The candidate frequencies are evenly spaced, from a period of 2 s to one of 0.08 s.
inline constexpr int kCandidateCount = 128;
inline constexpr double kLowestFrequency = 0.5 / kAccentRate; // cycles per accent sample
inline constexpr double kHighestFrequency = 12.5 / kAccentRate;
inline constexpr double kGridStep = (kHighestFrequency - kLowestFrequency) / (kCandidateCount - 1);

/// The frequency at a fractional candidate index, in cycles per accent sample.
constexpr double gridFrequency(double index)
{
    return kLowestFrequency + kGridStep * index;
}

using AccentFrame = std::array<double, kFrameLength>;
/// One value for each candidate frequency.
using GridValues = std::array<double, kCandidateCount>;

} // namespace tonewell
