#pragma once

#include "tamlin/dsp/tempo/meteranalyzer.h"

namespace tonewell {

/// Listens to an analyzer, which must outlive it, and notes the tempo from each beat to the next.
class Meter final : private IMeterObserver
{
public:
    Meter(trellis::Error& error, MeterAnalyzer& analyzer);
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;
    ~Meter() override;

    /// In beats per minute.
    const std::vector<double>& tempos() const { return m_tempos; }
    const std::vector<double>& beatValues() const { return m_beatValues; }

private:
    void onBeat(int level, double value, double time) override;

    MeterAnalyzer& m_analyzer;
    double m_lastBeatTime = -1;
    std::vector<double> m_tempos;
    std::vector<double> m_beatValues;
};

} // namespace tonewell
