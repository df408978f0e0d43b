#pragma once

#include "mediafilters/midi/midifile.h"

#include <filesystem>
#include <memory>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace mediafilters {

/// A General MIDI synthesiser that plays a SoundFont's instruments into 16-bit stereo.
class Synthesizer
{
public:
    /// Null when the SoundFont cannot be loaded.
    static std::unique_ptr<Synthesizer> open(const std::filesystem::path& soundFont, int rate);

    Synthesizer(_fluid_hashtable_t* settings, _fluid_synth_t* synth);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    void apply(const MidiEvent& event);
    /// Appends `frames` sample frames of what sounds.
    void write(std::int64_t frames, std::vector<std::uint8_t>& pcm);
    /// Silences every voice at once and returns every channel to its first settings.
    void reset();

private:
    _fluid_hashtable_t* m_settings;
    _fluid_synth_t* m_synth;
};

} // namespace mediafilters
