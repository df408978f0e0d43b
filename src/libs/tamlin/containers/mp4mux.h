#pragma once

#include "tamlin/containers/muxmodule.h"

#include <memory>

namespace tamlin {

class Mp4Composer;
class Mp4Parser;

/// MP4, 3GP and 3G2 files. The file is reached by its name: `io` is closed while this works on it.
/// Frame rates are in frames per 1000 seconds.
class MP4_Mux final : public MuxModule
{
public:
    explicit MP4_Mux(mcuIO& io, const ContentDescription* content = nullptr);
    /// Closes, but can only log a failure.
    ~MP4_Mux() override;

    void close() override;
    /// With video, to the key frame at or before that time.
    void seek(std::uint32_t milliseconds) override;
    AudioUnit getNextAudioUnit(std::span<std::uint8_t> buffer) override;
    VideoUnit getNextVideoUnit(std::span<std::uint8_t> buffer) override;
    /// The first AAC unit carries the encoder's decoder information: AAC LC in front, behind a
    /// byte that counts it and itself; eAAC+ in a trailer of a count and 16 bytes.
    void putNextAudioUnit(ByteView unit, int frameCount, std::uint32_t time) override;
    void putNextVideoUnit(ByteView unit, std::uint32_t time, bool isKeyFrame) override;

private:
    void reset() override;
    void prepare();
    Mp4Parser& parser() const;
    Mp4Composer& composer() const;

    std::unique_ptr<Mp4Parser> m_parser;
    std::unique_ptr<Mp4Composer> m_composer;
};

} // namespace tamlin
