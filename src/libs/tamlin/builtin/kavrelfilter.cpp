/*
 * Converts the pictures and the sound of chunks with routines chosen once, in initialise. A stream
 * gets a routine only when both sides have it, and unsupported pairs throw there, so the process
 * methods merely return when there is nothing to do. Pictures go straight from one buffer to the
 * other. Sound passes through m_pendingAudio, because a converted chunk may hold more samples than
 * the output has room for.
 */
#include "tamlin/builtin/kavrelfilter.h"

#include "tamlin/base/exception.h"
#include "tamlin/builtin/partaccess.h"

namespace tamlin {
namespace {

PcmFormat pcmFormatOf(const AudioDescription& audio)
{
    return {audio.channels, audio.samplerate, audio.bitsPerSample};
}

} // namespace

KavrelFilter::KavrelFilter(ParameterSet* parameters, ContentInfo* contentIn,
                           ContentInfo* contentOut)
    : Module(parameters, contentIn, contentOut)
{
    setSourceName("KavrelFilter");
}

void KavrelFilter::initialise(mcuIO*)
{
    // Samples or routines of an earlier run must not reach the new one, even when it chooses none
    // itself.
    deinitialise();
    const ContentInfo& in = *contentIn();
    const ContentInfo& out = *contentOut();
    if (in.hasVideo && out.hasVideo)
        chooseVideoRoutine(in.video, out.video);
    if (in.hasAudio && out.hasAudio)
        chooseAudioRoutine(in.audio, out.audio);
}

void KavrelFilter::deinitialise()
{
    m_videoRoutine.reset();
    m_audioProcessor.reset();
    m_pendingAudio.clear();
}

void KavrelFilter::processAudio(Chunk* input, Chunk* output)
{
    if (!m_audioProcessor || !output)
        return;

    const PartAccess from(input->audio);
    const PartAccess to(output->audio);
    const std::span<const std::int16_t> converted = m_audioProcessor->process(from.content());
    m_pendingAudio.insert(m_pendingAudio.end(), converted.begin(), converted.end());

    // Counts samples of two bytes each. With 1000 samples waiting and room for 1600 bytes, 800 go
    // out and 200 wait for the next chunk.
    const std::size_t count = std::min(m_pendingAudio.size(), to.buffer().size() / 2);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(m_pendingAudio.data()), 2 * count,
                to.buffer().begin());
    // The rest moves to the front and stays ahead of the samples of the next chunk, which keeps
    // the sound in order.
    m_pendingAudio.erase(m_pendingAudio.begin(), m_pendingAudio.begin() + std::ptrdiff_t(count));
    output->audio.size = std::uint32_t(2 * count);
}

void KavrelFilter::processVideo(Chunk* input, Chunk* output)
{
    if (!m_videoRoutine || !output)
        return;

    const PartAccess from(input->video);
    const PartAccess to(output->video);
    const auto& [inLayout, outLayout, convert, isPlainCopy] = *m_videoRoutine;
    const std::size_t inPitch = inLayout.pitchFor(from.pitch(contentIn()->video.pitch));
    const std::size_t outPitch = outLayout.pitchFor(to.pitch(contentOut()->video.pitch));
    // The conversion gets only pointers and pitches and cannot see where a buffer ends, so both
    // sizes are checked here. On this early return the output's size stays as it was, which
    // KavrelPreviewer::loadFrame relies on to notice a picture that was not converted.
    if (from.buffer().size() < inLayout.sizeFor(inPitch)
        || to.buffer().size() < outLayout.sizeFor(outPitch)) {
        return log(kLogWarning, "A picture does not fit its buffer and is not converted");
    }

    convert({from.buffer().data(), inPitch}, {to.buffer().data(), outPitch});
    // A planar size is computed from the layout each time. A packed output keeps a size that is
    // already set, and gets the described unit size only when it has none.
    if (outLayout.isPlanar)
        output->video.size = std::uint32_t(outLayout.sizeFor(outPitch));
    else if (output->video.size == 0)
        output->video.size = std::uint32_t(contentOut()->video.unitSize);
}

void KavrelFilter::chooseVideoRoutine(const VideoDescription& in, const VideoDescription& out)
{
    m_videoRoutine = VideoRoutine::choose(in, out);
    if (!m_videoRoutine)
        throw NotSupportedException("#E# KavrelFilter:: no support for requested conversion");
    if (m_videoRoutine->isPlainCopy)
        log(kLogInfo, "#W# no video format conversion, initialized stride copy only");
}

void KavrelFilter::chooseAudioRoutine(const AudioDescription& in, const AudioDescription& out)
{
    const PcmFormat from = pcmFormatOf(in);
    const PcmFormat to = pcmFormatOf(out);
    // Equal formats need no processor; processAudio then leaves the output chunk alone.
    if (from == to)
        return;

    // A change of sample depth alone is refused without asking CAudioProc, for example 16 to 8
    // bits at the same rate and channels.
    const bool onlyDepthDiffers = from.channels == to.channels && from.sampleRate == to.sampleRate;
    if (onlyDepthDiffers || !CAudioProc::canConvert(from, to)) {
        throw NotSupportedException(
            "#E# KavrelFilter:: no support for requested Audio Format Conversion");
    }
    m_audioProcessor.emplace(from, to);
}

} // namespace tamlin
