#pragma once

#include "mediafilters/filters/soundrenderer.h"
#include "mediafilters/filters/synthesizer.h"

namespace mediafilters {

struct MidiEvents;

/// Plays a MIDI stream on a General MIDI synthesiser through the sound device, and keeps the
/// graph's clock at what is being heard, as the sound renderer does.
class MidiRenderer : public SoundRenderer
{
public:
    /// kNoAudioHardware when the sound device cannot be opened or the SoundFont not loaded.
    static Status create(const Guid& classId, FilterPtr& filter);

    MidiRenderer(const Guid& classId, std::unique_ptr<SoundDevice> device,
                 std::unique_ptr<Synthesizer> synthesizer);

private:
    bool accepts(const MediaType& type) const override;
    Status startStreaming() override;
    Status render(const SamplePtr& sample, std::stop_token stop) override;
    void stopStreaming() override;

    void synthesize(const MidiEvents& stretch, Time end);

    std::unique_ptr<Synthesizer> m_synthesizer;
    std::vector<std::uint8_t> m_pcm;
};

} // namespace mediafilters
