#include "mediafilters/movie/trackreader.h"

namespace mediafilters {

TrackReader::TrackReader(const std::filesystem::path& path, const AVStream& stream)
    : m_coding(codingOf(stream))
    , m_packets(path, stream.index)
{}

Status TrackReader::seek(Time position)
{
    m_isDraining = false;
    const Status status = m_decoder.open(*m_coding);
    return status == kOk ? m_packets.seek(position) : status;
}

Status TrackReader::read(FramePtr& frame)
{
    const PacketPtr packet = makePacket();
    while (true) {
        Status status = m_decoder.receive(frame);
        if (status != kFalse || m_isDraining)
            return status;

        status = m_packets.read(*packet);
        m_isDraining = status == kFalse;
        if (!failed(status))
            status = m_decoder.send(m_isDraining ? nullptr : packet.get());
        if (failed(status))
            return status;
    }
}

} // namespace mediafilters
