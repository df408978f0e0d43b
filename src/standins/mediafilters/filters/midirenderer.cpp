/*
 * Turns stretches of MIDI events into PCM and plays it through the sound renderer's device. For
 * each sample, render waits for its turn, has synthesize fill m_pcm and then plays that. The
 * synthesizer's state carries over from one stretch to the next, so it is reset when streaming
 * starts and stops.
 */
#include "mediafilters/filters/midirenderer.h"

#include "mediafilters/filters/midistream.h"
#include "mediagraph/environment.h"

namespace mediafilters {
namespace {

/// Debian's General MIDI SoundFont, whichever one the machine chose.
constexpr char kSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr PcmFormat kSynthesizedFormat = {2, 48000};

} // namespace

Status MidiRenderer::create(const Guid& classId, FilterPtr& filter)
{
    auto device = SoundDevice::open(soundDeviceName());
    if (!device)
        return kNoAudioHardware;
    auto synthesizer = Synthesizer::open(kSoundFont, kSynthesizedFormat.rate);
    if (!synthesizer)
        return kNoAudioHardware;
    filter = std::make_shared<MidiRenderer>(classId, std::move(device), std::move(synthesizer));
    return kOk;
}

MidiRenderer::MidiRenderer(const Guid& classId, std::unique_ptr<SoundDevice> device,
                           std::unique_ptr<Synthesizer> synthesizer)
    : SoundRenderer(classId, std::move(device))
    , m_synthesizer(std::move(synthesizer))
{}

bool MidiRenderer::accepts(const MediaType& type) const
{
    return type.majorType == majortypes::kMidi;
}

Status MidiRenderer::startStreaming()
{
    // The device takes this format or plain stereo, which is the same.
    if (const Status status = startDevice(kSynthesizedFormat); status != kOk)
        return status;
    // Nothing here converts the synthesizer's output, so a device running at any other format
    // cannot be used.
    if (deviceFormat() != kSynthesizedFormat)
        return kNoAudioHardware;
    m_synthesizer->reset();
    return Renderer::startStreaming();
}

Status MidiRenderer::render(const SamplePtr& sample, std::stop_token stop)
{
    const auto* stretch = attachmentOf<MidiEvents>(*sample);
    if (!stretch)
        return kInvalidMediaType;
    const Time start = sample->start.value_or(0);
    if (!waitForTurn(start, stop))
        return kFalse;

    m_pcm.clear();
    // Sample times count from the position sought to, the stretch's from the start of the song,
    // and the sample's length links the two: after a seek to 30 s, a sample from 0.1 s to 0.2 s
    // has a stretch from 30.1 s to 30.2 s.
    synthesize(*stretch, stretch->start + (sample->stop - start));
    return play(m_pcm, start, stop);
}

void MidiRenderer::stopStreaming()
{
    SoundRenderer::stopStreaming();
    m_synthesizer->reset();
}

/// Sounds the stretch from its start to `end`, in song time, each event at its own frame.
void MidiRenderer::synthesize(const MidiEvents& stretch, Time end)
{
    std::int64_t framesDone = 0;
    for (const MidiEvent& event : stretch.events) {
        // Counted from the stretch's start, so rounding does not add up. An event 10 ms in is due
        // at frame 480: the 480 frames before it are written, then it is applied. A second event
        // at that time adds no frames, and both sound together.
        const std::int64_t due = kSynthesizedFormat.framesIn(event.time - stretch.start);
        if (due > framesDone) {
            m_synthesizer->write(due - framesDone, m_pcm);
            framesDone = due;
        }
        m_synthesizer->apply(event);
    }
    const std::int64_t total = kSynthesizedFormat.framesIn(end - stretch.start);
    if (total > framesDone)
        m_synthesizer->write(total - framesDone, m_pcm);
}

} // namespace mediafilters
