#pragma once

#include "tamlin/dsp/tempo/decimiirfloat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tonewell {

class IOnsetObserver
{
public:
    virtual ~IOnsetObserver() = default;
    /// `position` counts accent samples.
    virtual void onOnset(int band, float peak, std::int64_t position) = 0;
};

/// Turns one frequency band into its accent signal, which rises where the band gets louder.
class AccentBandFloat
{
public:
    static constexpr int kBandCount = 4;

    /// Band 0 is the lowest. `observer` may be null.
    AccentBandFloat(int band, IOnsetObserver* observer);

    /// Gives an accent sample 125 times a second.
    std::optional<float> push(float sample);

private:
    float aligned(float sample);
    void detectOnset(float accent);

    int m_band;
    IOnsetObserver* m_observer;
    DecimIirFloat<3> m_lowPass;
    std::vector<float> m_delayLine;
    std::size_t m_delayPosition = 0;
    float m_previousLevel = 0.04f;
    std::array<float, 10> m_recent{}; ///< the peak window, after the accent that precedes it
    std::int64_t m_accentCount = 0;
};

} // namespace tonewell
