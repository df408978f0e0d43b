#pragma once

#include <optional>

namespace tonewell {

/// The two halves of a signal's spectrum, each at a lower rate.
struct BandPair
{
    float low;
    float high;
};

/// A half-band filter made of two first-order allpass paths.
class QmfFloat
{
public:
    /// Gives a result for every second sample.
    std::optional<BandPair> push(float sample)
    {
        m_paired = !m_paired;
        if (!m_paired) {
            m_even.push(sample);
            return std::nullopt;
        }
        m_odd.push(sample);
        return BandPair{(m_even.output + m_odd.output) / 2, (m_even.output - m_odd.output) / 2};
    }

private:
    struct Allpass
    {
        void push(float sample)
        {
            // Far below the input's resolution; keeps a decay from turning into slow denormals.
            constexpr float kFloor = 1e-20f;
            output = coefficient * (sample - output) + input + kFloor;
            input = sample;
        }

        float coefficient;
        float input = 0;
        float output = 0;
    };

    Allpass m_even{0.1502f};
    Allpass m_odd{0.6042f};
    bool m_paired = true;
};

/// Splits off the lowest quarter of a signal's spectrum.
class AccentQmfStageFloat
{
public:
    /// Gives the lowest quarter and the rest for every fourth sample.
    std::optional<BandPair> push(float sample)
    {
        const auto halves = m_first.push(sample);
        if (!halves)
            return std::nullopt;

        const auto quarters = m_second.push(halves->low);
        if (!quarters) {
            m_evenHigh = halves->high;
            return std::nullopt;
        }
        return BandPair{quarters->low, quarters->high + m_evenHigh};
    }

private:
    QmfFloat m_first;
    QmfFloat m_second;
    float m_evenHigh = 0;
};

} // namespace tonewell
