#pragma once

#include "mediagraph/movietoolbox.h"
#include "tamlin/process/chunk.h"

#include <array>
#include <atomic>

// The decoded tracks of a movie, as chunks. Each is filled by one thread, and moved by any.

namespace tamlin {

class MovieStream
{
public:
    virtual ~MovieStream() = default;

    /// The next chunk begins there, or at the track's end, and is a sync point.
    void requestSeek(std::int32_t milliseconds);
    /// Back to the start, unless a seek is requested. Not while a chunk is being filled.
    void restart() { m_isAtStart = true; }

    /// At the end the part is empty and the last one, and the stream starts over.
    void fill(ChunkPart& part);

protected:
    MovieStream(const mediagraph::MovieTrack& track, std::int32_t timeScale);

    virtual void moveTo(mediagraph::MovieTime position) = 0;
    /// Sets the part's size, and gives its time. Nothing at the end.
    virtual std::optional<mediagraph::MovieTime> read(ChunkPart& part) = 0;

private:
    static constexpr mediagraph::MovieTime kNoSeek = -1;

    mediagraph::MovieTime m_duration;
    std::int32_t m_timeScale;
    std::atomic<mediagraph::MovieTime> m_seekTarget = kNoSeek;
    bool m_isAtStart = true;
    std::uint32_t m_lastTime = 0;
};

/// 16-bit PCM.
class MovieAudioStream : public MovieStream
{
public:
    MovieAudioStream(mediagraph::IMovie& movie, std::size_t track);

    std::span<ChunkDataResource> buffers() { return m_buffers; }
    int blockAlign() const { return m_blockAlign; }

private:
    void moveTo(mediagraph::MovieTime position) override;
    std::optional<mediagraph::MovieTime> read(ChunkPart& part) override;

    std::unique_ptr<mediagraph::IMovieAudioExtraction> m_extraction;
    int m_blockAlign;
    std::array<ChunkDataResource, 2> m_buffers;
};

/// Pictures, whose one buffer is the off-screen picture itself.
class MovieVideoStream : public MovieStream
{
public:
    MovieVideoStream(mediagraph::IMovie& movie, std::size_t track,
                     mediagraph::MoviePixelFormat format, int width, int height);

    ChunkDataResource& buffer() { return m_buffer; }
    int rowBytes() const { return m_world->rowBytes(); }

private:
    void moveTo(mediagraph::MovieTime position) override;
    std::optional<mediagraph::MovieTime> read(ChunkPart& part) override;

    std::unique_ptr<mediagraph::IMovieGraphicsWorld> m_world;
    ChunkDataResource m_buffer;
    mediagraph::MovieTime m_position = 0;
    bool m_hasMoved = true;
};

} // namespace tamlin
