#pragma once

#include "tamlin/containers/muxmodule.h"

namespace tamlin {

/// The AMR and AMR-WB storage format (RFC 4867): a magic line, then frames with a header byte.
/// A parser hands out units once applyChunkSizes() has told it their size.
class AMR_Mux final : public MuxModule
{
public:
    explicit AMR_Mux(mcuIO& io, const ContentDescription* content = nullptr);

    void seek(std::uint32_t milliseconds) override;
    AudioUnit getNextAudioUnit(std::span<std::uint8_t> buffer) override;
    /// The unit holds frames with their header bytes.
    void putNextAudioUnit(ByteView unit, int frameCount, std::uint32_t time) override;

private:
    void reset() override;
    void prepareRead();
    /// Enters every frame from `firstFrame` on into the seek table, and returns their number.
    std::size_t countFrames(std::int64_t firstFrame);
    void prepareWrite();
    /// Empty at the end of the file.
    ByteView frameAt(std::int64_t position);

    std::vector<std::int64_t> m_framePositions;
    std::size_t m_nextFrame = 0;
};

} // namespace tamlin
