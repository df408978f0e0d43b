#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/dsp/tempo/betatracker.h"
#include "tamlin/dsp/tempo/meter.h"

namespace tamlin {

/// Estimates the tempo of mono 16-bit sound.
class CBPMAnalyzer final : private tonewell::MProgressNotifier, public ILogger
{
public:
    /// In beats per minute; both 0 until there has been a beat.
    struct Tempo
    {
        double value = 0;     ///< the median over all beats
        double deviation = 0; ///< their mean distance from it
    };

    CBPMAnalyzer(int sampleRate, int blockSize);

    void start();
    /// Is ignored unless started.
    void feed(std::span<const std::int16_t> samples);
    void finish();
    Tempo tempo() const { return m_tempo; }

private:
    void progress() override;

    trellis::Error m_error;
    tonewell::BetaTracker m_tracker{*this};
    tonewell::Meter m_meter{m_error, m_tracker};
    Tempo m_tempo;
    bool m_started = false;
};

} // namespace tamlin
