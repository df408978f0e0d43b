#pragma once

#include "tamlin/bitstream/bytes.h"
#include "tamlin/process/chunk.h"
#include "tamlin/process/contentinfo.h"

namespace tamlin {

class mcuIO;

/// Base of the container parsers and writers. Built without content it parses the file of `io`,
/// describes it and hands out its units; built with content it composes a file of that content.
/// Failures are engine exceptions. A unit is one video frame, or a run of whole audio frames.
class MuxModule : public ILogger
{
public:
    struct AudioUnit
    {
        std::size_t length = 0;
        int frameCount = 0;
        std::uint32_t time = 0; ///< milliseconds
    };

    struct VideoUnit
    {
        std::size_t length = 0;
        std::uint32_t time = 0;
        bool isKeyFrame = false;
    };

    const ContentDescription& content() const { return m_content; }
    bool audioEnded() const { return m_audioEnded; }
    bool videoEnded() const { return m_videoEnded; }

    /// Completes a file that is being composed.
    virtual void close();
    virtual void seek(std::uint32_t /*milliseconds*/) {}
    /// Back to the first unit, or to an empty file.
    void restart();
    /// Takes the unit sizes and the audio frames per unit from a working copy.
    void applyChunkSizes(const ContentInfo& sizes);

    /// Reads the next unit of each kind that `request` uses into the module's own chunk. A part in
    /// the state Last still holds whatever was left of its kind.
    Chunk* fillChunks(const Chunk& request);

    /// `buffer` has the content's unit size. A kind that the container lacks gives an empty unit.
    virtual AudioUnit getNextAudioUnit(std::span<std::uint8_t> buffer) = 0;
    virtual VideoUnit getNextVideoUnit(std::span<std::uint8_t> buffer);
    virtual void putNextAudioUnit(ByteView unit, int frameCount, std::uint32_t time) = 0;
    virtual void putNextVideoUnit(ByteView unit, std::uint32_t time, bool isKeyFrame);

protected:
    /// `io` outlives the module.
    MuxModule(const char* name, mcuIO& io, const ContentDescription* content);

    virtual void reset() = 0;

    bool isWriting() const { return m_writing; }
    mcuIO& io() const { return m_io; }
    /// Up to `count` bytes of the file, valid until the next call: fewer only at its end.
    ByteView bytesAt(std::int64_t position, std::size_t count);
    void writeBytes(ByteView bytes);
    [[noreturn]] static void throwNotImplemented();

    ContentDescription m_content;
    bool m_audioEnded = false;
    bool m_videoEnded = false;

private:
    /// Buffers are made on first use, since most parsers are only asked for the description.
    std::span<std::uint8_t> allocateAudioBuffer(std::int32_t unitSize);
    std::span<std::uint8_t> allocateVideoBuffer(std::int32_t unitSize);
    void fillAudio();
    void fillVideo();

    mcuIO& m_io;
    bool m_writing;
    Chunk m_chunk;
    ChunkDataResource m_audioData;
    ChunkDataResource m_videoData;
};

} // namespace tamlin
