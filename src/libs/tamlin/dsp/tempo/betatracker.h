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

    /// Of the input. Both take effect at the next start().
    void setSampleRate(trellis::Error& error, double rate);
    double sampleRate() const { return m_sampleRate; }
    /// The most samples that go through the stages at a time.
    void setBlockSize(trellis::Error& error, int count);
    int blockSize() const { return m_blockSize; }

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
    int m_blockSize;
    std::unique_ptr<Stages> m_stages;
};

} // namespace tonewell
