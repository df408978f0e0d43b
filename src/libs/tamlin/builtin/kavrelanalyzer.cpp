/*
 * Runs the tempo analysis beside a stream and writes its result into the parameters. Sound arrives
 * through processAudio, which feeds the first channel to the analyzer, while changes of the status
 * finish the analysis through tempoAtStatus. Both paths use the analyzer under m_mutex and work
 * with a copy of the tempo after releasing it. Between deinitialise and the next initialise there
 * is no analyzer, and both then yield an empty tempo.
 */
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

    // The tracker's block is one unit of the stream, counted in frames: 4096 bytes of 16-bit
    // stereo make 1024. A unit smaller than one frame gives 0 and falls back to the default.
    const int framesPerUnit = audio.unitSize / audio.blockAlign;
    {
        const std::lock_guard guard(m_mutex);
        m_analyzer = std::make_unique<CBPMAnalyzer>(
            audio.samplerate, framesPerUnit > 0 ? framesPerUnit : kBlockSizeWhenUnknown);
        m_analyzer->start();
    }
    m_framesSeen = 0;
    // Attached last, when the analyzer that a status change may finish exists.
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
    const CBPMAnalyzer::Tempo tempo = analyzeFirstChannel(input->audio);
    if (!output)
        return;

    // A run that its source drives never changes "process.sync", so the results cannot wait for it.
    publish(tempo);
    // At 44100 Hz the limit is 5292000 frames. Without a tempo the stream goes on past it, as
    // there would be no result to show.
    if (tempo.value != 0 && m_framesSeen > kLongestAnalysisSeconds * contentIn()->audio.samplerate)
        output->audio.state = ChunkPart::EndOfStream;
}

void KavrelAnalyzer::setChanged(ParameterSet* set)
{
    // Takes the status from the set it is given, not from m_sync, and renews the tempo but not its
    // deviation.
    m_results.setDouble(KEY::bpmValue, tempoAtStatus(set->getInteger(KEY::status)).value);
}

CBPMAnalyzer::Tempo KavrelAnalyzer::analyzeFirstChannel(const ChunkPart& audio)
{
    const PartAccess access(audio);
    const std::lock_guard guard(m_mutex);
    if (!m_analyzer)
        return {};

    const std::span<const std::uint8_t> bytes = access.content();
    const auto frameSize = std::size_t(contentIn()->audio.blockAlign);
    // An incomplete frame at the end of the chunk is dropped by the division.
    m_samples.resize(bytes.size() / frameSize);
    // Copies the first two bytes of each frame, which are its first channel: for 16-bit stereo,
    // offsets 0, 4, 8 and so on. memcpy makes no demand on the alignment of the bytes.
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        std::memcpy(&m_samples[i], &bytes[i * frameSize], sizeof m_samples[i]);

    m_analyzer->feed(m_samples);
    m_framesSeen += std::ssize(m_samples);
    return m_analyzer->tempo();
}

void KavrelAnalyzer::processStatusNotify(ParameterElement&)
{
    publish(tempoAtStatus(m_sync.getInteger(KEY::status)));
}

/// Finishes the analysis when the status says that the run has ended.
CBPMAnalyzer::Tempo KavrelAnalyzer::tempoAtStatus(int status)
{
    const std::lock_guard guard(m_mutex);
    if (!m_analyzer)
        return {};
    // Finishing comes before the tempo is read, so that the result includes what the tracker
    // reports while it stops. Sound fed afterwards is ignored.
    if (status == IMMCU::STATUS_COMPLETE || status == IMMCU::STATUS_STOPPED)
        m_analyzer->finish();
    return m_analyzer->tempo();
}

void KavrelAnalyzer::publish(const CBPMAnalyzer::Tempo& tempo)
{
    m_results.setDouble(KEY::bpmValue, tempo.value);
    m_results.setDouble(u"bpm-deviation", tempo.deviation);
}

} // namespace tamlin
