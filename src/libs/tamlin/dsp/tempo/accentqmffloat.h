#pragma once

#include "tamlin/dsp/tempo/accentbandfloat.h"
#include "tamlin/dsp/tempo/accentqmfstagefloat.h"
#include "tamlin/dsp/tempo/audiostream.h"

#include <span>

namespace tonewell {

/// The accent filter bank: sound in, one accent signal for each of four bands out.
class AccentQmfFloat final : public trellis::IMultirateAudioStream
{
public:
    static constexpr double kDesignRate = 24000;
    static constexpr int kDecimation = 192;

    using Accents = std::array<std::vector<float>, AccentBandFloat::kBandCount>;

    /// `observer` may be null.
    explicit AccentQmfFloat(IOnsetObserver* observer = nullptr);

    double delay() const override { return 0; }
    int inputCount() const override { return 1; }
    int outputCount() const override { return AccentBandFloat::kBandCount; }
    trellis::SampleFormat inputFormat() const override { return trellis::SampleFormat::Int16; }
    trellis::SampleFormat outputFormat() const override { return trellis::SampleFormat::Float32; }
    double sampleRate() const override { return m_inputRate / kDecimation; }
    /// Not supported: the rate follows from the input's.
    void setSampleRate(trellis::Error& error, double rate) override;
    double inputRate() const override { return m_inputRate; }
    /// Warns about any rate but the design rate.
    void setInputRate(trellis::Error& error, double rate) override;
    /// Both count the samples of the lowest band, which is never ahead.
    std::int64_t outputCountFor(std::int64_t inputCount) const override;
    std::int64_t inputCountFor(std::int64_t outputCount) const override;

    /// Replaces `accents` by the samples that `input` completes; a band may be one ahead.
    void process(std::span<const std::int16_t> input, Accents& accents);

private:
    void push(float sample, Accents& accents);

    double m_inputRate = kDesignRate;
    std::int64_t m_samplesSeen = 0;
    std::array<AccentQmfStageFloat, AccentBandFloat::kBandCount - 1> m_stages;
    std::array<AccentBandFloat, AccentBandFloat::kBandCount> m_bands;
};

} // namespace tonewell
