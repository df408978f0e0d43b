/*
 * Parses a Standard MIDI File held in memory into channel messages with absolute times.
 * readMidiFile walks the chunks and has readTrack gather the events and tempo changes of the
 * tracks in one Score, still in ticks; timeScore then sorts the events and runs them through a
 * TickClock. Times have to wait for this second pass because a tempo change in one track also
 * governs events of tracks read before it. The caller's song is assigned as the last step, when
 * nothing can fail any more.
 */
#include "mediafilters/midi/midifile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace mediafilters {
namespace {

using namespace mediagraph;

/// Microseconds per quarter note until a file sets a tempo of its own.
constexpr std::uint32_t kDefaultTempo = 500'000;
constexpr Time kLongestSong = 24 * 3600 * kSecond;
// Four bytes of seven bits each reach at most 0x0FFFFFFF, so a quantity fits 32 bits.
constexpr int kLongestQuantity = 4;

constexpr std::uint8_t kMetaEvent = 0xFF;
constexpr std::uint8_t kSystemExclusive = 0xF0;
constexpr std::uint8_t kSystemExclusiveMore = 0xF7;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;

constexpr int kHeaderLength = 6;
constexpr int kFormatSequences = 2;

using ChunkId = std::array<char, 4>;
constexpr ChunkId kHeaderChunk = {'M', 'T', 'h', 'd'};
constexpr ChunkId kTrackChunk = {'M', 'T', 'r', 'k'};
constexpr ChunkId kRiffChunk = {'R', 'I', 'F', 'F'};
constexpr ChunkId kRiffMidiForm = {'R', 'M', 'I', 'D'};
constexpr ChunkId kRiffDataChunk = {'d', 'a', 't', 'a'};

/// Reads big-endian numbers and variable-length quantities; once past the end, every read
/// gives 0 and `failed` stays set.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_position >= m_bytes.size(); }
    std::size_t remaining() const { return m_bytes.size() - m_position; }

    std::uint8_t byte() { return std::uint8_t(number(1)); }
    // Looks without moving on and, unlike the reads, does not set m_failed at the end.
    std::uint8_t peek() const { return atEnd() ? 0 : m_bytes[m_position]; }

    std::uint32_t number(int size)
    {
        std::uint32_t value = 0;
        // On short input take gives an empty span, so the result is 0 and not a number made of the
        // bytes that were left.
        for (const std::uint8_t part : take(std::size_t(size)))
            value = value << 8 | part;
        return value;
    }

    std::uint32_t littleEndian32()
    {
        const auto bytes = take(4);
        // The top byte is widened before its shift, because as a promoted int it could run into
        // the sign bit.
        return bytes.size() < 4 ? 0
                                : std::uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16)
                                      | std::uint32_t(bytes[3]) << 24;
    }

    // Each byte adds seven bits, and a set top bit says that another follows: 0x81 0x48 gives 1 *
    // 128 + 72 = 200. A fourth byte that still has its top bit set is a failure.
    std::uint32_t quantity()
    {
        std::uint32_t value = 0;
        for (int count = 0; count < kLongestQuantity; ++count) {
            const std::uint8_t part = byte();
            value = value << 7 | (part & 0x7F);
            if (!(part & 0x80))
                return value;
        }
        m_failed = true;
        return 0;
    }

    ChunkId chunkId()
    {
        ChunkId id = {};
        // Short input leaves four zero bytes, which equal none of the chunk ids above.
        const auto bytes = take(id.size());
        std::copy(bytes.begin(), bytes.end(), id.begin());
        return id;
    }

    std::span<const std::uint8_t> take(std::size_t count)
    {
        // Comparing with what remains, and not adding count to the position, keeps a huge length
        // from overflowing. Moving to the end makes loops that test atEnd stop.
        if (count > remaining()) {
            m_failed = true;
            m_position = m_bytes.size();
            return {};
        }
        const auto part = m_bytes.subspan(m_position, count);
        m_position += count;
        return part;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
};

struct TickedEvent
{
    std::uint64_t tick = 0;
    MidiEvent event;
};

struct TempoChange
{
    std::uint64_t tick = 0;
    std::uint32_t tempo = kDefaultTempo;
};

/// What the tracks of a file hold, before their ticks become times.
struct Score
{
    std::vector<TickedEvent> events;
    std::vector<TempoChange> tempos;
    // The latest end of the tracks read so far. Format 2 also starts its next track here.
    std::uint64_t lastTick = 0;
};

int dataBytesOf(std::uint8_t status)
{
    // The low half is the channel, so 0xC5 counts as a program change and takes one data byte.
    const int kind = status & 0xF0;
    return kind == midikind::kProgramChange || kind == midikind::kChannelPressure ? 1 : 2;
}

bool isChannelStatus(std::uint8_t status)
{
    // Accepts 0x80 to 0xEF. A running status of 0, meaning none, falls outside and makes readTrack
    // give up.
    return status >= midikind::kNoteOff && status < kSystemExclusive;
}

/// Reads a meta event after its status byte. False at the end of the track.
bool readMetaEvent(ByteReader& reader, std::uint64_t tick, Score& score)
{
    const std::uint8_t type = reader.byte();
    // The data is taken whatever the type, so that the reader stands at the next delta time after
    // an event that is ignored.
    const auto data = reader.take(reader.quantity());
    // Three bytes, high one first: 07 A1 20 is 500,000 microseconds per quarter note.
    if (type == kMetaTempo && data.size() == 3)
        score.tempos.push_back({tick, std::uint32_t(data[0] << 16 | data[1] << 8 | data[2])});
    return type != kMetaEndOfTrack;
}

/// Appends one track's events to `score`, its ticks counted from `startTick`; gives its last tick.
std::optional<std::uint64_t> readTrack(std::span<const std::uint8_t> bytes, std::uint64_t startTick,
                                       Score& score)
{
    ByteReader reader(bytes);
    std::uint64_t tick = startTick;
    std::uint8_t runningStatus = 0;
    while (!reader.atEnd()) {
        tick += reader.quantity();
        // A message may leave out its status byte and reuse the last one. After 90 3C 40, the
        // bytes 10 3E 40 are a delta of 16 and another 0x90 message; 3E has no top bit, so it is
        // not consumed here but read as data1.
        std::uint8_t status = reader.peek();
        if (status & 0x80)
            reader.byte();
        else
            status = runningStatus;

        if (status == kMetaEvent) {
            // Meta and system exclusive events end the running status, so the next message has to
            // bring its own.
            runningStatus = 0;
            if (!readMetaEvent(reader, tick, score))
                break;
        } else if (status == kSystemExclusive || status == kSystemExclusiveMore) {
            runningStatus = 0;
            reader.take(reader.quantity());
        } else if (isChannelStatus(status)) {
            runningStatus = status;
            MidiEvent event{.status = status};
            // Masking keeps data values within 0 to 127 even if the file sets the top bit.
            event.data1 = reader.byte() & 0x7F;
            if (dataBytesOf(status) == 2)
                event.data2 = reader.byte() & 0x7F;
            score.events.push_back({tick, event});
        } else {
            return std::nullopt; // no running status, or a system message that files never hold
        }
        if (reader.failed())
            return std::nullopt;
    }
    // Includes the delta before the end-of-track event, so silence at the end of a track counts
    // towards the duration.
    return tick;
}

/// Turns ticks into times, for ticks that never decrease.
class TickClock
{
public:
    TickClock(std::uint16_t division, std::vector<TempoChange> tempos)
        : m_division(division)
        , m_tempos(std::move(tempos))
    {
        // A stable sort keeps changes at the same tick in the order they were read, and the last
        // of them takes effect.
        std::ranges::stable_sort(m_tempos, {}, &TempoChange::tick);
    }

    /// Nothing past the longest song.
    std::optional<Time> timeOf(std::uint64_t tick)
    {
        // The top bit marks an SMPTE division, where ticks are fractions of a second and tempo
        // plays no part.
        if (m_division & 0x8000)
            return checked(framesToTime(tick));
        // Moves the segment start up to each tempo change passed. With 480 ticks per quarter, the
        // default tempo and a change to 250,000 at tick 960, the segment starts at 10,000,000;
        // tick 1440 then gives 12,500,000. m_next never goes back, hence the need for rising
        // ticks.
        while (m_next < m_tempos.size() && m_tempos[m_next].tick <= tick) {
            m_segmentTime += quartersToTime(m_tempos[m_next].tick - m_segmentTick);
            // Checked at each change, so that the sum of many capped segments cannot overflow.
            if (m_segmentTime > kLongestSong)
                return std::nullopt;
            m_segmentTick = m_tempos[m_next].tick;
            m_tempo = m_tempos[m_next].tempo;
            ++m_next;
        }
        return checked(m_segmentTime + quartersToTime(tick - m_segmentTick));
    }

private:
    using Wide = unsigned __int128;

    static std::optional<Time> checked(Wide time)
    {
        return time > Wide(kLongestSong) ? std::nullopt : std::optional(Time(time));
    }

    /// The time of `ticks` at the current tempo, capped past the longest song.
    Time quartersToTime(std::uint64_t ticks) const
    {
        // Tempo is in microseconds, and the factor 10 makes units of 100 ns. The 128-bit product
        // holds tick counts that would overflow 64 bits.
        const Wide time = Wide(ticks) * m_tempo * 10 / m_division;
        return time > Wide(kLongestSong) ? kLongestSong + 1 : Time(time);
    }

    /// SMPTE divisions count frames of a second: 24, 25, 29 (for 29.97) or 30 of them.
    Wide framesToTime(std::uint64_t ticks) const
    {
        // The high byte is a negative frame rate: 0xE728 has 0xE7 = -25 and 0x28 = 40, so 25 * 40
        // = 1000 ticks make a second.
        const int framesPerSecond = -std::int8_t(m_division >> 8);
        const int ticksPerFrame = m_division & 0xFF;
        // The rate is exactly 30000/1001 frames per second, kept as a fraction to avoid drift over
        // a long song.
        if (framesPerSecond == 29)
            return Wide(ticks) * kSecond * 1001 / (Wide(30000) * ticksPerFrame);
        return Wide(ticks) * kSecond / (Wide(framesPerSecond) * ticksPerFrame);
    }

    std::uint16_t m_division;
    std::vector<TempoChange> m_tempos;
    std::size_t m_next = 0;
    std::uint64_t m_segmentTick = 0;
    Time m_segmentTime = 0;
    std::uint32_t m_tempo = kDefaultTempo;
};

// Has to pass before a TickClock is used, since each part tested against zero here is a divisor
// there.
bool isValidDivision(std::uint16_t division)
{
    if (!(division & 0x8000))
        return division != 0;
    const int framesPerSecond = -std::int8_t(division >> 8);
    const bool knownRate = framesPerSecond == 24 || framesPerSecond == 25 || framesPerSecond == 29
                           || framesPerSecond == 30;
    return knownRate && (division & 0xFF) != 0;
}

Status timeScore(Score score, std::uint16_t division, MidiSong& song)
{
    // Merges the tracks and gives the clock its rising ticks. Events at the same tick keep the
    // order in which they were read.
    std::ranges::stable_sort(score.events, {}, &TickedEvent::tick);
    TickClock clock(division, std::move(score.tempos));
    MidiSong timed;
    timed.events.reserve(score.events.size());
    for (TickedEvent& ticked : score.events) {
        const auto time = clock.timeOf(ticked.tick);
        if (!time)
            return kInvalidFileFormat;
        ticked.event.time = *time;
        timed.events.push_back(ticked.event);
    }
    // Asked for after the events because the clock cannot go back. The test for empty guards
    // back() in a song without channel messages.
    const auto end =
        clock.timeOf(std::max(score.lastTick, score.events.empty() ? 0 : score.events.back().tick));
    if (!end)
        return kInvalidFileFormat;
    timed.duration = *end;
    song = std::move(timed);
    return kOk;
}

/// The Standard MIDI File inside a RIFF "RMID" file, or `bytes` themselves.
std::span<const std::uint8_t> unwrapRiff(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    if (reader.chunkId() != kRiffChunk)
        return bytes;
    // The overall length is read past and not used; the loop goes by the bytes that are there.
    reader.littleEndian32();
    if (reader.chunkId() != kRiffMidiForm)
        return {};
    while (!reader.failed() && !reader.atEnd()) {
        const ChunkId id = reader.chunkId();
        const std::uint32_t length = reader.littleEndian32();
        // A length that runs past the end is cut to what is left instead of failing.
        const auto data = reader.take(std::min<std::size_t>(length, reader.remaining()));
        if (id == kRiffDataChunk)
            return data;
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes is followed by one to
        // skip. The pad may be absent at the end.
        reader.take(std::min<std::size_t>(length & 1, reader.remaining()));
    }
    // An empty span has no header chunk, so readMidiFile reports kInvalidFileFormat.
    return {};
}

} // namespace

bool looksLikeMidiFile(std::span<const std::uint8_t> head)
{
    const auto startsWith = [&](std::size_t offset, const ChunkId& id) {
        return head.size() >= offset + id.size()
               && std::memcmp(head.data() + offset, id.data(), id.size()) == 0;
    };
    // In a RIFF file the form type follows the four-byte id and the four-byte length, at offset 8.
    return startsWith(0, kHeaderChunk)
           || (startsWith(0, kRiffChunk) && startsWith(8, kRiffMidiForm));
}

Status readMidiFile(std::span<const std::uint8_t> bytes, MidiSong& song)
{
    if (!looksLikeMidiFile(bytes))
        return kUnknownFileType;

    ByteReader reader(unwrapRiff(bytes));
    if (reader.chunkId() != kHeaderChunk)
        return kInvalidFileFormat;
    const std::uint32_t headerLength = reader.number(4);
    const auto header = reader.take(headerLength);
    if (reader.failed() || headerLength < kHeaderLength)
        return kInvalidFileFormat;
    // Reading from a span of its own lets a header longer than six bytes pass, with the extra
    // bytes skipped.
    ByteReader headerReader(header);
    const std::uint16_t format = std::uint16_t(headerReader.number(2));
    const std::uint16_t trackCount = std::uint16_t(headerReader.number(2));
    const std::uint16_t division = std::uint16_t(headerReader.number(2));
    if (!isValidDivision(division))
        return kInvalidFileFormat;

    // Chunks of other kinds are skipped; a file may hold fewer tracks than it declares.
    Score score;
    int tracksRead = 0;
    while (tracksRead < trackCount && !reader.atEnd()) {
        const ChunkId id = reader.chunkId();
        const auto chunk = reader.take(reader.number(4));
        if (reader.failed())
            return kInvalidFileFormat;
        // Not counted in tracksRead, so foreign chunks do not use up the declared number of
        // tracks.
        if (id != kTrackChunk)
            continue;
        // Tracks of format 2 play one after the other: if the first ends at tick 960, the second
        // starts there. In other formats they all start at 0 and sound together.
        const std::uint64_t start = format == kFormatSequences ? score.lastTick : 0;
        const auto end = readTrack(chunk, start, score);
        if (!end)
            return kInvalidFileFormat;
        score.lastTick = std::max(score.lastTick, *end);
        ++tracksRead;
    }
    return timeScore(std::move(score), division, song);
}

} // namespace mediafilters
