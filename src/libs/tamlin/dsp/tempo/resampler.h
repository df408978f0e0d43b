#pragma once

#include "tamlin/dsp/tempo/audiostream.h"

#include <span>
#include <vector>

namespace tonewell {

/// Changes the rate of a mono signal by linear interpolation in Q15.
class Resampler final : public trellis::IMultirateAudioStream
{
public:
    /// Both rates are positive.
    Resampler(double inputRate, double outputRate);

    int inputCount() const override { return 1; }
    int outputCount() const override { return 1; }
    trellis::SampleFormat inputFormat() const override { return trellis::SampleFormat::Int16; }
    trellis::SampleFormat outputFormat() const override { return trellis::SampleFormat::Int16; }
    double sampleRate() const override { return m_outputRate; }
    void setSampleRate(trellis::Error& error, double rate) override;
    double inputRate() const override { return m_inputRate; }
    void setInputRate(trellis::Error& error, double rate) override;
    std::int64_t outputCountFor(std::int64_t inputCount) const override;
    std::int64_t inputCountFor(std::int64_t outputCount) const override;

    /// Replaces `output` by the samples that `input` completes.
    void process(std::span<const std::int16_t> input, std::vector<std::int16_t>& output);

private:
    double m_inputRate;
    double m_outputRate;
    std::int64_t m_step;
    std::int64_t m_position; ///< in Q15, from the last sample of the previous block
    std::int16_t m_lastSample = 0;
};

} // namespace tonewell
