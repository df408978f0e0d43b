/*
 * Cuts a loaded song into samples of up to 100 ms, each with its events attached.
 * OnThreadStartPlay places m_next and m_nextEvent at the position sought to, and FillBuffer moves
 * both on until the song's duration is reached. The events must be sorted by time, since the
 * search and the loops rely on it.
 */
#include "mediafilters/filters/midistream.h"

#include "mediagraph/baseinputpin.h"
#include "mediagraph/memallocator.h"

#include <algorithm>

namespace mediafilters {
namespace {

constexpr Time kStretch = 100 * kMillisecond;
constexpr std::size_t kStretchesInFlight = 8;

} // namespace

MidiStream::MidiStream(CBaseFilter& owner, const Time& position,
                       std::shared_ptr<const MidiSong> song)
    : CSourceStream(owner, "MIDI")
    , m_position(position)
    , m_song(std::move(song))
{}

std::vector<MediaType> MidiStream::EnumMediaTypes() const
{
    return {MediaType{.majorType = majortypes::kStream, .subtype = kMidiFileSubtype}};
}

Status MidiStream::DecideBufferSize(CMemAllocator& allocator)
{
    return allocator.SetProperties({.count = kStretchesInFlight});
}

Status MidiStream::OnThreadStartPlay(std::stop_token)
{
    m_origin = m_position;
    // Held to the song's end, so that a seek beyond it ends the stream at once.
    m_next = std::min(m_origin, m_song->duration);
    // An event exactly at the position is played in the first stretch; earlier ones can only come
    // in through settingsBefore.
    const auto first = std::ranges::lower_bound(m_song->events, m_origin, {}, &MidiEvent::time);
    m_nextEvent = std::size_t(first - m_song->events.begin());
    connectedInput()->NewSegment(m_origin);
    return kOk;
}

Status MidiStream::FillBuffer(CMediaSample& sample, std::stop_token)
{
    if (m_next >= m_song->duration)
        return kFalse;

    auto stretch = std::make_shared<MidiEvents>();
    stretch->start = m_next;
    // True for the first stretch alone, because m_next grows with each one.
    if (m_next == std::min(m_origin, m_song->duration))
        stretch->events = settingsBefore(m_next);

    // The last stretch also takes what happens at the very end, such as the final note offs.
    const Time end = std::min(m_next + kStretch, m_song->duration);
    const std::vector<MidiEvent>& events = m_song->events;
    while (m_nextEvent < events.size()
           && (events[m_nextEvent].time < end || end == m_song->duration))
        stretch->events.push_back(events[m_nextEvent++]);

    // After a seek to 30 s, the second sample runs from 0.1 s to 0.2 s, while its stretch starts
    // at 30.1 s.
    sample.start = m_next - m_origin;
    sample.stop = end - m_origin;
    sample.attachment = std::move(stretch);
    m_next = end;
    return kOk;
}

std::vector<MidiEvent> MidiStream::settingsBefore(Time time) const
{
    std::vector<MidiEvent> settings;
    for (const MidiEvent& event : m_song->events) {
        if (event.time >= time)
            break;
        // Notes from before the seek stay silent. The rest keep their order, so the latest value
        // of a controller wins, and take the time of the seek so that they fall on the stretch's
        // first frame.
        if (!event.isNote())
            settings.push_back(
                {.time = time, .status = event.status, .data1 = event.data1, .data2 = event.data2});
    }
    return settings;
}

} // namespace mediafilters
