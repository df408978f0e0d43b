#include "mediafilters/av/packetreader.h"

#include <algorithm>

namespace mediafilters {
namespace {

/// A sound decoder needs some packets before its output is right.
constexpr Time kAudioLeadIn = 200 * kMillisecond;
/// A container without an index lands anywhere; this far back there is mostly a key frame.
constexpr Time kUnindexedLeadIn = kSecond;

constexpr Time kLongestStepForward = 10 * kSecond;
constexpr Time kLongestStepBack = kSecond;

/// Keeps all arithmetic on the time stamps of a damaged file from overflowing.
constexpr Time kLatestTime = kSecond * 3600 * 24 * 365 * 100;

Time limited(Time time)
{
    return std::clamp(time, -kLatestTime, kLatestTime);
}

/// True for broadcast-style containers, whose time stamps may start anew at any point.
bool mayJump(const AVFormatContext& context)
{
    return context.iformat->flags & AVFMT_TS_DISCONT;
}

} // namespace

PacketReader::PacketReader(std::filesystem::path path, int stream,
                           std::unique_ptr<MediaFile> unread)
    : m_path(std::move(path))
    , m_stream(stream)
    , m_file(std::move(unread))
{}

Status PacketReader::seek(Time position, const CancelCheck& isCancelled)
{
    Status status = m_file ? kOk : rewind(isCancelled);
    if (status == kOk && !seekInFile(position))
        status = rewind(isCancelled);
    if (status != kOk)
        return status;

    for (AVStream* stream : m_file->streams())
        stream->discard = stream->index == m_stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    m_atStart = false;
    m_origin = limited(m_file->origin()) + position;
    m_lastDecodeTime.reset();
    return kOk;
}

/// Opening the file again is the one way to the very first packet that every container has.
Status PacketReader::rewind(const CancelCheck& isCancelled)
{
    if (m_file && m_atStart)
        return kOk;
    m_file.reset();
    m_atStart = true;
    const Status status = MediaFile::open(m_path, isCancelled, m_file);
    if (status != kOk || std::size_t(m_stream) < m_file->streams().size())
        return status;
    m_file.reset();
    return kInvalidFileFormat;
}

bool PacketReader::seekInFile(Time position)
{
    AVFormatContext& context = m_file->context();
    const AVStream& stream = *context.streams[m_stream];
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
        position -= kAudioLeadIn;
    else if (mayJump(context))
        position -= kUnindexedLeadIn;
    if (position <= 0)
        return false;

    m_atStart = false;
    const Time target = limited(m_file->origin()) + position;
    const std::int64_t stamp = av_rescale_q(target, kGraphTimeBase, stream.time_base);
    return av_seek_frame(&context, m_stream, stamp, AVSEEK_FLAG_BACKWARD) >= 0;
}

Status PacketReader::read(AVPacket& packet)
{
    if (!m_file)
        return kUnexpected;

    AVFormatContext& context = m_file->context();
    while (true) {
        av_packet_unref(&packet);
        const int result = av_read_frame(&context, &packet);
        if (result == AVERROR(EAGAIN))
            continue;
        if (result < 0) {
            // A file that is cut short plays as far as it goes.
            const bool reachedEnd = result == AVERROR_EOF || avio_feof(context.pb);
            return reachedEnd && context.pb->error >= 0 ? kFalse : statusOf(result);
        }
        if (packet.stream_index == m_stream && packet.size > 0) {
            stamp(packet);
            return kOk;
        }
    }
}

void PacketReader::stamp(AVPacket& packet)
{
    const AVFormatContext& context = m_file->context();
    av_packet_rescale_ts(&packet, context.streams[m_stream]->time_base, kGraphTimeBase);
    packet.duration = std::max<Time>(0, limited(packet.duration));
    if (mayJump(context) && packet.dts != AV_NOPTS_VALUE)
        bridgeJump(limited(packet.dts));

    for (std::int64_t* time : {&packet.pts, &packet.dts}) {
        if (*time != AV_NOPTS_VALUE)
            *time = limited(*time) - m_origin;
    }
}

void PacketReader::bridgeJump(Time decodeTime)
{
    if (m_lastDecodeTime) {
        const Time step = decodeTime - *m_lastDecodeTime;
        if (step > kLongestStepForward || step < -kLongestStepBack)
            m_origin += step - m_lastStep;
        else
            m_lastStep = step;
    }
    m_lastDecodeTime = decodeTime;
}

} // namespace mediafilters
