#pragma once

#include "tamlin/dsp/tempo/accentbandfloat.h"
#include "tamlin/dsp/tempo/accentqmfstagefloat.h"

#include <span>

namespace tonewell {

/// The accent filter bank: sound in, one accent signal for each of four bands out.
class AccentQmfFloat
{
public:
    static constexpr double kDesignRate = 24000;
    static constexpr int kDecimation = 192;

    using Accents = std::array<std::vector<float>, AccentBandFloat::kBandCount>;

    /// `observer` may be null.
    explicit AccentQmfFloat(IOnsetObserver* observer = nullptr);

    /// Warns about any rate but the design rate.
    void setInputRate(double rate);
    double inputRate() const { return m_inputRate; }
    /// The rate of the accent signals.
    double sampleRate() const { return m_inputRate / kDecimation; }

    /// Replaces `accents` by the samples that `input` completes; a band may be one ahead.
    void process(std::span<const std::int16_t> input, Accents& accents);

private:
    void push(float sample, Accents& accents);

    double m_inputRate = kDesignRate;
    std::array<AccentQmfStageFloat, AccentBandFloat::kBandCount - 1> m_stages;
    std::array<AccentBandFloat, AccentBandFloat::kBandCount> m_bands;
};

} // namespace tonewell
