#pragma once

#include "tamlin/containers/aacformat.h"
#include "tamlin/containers/muxmodule.h"

namespace tamlin {

/// AAC as a sequence of ADTS frames. The parser hands out the frames without their headers; the
/// writer stores its units as they are.
class ADTS_Mux final : public MuxModule
{
public:
    explicit ADTS_Mux(mcuIO& io, const ContentDescription* content = nullptr);

    void seek(std::uint32_t milliseconds) override;
    AudioUnit getNextAudioUnit(std::span<std::uint8_t> buffer) override;
    void putNextAudioUnit(ByteView unit, int frameCount, std::uint32_t time) override;

private:
    struct Frame
    {
        std::int64_t position = 0;
        AdtsHeader header;
        std::uint64_t time = 0; ///< microseconds
    };

    void reset() override { m_nextFrame = 0; }
    bool prepareRead();
    std::optional<Frame> findSync(std::int64_t position);
    std::optional<Frame> ensureSync(std::int64_t position, const AdtsHeader& reference);
    void indexFrames(const Frame& first);
    std::size_t copyPayload(const Frame& frame, std::span<std::uint8_t> room);

    std::vector<Frame> m_frames;
    std::size_t m_nextFrame = 0;
};

} // namespace tamlin
