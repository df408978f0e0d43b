/*
 * Queues coded packets from the input pin for a decoding thread, which delivers the frames it gets
 * from them. The end travels through the same queue as a null sample, so it stays behind the
 * packets before it.
 */
#include "mediafilters/filters/videodecoder.h"

#include <algorithm>

namespace mediafilters {
namespace {

// A sender that finds 16 waiting sleeps until 8 are left.
constexpr std::size_t kQueuedPackets = 16;

} // namespace

VideoDecoder::VideoDecoder(const Guid& classId)
    : PictureFilter(classId, {subtypes::kYuy2, subtypes::kRgb24})
    , m_decoding(*this, kQueuedPackets)
{}

bool VideoDecoder::accepts(const MediaType& type) const
{
    const auto* coding = attachmentOf<Coding>(type);
    return type.majorType == majortypes::kVideo && coding && Decoder::exists(*coding);
}

Status VideoDecoder::startStreaming()
{
    const Time frameTime = inputType().videoInfo().value().averageTimePerFrame;
    // Opened before the thread starts, since decode() uses the decoder without a lock.
    const Status status = m_decoder.open(*attachmentOf<Coding>(inputType()), frameTime);
    if (status == kOk)
        m_decoding.start(std::bind_front(&VideoDecoder::decode, this));
    return status;
}

Status VideoDecoder::process(const SamplePtr& sample, std::stop_token stop)
{
    // Turned away here, because decode() dereferences the attachment unchecked.
    return attachmentOf<CodedPacket>(*sample) ? m_decoding.push(sample, stop) : kInvalidMediaType;
}

Status VideoDecoder::finish(std::stop_token stop)
{
    return m_decoding.push(nullptr, stop);
}

void VideoDecoder::stopStreaming()
{
    // The thread must be gone before the decoder it uses is closed.
    m_decoding.stop();
    m_decoder.close();
}

Status VideoDecoder::decode(const SamplePtr& sample, std::stop_token stop)
{
    const AVPacket* packet = sample ? attachmentOf<CodedPacket>(*sample)->packet.get() : nullptr;
    Status status = m_decoder.send(packet);
    if (status == kOk)
        status = deliverFrames(stop);
    return status == kOk && !sample ? output().DeliverEndOfStream() : status;
}

Status VideoDecoder::deliverFrames(std::stop_token stop)
{
    Status status = kOk;
    while (status == kOk) {
        FramePtr frame;
        // An answer that is neither kOk nor a failure just means no frame is ready yet.
        if (const Status received = m_decoder.receive(frame); received != kOk)
            return failed(received) ? received : kOk;

        // After a seek, the frames before the target are decoded only for those that follow.
        const Time start = std::max<Time>(frame->pts, 0);
        // A frame at -20 ms lasting 40 ms is shown from 0 to 20 ms; one at -40 ms ends at 0 and is
        // dropped.
        const Time end = frame->pts + frame->pkt_duration;
        if (frame->pts >= 0 || end > kMillisecond)
            status = deliverPicture(std::move(frame), start, end, stop);
    }
    return status;
}

} // namespace mediafilters
