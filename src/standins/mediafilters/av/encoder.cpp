/*
 * Opens an FFmpeg encoder by name and turns frames into packets in graph time. open copies the
 * parameters of the opened context into a Coding, and encode attaches that same object to each
 * packet it delivers.
 */
#include "mediafilters/av/encoder.h"

namespace mediafilters {

MediaType codedAs(MediaType type, AVCodecID codec)
{
    auto coding = std::make_shared<Coding>();
    coding->parameters->codec_id = codec;
    type.attachment = std::move(coding);
    return type;
}

Status Encoder::open(const char* codecName, Time origin,
                     const std::function<void(AVCodecContext&)>& configure)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(codecName);
    if (!codec)
        return kClassNotRegistered;

    CodecContextPtr context(notNull(avcodec_alloc_context3(codec)));
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    configure(*context);
    if (const int result = avcodec_open2(context.get(), codec, nullptr); result < 0)
        return statusOf(result);

    // The members change only once the codec has opened, so a failure before this point leaves an
    // earlier encoder in place.
    m_context = std::move(context);
    m_coding = std::make_shared<Coding>();
    m_coding->origin = origin;
    return statusOf(avcodec_parameters_from_context(m_coding->parameters.get(), m_context.get()));
}

Status Encoder::encode(const AVFrame* frame, const Deliver& deliver)
{
    Status status = statusOf(avcodec_send_frame(m_context.get(), frame));
    // One frame may yield no packet or several, so packets are fetched until the codec wants more
    // input or has ended.
    while (status == kOk) {
        auto coded = std::make_shared<CodedPacket>();
        AVPacket& packet = *coded->packet;
        const int result = avcodec_receive_packet(m_context.get(), &packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0)
            return statusOf(result);

        av_packet_rescale_ts(&packet, m_context->time_base, kGraphTimeBase);
        // With an origin of 2 s, a packet that the codec stamps 0.5 s leaves at 2.5 s.
        packet.pts += m_coding->origin;
        packet.dts = packet.pts; // None of our encoders reorders frames.
        coded->coding = m_coding;
        status = deliver(std::move(coded));
    }
    return status;
}

} // namespace mediafilters
