#pragma once

#include "tamlin/dsp/tempo/meteranalyzer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tonewell {

class MProgressNotifier
{
public:
    virtual ~MProgressNotifier() = default;
    /// Another frame of about four seconds has been analysed.
    virtual void progress() = 0;
};

/// Finds the beats in a stream of mono 16-bit sound.
///
/// The sound is resampled, split into four accent signals and cut into frames; the frames'
/// periodicity gives the beat period, and the lowest band gives the beat phase.
class BetaTracker final : public MeterAnalyzer
{
public:
    explicit BetaTracker(MProgressNotifier& notifier);
    ~BetaTracker() override;

    int inputCount() const override { return 1; }
    int outputCount() const override { return 0; }
    trellis::SampleFormat inputFormat() const override { return trellis::SampleFormat::Int16; }
    trellis::SampleFormat outputFormat() const override { return trellis::SampleFormat::Any; }
    double sampleRate() const override { return m_sampleRate; }
    /// Takes effect at the next start().
    void setSampleRate(trellis::Error& error, double rate) override;

    /// Beat times are measured from here.
    void start(trellis::Error& error);
    void process(trellis::Error& error, std::span<const std::int16_t> samples);
    void stop();

private:
    struct Stages;

    void processBlock(std::span<const std::int16_t> samples);
    void analyzeFrame();

    MProgressNotifier& m_notifier;
    double m_sampleRate;
    std::unique_ptr<Stages> m_stages;
};

} // namespace tonewell
