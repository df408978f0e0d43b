/*
 * Turns the tracks of a movie into timed chunks. fill() drives each stream: it takes a pending
 * seek, lets moveTo() set the position, has read() deliver the data, and marks the part as data,
 * sync point or last. Movie time is in units of the time scale, while chunks carry milliseconds. A
 * seek passes between threads through one atomic value, and the other state belongs to the filling
 * thread.
 */
#include "tamlin/movie/moviestreams.h"

#include "tamlin/base/exception.h"

#include <algorithm>
#include <utility>

namespace tamlin {

using namespace mediagraph;

MovieStream::MovieStream(const MovieTrack& track, std::int32_t timeScale)
    : m_duration(track.duration)
    , m_timeScale(timeScale)
{}

void MovieStream::requestSeek(std::int32_t milliseconds)
{
    // With a time scale of 600, 2500 ms become 1500 units. A newer request replaces one not yet
    // taken.
    m_seekTarget = std::min(MovieTime(milliseconds) * m_timeScale / 1000, m_duration);
}

void MovieStream::fill(ChunkPart& part)
{
    const MovieTime target = m_seekTarget.exchange(kNoSeek);
    // The exchange has to stand first: behind the || it would be skipped whenever a seek is
    // pending, and the start flag left set would throw the next chunk back to 0.
    const bool isSyncPoint = std::exchange(m_isAtStart, false) || target != kNoSeek;
    if (isSyncPoint)
        moveTo(target == kNoSeek ? 0 : target);

    if (const auto time = read(part)) {
        m_lastTime = std::uint32_t(*time * 1000 / m_timeScale);
        part.state = ChunkPart::Data | (isSyncPoint ? ChunkPart::SyncPoint : 0);
    } else {
        part.size = 0;
        part.state = ChunkPart::Last;
        restart();
    }
    // An empty last part repeats the time of the chunk before it.
    part.time = m_lastTime;
    part.resource->endAccess();
}

MovieAudioStream::MovieAudioStream(IMovie& movie, std::size_t track)
    : MovieStream(movie.tracks()[track], movie.timeScale())
    , m_extraction(movie.beginAudioExtraction(track))
    , m_blockAlign(movie.tracks()[track].channels * 2)
{
    if (!m_extraction)
        throw FatalException("(QuikTimeSource) can not initialize audio extraction");
    for (ChunkDataResource& buffer : m_buffers)
        buffer.allocate(std::size_t(movie.tracks()[track].maxChunkSize.value()));
}

void MovieAudioStream::moveTo(MovieTime position)
{
    if (!m_extraction->setTime(position))
        throw FatalException("(QuikTimeSource) MovieAudioExtractionSetProperty failed");
}

std::optional<MovieTime> MovieAudioStream::read(ChunkPart& part)
{
    // Taken before fill(), so that the chunk carries the time at which its sound begins.
    const MovieTime time = m_extraction->time();
    const std::size_t room = std::min(part.resource->size(), m_buffers.front().size());
    const auto size = m_extraction->fill({part.resource->data(), room});
    // No size at all is an error, while a size of 0 is the end of the track.
    if (!size)
        throw FatalException("QuickTime");
    part.size = std::uint32_t(*size);
    part.frameCount = part.size / std::uint32_t(m_blockAlign);
    return *size > 0 ? std::optional(time) : std::nullopt;
}

MovieVideoStream::MovieVideoStream(IMovie& movie, std::size_t track, MoviePixelFormat format,
                                   int width, int height)
    : MovieStream(movie.tracks()[track], movie.timeScale())
    , m_world(movie.createGraphicsWorld(track, format, width, height))
{
    if (!m_world)
        throw FatalException("QuickTimeSource: updating graphics world failed");
    // The buffer is the picture memory itself, so a drawn frame needs no copy. It is valid only as
    // long as m_world.
    m_buffer.attach(m_world->pixels().data(), m_world->pixels().size());
    m_buffer.requiresDirectMode = true;
}

void MovieVideoStream::moveTo(MovieTime position)
{
    m_position = position;
    m_hasMoved = true;
}

std::optional<MovieTime> MovieVideoStream::read(ChunkPart& part)
{
    // The moved flag is handed over once and cleared. A failure throws, kOk means a new picture,
    // and any other success code means the end.
    const Status status = m_world->drawNextFrame(m_position, std::exchange(m_hasMoved, false));
    if (failed(status))
        throw FatalException("QuickTime");
    part.size = std::uint32_t(m_buffer.size());
    return status == kOk ? std::optional(m_position) : std::nullopt;
}

} // namespace tamlin
