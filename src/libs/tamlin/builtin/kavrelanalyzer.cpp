#include "tamlin/builtin/kavrelanalyzer.h"

#include "tamlin/base/exception.h"
#include "tamlin/builtin/partaccess.h"

#include <cstring>

namespace tamlin {
namespace {

constexpr std::int64_t kLongestAnalysisSeconds = 120;
constexpr int kBlockSizeWhenUnknown = 4096;

} // namespace

KavrelAnalyzer::KavrelAnalyzer(ParameterSet* parameters, ContentInfo* contentIn,
                               ContentInfo* contentOut)
    : Module(parameters, contentIn, contentOut)
    , m_results(parameters->root().requireSubset(u"process.results", "no 'process.results'"))
    , m_sync(parameters->root().requireSubset(u"process.sync", "no 'process.sync'"))
{
    setSourceName("KavrelAnalyzer");
}

void KavrelAnalyzer::initialise(mcuIO*)
{
    const AudioDescription& audio = contentIn()->audio;
    if (audio.samplerate <= 0 || audio.blockAlign < 2)
        throw NotSupportedException("No 16-bit audio in stream");

    const int framesPerUnit = audio.unitSize / audio.blockAlign;
    {
        const std::lock_guard guard(m_mutex);
        m_analyzer = std::make_unique<CBPMAnalyzer>(
            audio.samplerate, framesPerUnit > 0 ? framesPerUnit : kBlockSizeWhenUnknown);
        m_analyzer->start();
    }
    m_framesSeen = 0;
    m_statusObserver.attach(this, &m_sync, KEY::status);
}

void KavrelAnalyzer::deinitialise()
{
    m_statusObserver.detach();
    const std::lock_guard guard(m_mutex);
    m_analyzer.reset();
}

void KavrelAnalyzer::processAudio(Chunk* input, Chunk* output)
{
    const double tempo = analyzeFirstChannel(input->audio).value;
    if (tempo == 0 || !output)
        return;
    if (m_framesSeen > kLongestAnalysisSeconds * contentIn()->audio.samplerate)
        output->audio.state = ChunkPart::EndOfStream;
    m_results.setDouble(KEY::bpmValue, tempo);
}

CBPMAnalyzer::Tempo KavrelAnalyzer::analyzeFirstChannel(const ChunkPart& audio)
{
    const PartAccess access(audio);
    const std::lock_guard guard(m_mutex);
    if (!m_analyzer)
        return {};

    const std::span<const std::uint8_t> bytes = access.content();
    const auto frameSize = std::size_t(contentIn()->audio.blockAlign);
    m_samples.resize(bytes.size() / frameSize);
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        std::memcpy(&m_samples[i], &bytes[i * frameSize], sizeof m_samples[i]);

    m_analyzer->feed(m_samples);
    m_framesSeen += std::ssize(m_samples);
    return m_analyzer->tempo();
}

void KavrelAnalyzer::processStatusNotify(ParameterElement&)
{
    const int status = m_sync.getInteger(KEY::status);
    CBPMAnalyzer::Tempo tempo;
    if (const std::lock_guard guard(m_mutex); m_analyzer) {
        if (status == IMMCU::STATUS_COMPLETE || status == IMMCU::STATUS_STOPPED)
            m_analyzer->finish();
        tempo = m_analyzer->tempo();
    }
    m_results.setDouble(KEY::bpmValue, tempo.value);
    m_results.setDouble(u"bpm-deviation", tempo.deviation);
}

} // namespace tamlin
