/*
 * Feeds sound to a beat tracker and keeps a summary of the tempos its meter reports. The tracker
 * gets this object as its notifier, and progress() renews the value that tempo() returns. Samples
 * count only between a successful start() and finish().
 */
#include "tamlin/builtin/bpmanalyzer.h"

#include "tamlin/dsp/tempo/median.h"

#include <cmath>

namespace tamlin {

CBPMAnalyzer::CBPMAnalyzer(int sampleRate, int blockSize)
    : ILogger("CBPMAnalyzer")
{
    m_tracker.setBlockSize(m_error, blockSize);
    m_tracker.setSampleRate(m_error, sampleRate);
}

void CBPMAnalyzer::start()
{
    if (m_started)
        return;
    m_tracker.start(m_error);
    m_started = !m_error.pending();
    if (!m_started)
        log(kLogWarning, "The tempo analysis does not start: %s", m_error.what());
}

void CBPMAnalyzer::feed(std::span<const std::int16_t> samples)
{
    if (m_started)
        m_tracker.process(m_error, samples);
}

void CBPMAnalyzer::finish()
{
    m_tracker.stop();
    m_started = false;
}

void CBPMAnalyzer::progress()
{
    const std::vector<double>& tempos = m_meter.tempos();
    // The median must be there before the loop measures distances from it. Tempos of 118, 120 and
    // 122 give 120 with a deviation of 4 / 3.
    m_tempo = {tonewell::median(tempos), 0};
    for (const double tempo : tempos)
        m_tempo.deviation += std::abs(tempo - m_tempo.value) / double(tempos.size());
}

} // namespace tamlin
