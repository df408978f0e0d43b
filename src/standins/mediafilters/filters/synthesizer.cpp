#include "mediafilters/filters/synthesizer.h"

#include <fluidsynth.h>

#include <mutex>

namespace mediafilters {
namespace {

using namespace midikind;

constexpr int kStereo = 2;
constexpr int kFramesAtOnce = 4096;
/// The library's own gain leaves a single instrument some 25 dB below full scale; this one puts a
/// song near the loudness of other music, with headroom for many voices at once.
constexpr double kGain = 0.5;

/// The library reports to the terminal by default, also for what it copes with by itself.
void silenceLibrary()
{
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace

std::unique_ptr<Synthesizer> Synthesizer::open(const std::filesystem::path& soundFont, int rate)
{
    silenceLibrary();
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings)
        return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.audio-channels", 1);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    // Only the instruments that a song asks for are read from the SoundFont.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);

    fluid_synth_t* synth = new_fluid_synth(settings);
    auto synthesizer = std::make_unique<Synthesizer>(settings, synth);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    return synthesizer;
}

Synthesizer::Synthesizer(fluid_settings_t* settings, fluid_synth_t* synth)
    : m_settings(settings)
    , m_synth(synth)
{}

Synthesizer::~Synthesizer()
{
    if (m_synth)
        delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
}

void Synthesizer::apply(const MidiEvent& event)
{
    const int channel = event.channel();
    switch (event.kind()) {
    case kNoteOff:
        fluid_synth_noteoff(m_synth, channel, event.data1);
        break;
    case kNoteOn:
        fluid_synth_noteon(m_synth, channel, event.data1, event.data2);
        break;
    case kKeyPressure:
        fluid_synth_key_pressure(m_synth, channel, event.data1, event.data2);
        break;
    case kController:
        fluid_synth_cc(m_synth, channel, event.data1, event.data2);
        break;
    case kProgramChange:
        fluid_synth_program_change(m_synth, channel, event.data1);
        break;
    case kChannelPressure:
        fluid_synth_channel_pressure(m_synth, channel, event.data1);
        break;
    case kPitchBend:
        fluid_synth_pitch_bend(m_synth, channel, event.data2 << 7 | event.data1);
        break;
    }
}

void Synthesizer::write(std::int64_t frames, std::vector<std::uint8_t>& pcm)
{
    while (frames > 0) {
        const int count = int(std::min<std::int64_t>(frames, kFramesAtOnce));
        const std::size_t offset = pcm.size();
        pcm.resize(offset + std::size_t(count) * kStereo * sizeof(std::int16_t));
        auto* samples = reinterpret_cast<std::int16_t*>(pcm.data() + offset);
        fluid_synth_write_s16(m_synth, count, samples, 0, kStereo, samples, 1, kStereo);
        frames -= count;
    }
}

void Synthesizer::reset()
{
    fluid_synth_system_reset(m_synth);
}

} // namespace mediafilters
