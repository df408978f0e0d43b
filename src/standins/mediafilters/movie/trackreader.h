#pragma once

#include "mediafilters/av/decoder.h"
#include "mediafilters/av/packetreader.h"

namespace mediafilters {

/// Reads and decodes one track on the caller's thread.
class TrackReader
{
public:
    TrackReader(const std::filesystem::path& path, const AVStream& stream);

    /// Frames are stamped from `position` on. To be called before the first read.
    Status seek(Time position);
    /// kFalse at the end.
    Status read(FramePtr& frame);

private:
    std::shared_ptr<const Coding> m_coding;
    PacketReader m_packets;
    Decoder m_decoder;
    bool m_isDraining = false;
};

} // namespace mediafilters
