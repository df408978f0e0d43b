#pragma once

#include "mediafilters/midi/midifile.h"
#include "mediagraph/source.h"

#include <memory>

namespace mediafilters {

using namespace mediagraph;

/// The file source's MIDI stream, of major type MEDIATYPE_Stream, before the parser hands it on
/// as MIDI.
constexpr Guid kMidiFileSubtype = Guid::of("{8C1F5A46-6B3E-4D27-9A51-2E7D0C94B610}");
constexpr Guid kMidiParser = Guid::of("{8C1F5A47-6B3E-4D27-9A51-2E7D0C94B610}");

/// The channel messages of one stretch of a song, on a sample of a MIDI stream.
struct MidiEvents : Attachment
{
    /// The song's time where the stretch starts; the events' times are the song's too.
    Time start = 0;
    std::vector<MidiEvent> events;
};

/// A source pin that streams a song in short stretches from the position sought to. The first
/// stretch after a seek starts with the program, controller and bend messages that came before.
class MidiStream : public CSourceStream
{
public:
    /// `position` is the owner's, and is read only when the stream starts.
    MidiStream(CBaseFilter& owner, const Time& position, std::shared_ptr<const MidiSong> song);

    std::vector<MediaType> EnumMediaTypes() const override;
    std::optional<Time> GetDuration() const override { return m_song->duration; }

private:
    Status DecideBufferSize(CMemAllocator& allocator) override;
    Status OnThreadStartPlay(std::stop_token stop) override;
    Status FillBuffer(CMediaSample& sample, std::stop_token stop) override;

    std::vector<MidiEvent> settingsBefore(Time time) const;

    const Time& m_position;
    std::shared_ptr<const MidiSong> m_song;
    Time m_origin = 0;
    Time m_next = 0;
    std::size_t m_nextEvent = 0;
};

} // namespace mediafilters
