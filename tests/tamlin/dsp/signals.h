/*
 * Synthesizes the sounds that the tests put in and measures those that come out, so that no
 * recorded files are needed. The two measuring functions suit a signal that swings evenly around
 * zero.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace tamlin::test {

using Samples = std::vector<std::int16_t>;

inline Samples tone(double frequency, int rate, double seconds, double amplitude = 10000,
                    int channels = 1)
{
    Samples samples;
    for (int i = 0; i < seconds * rate; ++i) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate);
        // Each channel gets the same value, so a mix to mono keeps the level.
        samples.insert(samples.end(), channels, std::int16_t(value));
    }
    return samples;
}

/// A decaying thump with a bright edge on every beat.
inline Samples clickTrack(double beatsPerMinute, int rate, double seconds)
{
    Samples samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = std::fmod(double(i) / rate, 60 / beatsPerMinute);
        const double turn = 2 * std::numbers::pi * t;
        // The two sines together stay below 2, so the sum stays below 24000 and fits in 16 bits.
        // After 0.1 s the decay has reached exp(-6), about 0.25 percent.
        samples[i] = std::int16_t(12000 * std::exp(-t * 60)
                                  * (std::sin(100 * turn) + std::sin(1500 * turn)));
    }
    return samples;
}

inline double amplitudeOf(std::span<const std::int16_t> samples)
{
    double sum = 0;
    for (const double sample : samples)
        sum += sample * sample;
    // A sine of peak A has a mean square of A * A / 2, hence the factor 2.
    return std::sqrt(2 * sum / double(samples.size()));
}

inline double pitchOf(std::span<const std::int16_t> samples, int rate)
{
    int crossings = 0;
    // Only upward crossings count, one for each cycle.
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return double(crossings) * rate / double(samples.size());
}

} // namespace tamlin::test
