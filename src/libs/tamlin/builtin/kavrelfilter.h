#pragma once

#include "tamlin/builtin/videoroutine.h"
#include "tamlin/dsp/audio/audioproc.h"
#include "tamlin/process/module.h"

namespace tamlin {

/// Converts pictures between colour formats, shrinks them, and turns sound into 8 or 16 kHz mono.
/// What it cannot convert it refuses when it is initialised; working on a chunk never fails.
class KavrelFilter final : public Module
{
public:
    static constexpr const char16_t* kName = u"KavrelFilter";

    KavrelFilter(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO*) override;
    void deinitialise() override;
    void processAudio(Chunk* input, Chunk* output) override;
    void processVideo(Chunk* input, Chunk* output) override;

private:
    void chooseVideoRoutine(const VideoDescription& in, const VideoDescription& out);
    void chooseAudioRoutine(const AudioDescription& in, const AudioDescription& out);

    std::optional<VideoRoutine> m_videoRoutine;
    std::optional<CAudioProc> m_audioProcessor;
    std::vector<std::int16_t> m_pendingAudio; ///< what the output chunks had no room for yet
};

} // namespace tamlin
