#pragma once

#include "tamlin/mp4/mp4read.h"
#include "tamlin/mp4/mp4write.h"

namespace tamlin {

/// Turns the elementary stream of one video codec into the samples of an MP4 track, and back.
class CMP4MediaBase
{
public:
    enum class Result { Ok = 0, Failed = 1, Refused = 2, BufferTooSmall = 3, EndOfTrack = 12 };

    struct Frame
    {
        std::size_t length = 0;
        int index = -1;
        double timeMs = 0;
        bool isKeyFrame = false;
    };

    struct VideoInfo
    {
        int width = 0;
        int height = 0;
        std::uint32_t fourCC = 0; ///< 0 when the stream is not supported
    };

    virtual ~CMP4MediaBase() = default;

    /// The context outlives the adapter.
    void setContext(Mp4ReadContext& context) { m_reader = &context; }
    void setContext(Mp4WriteContext& context) { m_writer = &context; }
    void setTimescale(std::uint32_t timescale) { m_timescale = timescale; }

    /// What the stream's own headers say. May take the track's first frame, so the caller rewinds.
    /// Throws MalformedData when a header is cut short.
    virtual VideoInfo videoInfo() = 0;

    /// The first frame begins with the decoder configuration, if the codec has one.
    virtual Result readFrame(std::span<std::uint8_t> buffer, Frame& frame);
    virtual Result writeFrame(ByteView frame, double durationMs, bool isKeyFrame);

    /// Makes the next frame that is read a first frame again.
    void restart();

protected:
    Mp4ReadContext& reader() const { return *m_reader; }
    Mp4WriteContext& writer() const { return *m_writer; }

    /// Reads the next sample into `bytes`, which takes its size.
    Result readWholeSample(Bytes& bytes, Frame& frame);

    bool m_configHandled = false;

private:
    Result finishRead(Mp4Result result, const Mp4Sample& sample, Frame& frame);

    Mp4ReadContext* m_reader = nullptr;
    Mp4WriteContext* m_writer = nullptr;
    std::uint32_t m_timescale = 0;
    int m_frameCount = 0;
};

} // namespace tamlin
