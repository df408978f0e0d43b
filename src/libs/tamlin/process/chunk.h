#pragma once

#include "tamlin/process/mediakind.h"

#include <cstdint>
#include <vector>

namespace tamlin {

class ChunkPool;

/// The buffer behind one part of a chunk. Chunks only point at it, so payloads are never copied.
class ChunkDataResource
{
public:
    ChunkDataResource() = default;
    explicit ChunkDataResource(std::size_t size) { allocate(size); }
    ChunkDataResource(const ChunkDataResource&) = delete;
    ChunkDataResource& operator=(const ChunkDataResource&) = delete;
    virtual ~ChunkDataResource() = default;

    /// Replaces the data by an owned, zeroed block, aligned to 16 bytes.
    virtual void allocate(std::size_t size);
    /// Replaces the data by a block that stays the caller's.
    void attach(std::uint8_t* data, std::size_t size);

    virtual std::uint8_t* data() { return m_data; }
    std::size_t size() const { return m_size; }
    /// A module has finished with the bytes that data() gave it.
    virtual void endAccess() {}
    /// The chunk has come back to its pool. Called with no lock held.
    virtual void release() {}
    /// Unless 0, this replaces the pitch of the part.
    virtual int pitch() const { return 0; }

    /// Set by a producer that can only deliver in this very buffer.
    bool requiresDirectMode = false;

private:
    std::vector<std::uint8_t> m_owned;
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

/// The audio or the video of a chunk.
struct ChunkPart
{
    enum State : std::uint16_t {
        Last = 0x0002,        ///< ends this kind of media
        Dropped = 0x0020,     ///< has no data, and ends this kind as aborted
        EndOfStream = 0x0040, ///< ends both kinds
        Reset = 0x0080,       ///< goes back to the pool undelivered
        Unit = 0x0100,
        Data = 0x0200,
        SyncPoint = 0x1000,
        AnyData = 0x0F00,
        AnyEnd = Last | Dropped | EndOfStream,
    };

    bool isUsed() const { return state > 1; }
    bool hasData() const { return (state & AnyData) != 0; }
    bool isTerminating() const { return (state & AnyEnd) != 0; }

    std::uint16_t state = 0;
    std::uint32_t size = 0;
    std::uint32_t time = 0;       ///< milliseconds
    std::uint32_t frameCount = 0; ///< audio only
    std::uint32_t pitch = 0;      ///< video only
    ChunkDataResource* resource = nullptr;
};

/// What travels between modules.
struct Chunk
{
    ChunkPart& part(MediaKind kind) { return kind == MediaKind::Audio ? audio : video; }
    const ChunkPart& part(MediaKind kind) const { return kind == MediaKind::Audio ? audio : video; }
    bool endsStream() const { return ((audio.state | video.state) & ChunkPart::EndOfStream) != 0; }

    ChunkPool* owner = nullptr;
    ChunkPart audio;
    ChunkPart video;
};

/// The buffers that a module offers; "module.chunks" holds a pointer to one of these.
using ChunkDefinitions = std::vector<Chunk>;

} // namespace tamlin
