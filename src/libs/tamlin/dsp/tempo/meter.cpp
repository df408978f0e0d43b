#include "tamlin/dsp/tempo/meter.h"

namespace tonewell {

Meter::Meter(trellis::Error& error, MeterAnalyzer& analyzer)
    : m_analyzer(analyzer)
{
    m_analyzer.addObserver(error, *this);
}

Meter::~Meter()
{
    trellis::Error error;
    m_analyzer.removeObserver(error, *this);
}

void Meter::onBeat(int level, double value, double time)
{
    if (level < 0)
        return;
    if (m_lastBeatTime < time) {
        m_tempos.push_back(60 / (time - m_lastBeatTime));
        m_beatValues.push_back(value);
    }
    m_lastBeatTime = time;
}

} // namespace tonewell
