#pragma once

#include "tamlin/containers/muxmodule.h"

namespace tamlin {

/// Describes an MPEG audio Layer III file from its frame headers. It has no units.
class MP3_Mux final : public MuxModule
{
public:
    explicit MP3_Mux(mcuIO& io, const ContentDescription* content = nullptr);

    AudioUnit getNextAudioUnit(std::span<std::uint8_t>) override { throwNotImplemented(); }
    VideoUnit getNextVideoUnit(std::span<std::uint8_t>) override { throwNotImplemented(); }
    void putNextAudioUnit(ByteView, int, std::uint32_t) override { throwNotImplemented(); }

private:
    void reset() override {}
    void prepareRead();
};

} // namespace tamlin
