/*
 * Reads the input as a MIDI file and, when that succeeds, aborts unless the events are in time
 * order, within the song's duration and made of valid channel messages.
 */
#include "mediafilters/midi/midifile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mediafilters::MidiSong song;
    if (mediafilters::readMidiFile({data, size}, song) != mediagraph::kOk)
        return 0;

    mediagraph::Time previous = 0;
    for (const mediafilters::MidiEvent& event : song.events) {
        // Equal times pass, as chords need. Status 0xF0 and above would be system messages, and
        // data bytes have seven bits.
        if (event.time < previous || event.time > song.duration || event.status < 0x80
            || event.status >= 0xF0 || event.data1 > 0x7F || event.data2 > 0x7F)
            std::abort();
        previous = event.time;
    }
    return 0;
}
