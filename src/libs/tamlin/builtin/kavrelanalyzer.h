#pragma once

#include "tamlin/builtin/bpmanalyzer.h"
#include "tamlin/process/module.h"

#include <mutex>

namespace tamlin {

/// Publishes the tempo of 16-bit sound as "bpm-value" and "bpm-deviation" in "process.results".
/// Once it knows a tempo, it ends the stream after two minutes of sound.
class KavrelAnalyzer final : public Module
{
public:
    static constexpr const char16_t* kName = u"KavrelAnalyzer";

    KavrelAnalyzer(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO*) override;
    void deinitialise() override;
    void processAudio(Chunk* input, Chunk* output) override;
    void processVideo(Chunk*, Chunk*) override {}
    void setChanged(ParameterSet* set) override;

private:
    CBPMAnalyzer::Tempo analyzeFirstChannel(const ChunkPart& audio);
    void processStatusNotify(ParameterElement& status);
    CBPMAnalyzer::Tempo tempoAtStatus(int status);
    void publish(const CBPMAnalyzer::Tempo& tempo);

    ParameterSet& m_results;
    ParameterSet& m_sync;
    std::mutex m_mutex; ///< for m_analyzer: the status changes on another thread than the sound
    std::unique_ptr<CBPMAnalyzer> m_analyzer;
    std::vector<std::int16_t> m_samples;
    std::int64_t m_framesSeen = 0;
    TSingleParamObserver<KavrelAnalyzer, &KavrelAnalyzer::processStatusNotify> m_statusObserver;
};

} // namespace tamlin
