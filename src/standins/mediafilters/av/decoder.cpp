/*
 * Runs one FFmpeg decoder through its send and receive cycle, makes picture times rise and turns
 * pictures upright. After open, a packet is sent and frames are received until kFalse, then the
 * next packet follows. Both send and receive note errors in a shared flag, which receive weighs
 * only at the end of the stream.
 */
#include "mediafilters/av/decoder.h"

#include "mediafilters/av/rotation.h"

#include <algorithm>
#include <thread>

namespace mediafilters {
namespace {

constexpr Time kDefaultFrameTime = 40 * kMillisecond;

/// Every thread holds a few pictures, and more than this gain next to nothing.
constexpr unsigned kMaxThreads = 12;

/// A decoder that fails this often in a row, without being given more, has nothing left.
constexpr int kMaxFailuresInARow = 64;

} // namespace

bool Decoder::exists(const Coding& coding)
{
    return avcodec_find_decoder(coding.parameters->codec_id) != nullptr;
}

Status Decoder::open(const Coding& coding, Time frameTime)
{
    *this = {};
    m_frameTime = frameTime > 0 ? frameTime : kDefaultFrameTime;
    m_uprightTurn = coding.uprightTurn;

    const AVCodec* codec = avcodec_find_decoder(coding.parameters->codec_id);
    if (!codec)
        return kTypeNotAccepted;
    m_context.reset(notNull(avcodec_alloc_context3(codec)));
    if (const int result = avcodec_parameters_to_context(m_context.get(), coding.parameters.get()))
        return statusOf(result);

    m_context->pkt_timebase = kGraphTimeBase;
    // One thread more than the reported cores, up to the limit: 8 cores give 9 threads, 16 give
    // 12. An unknown core count is reported as 0 and gives 1, since a thread count of 0 would let
    // FFmpeg choose.
    if (codec->type == AVMEDIA_TYPE_VIDEO)
        m_context->thread_count =
            int(std::min(std::thread::hardware_concurrency() + 1, kMaxThreads));
    return statusOf(avcodec_open2(m_context.get(), codec, nullptr));
}

Status Decoder::send(const AVPacket* packet)
{
    const int result = avcodec_send_packet(m_context.get(), packet);
    // A refused packet is noted, not returned, so that the caller goes on to the next one; only a
    // lack of memory is reported.
    m_hasFailed = m_hasFailed || (result < 0 && result != AVERROR_EOF);
    return result == AVERROR(ENOMEM) ? kOutOfMemory : kOk;
}

Status Decoder::receive(FramePtr& frame)
{
    frame = makeFrame();
    for (int failures = 0; failures < kMaxFailuresInARow; ++failures) {
        const int result = avcodec_receive_frame(m_context.get(), frame.get());
        if (result == AVERROR(EAGAIN))
            return kFalse;
        // Earlier failures make the stream invalid only if not a single frame came out of it.
        if (result == AVERROR_EOF)
            return m_hasFailed && !m_hasDecoded ? kInvalidFileFormat : kFalse;
        if (result == AVERROR(ENOMEM))
            return kOutOfMemory;
        if (result < 0) {
            m_hasFailed = true;
            continue;
        }

        m_hasDecoded = true;
        frame->pts = frame->best_effort_timestamp;
        if (m_context->codec_type != AVMEDIA_TYPE_VIDEO)
            return kOk;
        stampPicture(*frame);
        if (m_uprightTurn == 0)
            return kOk;
        FramePtr upright;
        const Status status = turnPicture(*frame, m_uprightTurn, m_turnScaler, upright);
        frame = std::move(upright);
        return status;
    }
    return kFalse;
}

/// Pictures leave in strictly rising order, whatever the file claims.
void Decoder::stampPicture(AVFrame& frame)
{
    // With a frame time of 40 ms and the last picture at 100 ms, a picture without a time gets 140
    // ms, and one that claims 90 ms gets 101 ms.
    if (frame.pts == AV_NOPTS_VALUE)
        frame.pts = m_lastTime ? *m_lastTime + m_frameTime : 0;
    else if (m_lastTime && frame.pts <= *m_lastTime)
        frame.pts = *m_lastTime + kMillisecond;
    m_lastTime = frame.pts;
    if (frame.pkt_duration <= 0)
        frame.pkt_duration = m_frameTime;
}

} // namespace mediafilters
