#pragma once

#include "mediagraph/status.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mediafilters {

using mediagraph::Status;
using mediagraph::Time;

/// The kinds of channel message: the high half of a status byte.
namespace midikind {
constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kKeyPressure = 0xA0;
constexpr int kController = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kChannelPressure = 0xD0;
constexpr int kPitchBend = 0xE0;
} // namespace midikind

/// One channel message of a song: a note, a controller, a program change, a bend.
struct MidiEvent
{
    /// From the start of the song.
    Time time = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    int channel() const { return status & 0x0F; }
    /// One of the `midikind` values.
    int kind() const { return status & 0xF0; }
    bool isNote() const { return kind() == midikind::kNoteOff || kind() == midikind::kNoteOn; }

    bool operator==(const MidiEvent&) const = default;
};

/// The channel messages of a Standard MIDI File, in the order they sound, with their times
/// worked out from the file's tempo map. System exclusive and meta events other than tempo and
/// the end of a track are left out.
struct MidiSong
{
    std::vector<MidiEvent> events;
    /// Up to the last event or the last end of a track, whichever is later.
    Time duration = 0;
};

/// Whether `head`, the first bytes of a file, start a Standard MIDI File or a RIFF MIDI file.
bool looksLikeMidiFile(std::span<const std::uint8_t> head);

/// Reads a whole Standard MIDI File (format 0, 1 or 2, also inside a RIFF "RMID" file).
/// kUnknownFileType when the bytes are no MIDI file; kInvalidFileFormat when they are one that
/// is damaged: a chunk or track that runs past the end, a message without a status, a time
/// division of zero, or a song longer than a day. Leaves `song` alone on failure.
Status readMidiFile(std::span<const std::uint8_t> bytes, MidiSong& song);

} // namespace mediafilters
