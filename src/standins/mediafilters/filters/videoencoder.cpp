/*
 * Turns raw pictures into H.263 or H.264 packets in three steps, each on a thread of its own.
 * process() runs on the caller's thread, drops surplus frames and gives the others encoder times;
 * scale() converts size and pixel format; encode() codes and delivers. A null frame passes through
 * both queues to mark the end. startStreaming() fixes the format and the rate for the run, and the
 * first frame sets the origin that times are counted from.
 */
#include "mediafilters/filters/videoencoder.h"

#include "mediafilters/filters/properties.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <climits>
#include <cmath>

namespace mediafilters {
namespace {

using Settings = VideoEncoder::Settings;

// FrameRate and VOPRate write the same setting, so the later write counts.
constexpr Property<Settings> kProperties[] = {
    {"ScalingWidth", &Settings::width, 8192},       {"ScalingHeight", &Settings::height, 8192},
    {"BitRate", &Settings::bitRate, 1'000'000'000}, {"FrameRate", &Settings::frameRate, 1000},
    {"VOPRate", &Settings::frameRate, 1000},
};

constexpr std::size_t kQueuedFrames = 8;
constexpr double kDefaultFrameRate = 25;
constexpr double kMaxH263FrameRate = 30;
constexpr int kH263KeyFrameInterval = 75;
/// For frames that keep their times. The writer counts in the same unit.
constexpr AVRational kFineTimeBase = {1, 30000};
/// A frame this much of a period early still takes that period, as containers round their times.
constexpr double kEarlyFraction = 0.25;

struct Size
{
    int width;
    int height;
};

constexpr Size kH263Sizes[] = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};

Size nearestH263Size(Size wanted)
{
    // Compares the summed differences of both sides: 320x240 is 240 away from 176x144 but 80 from
    // 352x288, which wins. In a tie the earlier, smaller size is taken.
    return std::ranges::min(kH263Sizes, {}, [wanted](Size size) {
        return std::abs(size.width - wanted.width) + std::abs(size.height - wanted.height);
    });
}

int evenSide(int side)
{
    // 4:2:0 chroma has half the width and height, so sides must be even: 35 becomes 34, and 1
    // becomes 2 rather than 0.
    return std::max(side & ~1, 2);
}

/// The shape that pixels need in `format` for the picture to look as `source` does.
AVRational pixelAspect(const AVFrame& source, const PictureFormat& format)
{
    const AVRational own =
        source.sample_aspect_ratio.num > 0 ? source.sample_aspect_ratio : AVRational{1, 1};
    // Square pixels of 720x576 scaled to 352x288 become 45:44, which keeps the picture's 5:4
    // shape.
    return av_mul_q(own, {source.width * format.height, source.height * format.width});
}

} // namespace

VideoEncoder::VideoEncoder(const Guid& classId)
    : TransformFilter(classId)
    , m_encoding(*this, kQueuedFrames)
    , m_scaling(*this, kQueuedFrames)
{}

Status VideoEncoder::Write(std::string_view name, const PropertyValue& value)
{
    return writeProperty<Settings>(kProperties, m_settings, name, value);
}

bool VideoEncoder::accepts(const MediaType& type) const
{
    return PictureFormat::of(type).has_value();
}

std::vector<MediaType> VideoEncoder::outputTypes() const
{
    // Worked out afresh, since m_format is not set until streaming starts.
    const PictureFormat format = targetFormat();
    VideoInfo info;
    info.width = format.width;
    info.height = format.height;
    info.bitRate = std::uint32_t(m_settings.bitRate);

    return {codedAs(MediaType::video(isH263() ? subtypes::kH263 : subtypes::kH264, info),
                    isH263() ? AV_CODEC_ID_H263 : AV_CODEC_ID_H264)};
}

PictureFormat VideoEncoder::targetFormat() const
{
    const PictureFormat source = PictureFormat::of(inputType()).value();
    // Each side falls back by itself: a width of 640 alone makes 1280x720 into 640x720, and
    // pixelAspect() makes up for the squeeze.
    const Size wanted = {m_settings.width > 0 ? int(m_settings.width) : source.width,
                         m_settings.height > 0 ? int(m_settings.height) : source.height};
    const Size size =
        isH263() ? nearestH263Size(wanted) : Size{evenSide(wanted.width), evenSide(wanted.height)};
    return {AV_PIX_FMT_YUV420P, size.width, size.height};
}

void VideoEncoder::chooseFrameRate()
{
    const Time frameTime = inputType().videoInfo().value().averageTimePerFrame;
    const double sourceRate = frameTime > 0 ? double(kSecond) / double(frameTime) : 0;
    const double wanted = m_settings.frameRate;
    // A wanted rate above the source's is ignored, as frames are only dropped here, never
    // repeated. If the source's rate is unknown, the wanted one applies.
    const bool isReduced = wanted > 0 && (sourceRate == 0 || wanted < sourceRate + 0.01);

    double rate = isReduced ? wanted : sourceRate > 0 ? sourceRate : kDefaultFrameRate;
    if (isH263())
        rate = std::clamp(rate, 1.0, kMaxH263FrameRate);
    m_frameRate = av_d2q(rate, kFineTimeBase.den);
    // Frames keep their own times only if none are thinned out; H.263 always counts whole periods.
    m_keepsTimes = !isReduced && !isH263();
}

std::int64_t VideoEncoder::encoderTime(Time time) const
{
    const Time elapsed = time - *m_origin;
    if (m_keepsTimes)
        return av_rescale_q(elapsed, kGraphTimeBase, kFineTimeBase);
    // At 10 frames a second, a frame at 80 ms gives 0.8 + 0.25 and takes period 1, while one at 70
    // ms gives 0.95 and falls into period 0.
    const double periods = double(elapsed) / double(kSecond) * av_q2d(m_frameRate);
    return std::int64_t(std::floor(periods + kEarlyFraction));
}

Status VideoEncoder::startStreaming()
{
    m_format = targetFormat();
    chooseFrameRate();
    m_origin.reset();
    // Below any first time, so that the first frame, at 0, is not dropped.
    m_lastEncoderTime = -1;
    // Encoding starts first: a stage that is not running refuses items, which would end the
    // scaling thread at its first push.
    m_encoding.start(std::bind_front(&VideoEncoder::encode, this));
    m_scaling.start(std::bind_front(&VideoEncoder::scale, this));
    return kOk;
}

Status VideoEncoder::process(const SamplePtr& sample, std::stop_token stop)
{
    FramePtr frame = pictureOf(sample, inputType());
    if (!frame)
        return kInvalidMediaType;
    // Set before the first frame is queued, since encode() reads it on another thread.
    if (!m_origin)
        m_origin = frame->pts;

    frame->pts = encoderTime(frame->pts);
    // The first frame in a period takes it, and later ones are dropped before any work is spent on
    // scaling them. Encoder times therefore strictly increase.
    if (frame->pts <= m_lastEncoderTime)
        return kOk;
    m_lastEncoderTime = frame->pts;
    return m_scaling.push(std::move(frame), stop);
}

Status VideoEncoder::finish(std::stop_token stop)
{
    return m_scaling.push(nullptr, stop);
}

void VideoEncoder::stopStreaming()
{
    // Scaling feeds encoding, so it ends first; the encoder is closed once neither thread runs.
    m_scaling.stop();
    m_encoding.stop();
    m_encoder.close();
}

Status VideoEncoder::scale(const FramePtr& frame, std::stop_token stop)
{
    FramePtr scaled;
    // Without a frame, scaled stays null and carries the end on to the encoding stage.
    if (frame) {
        if (const Status status = m_scaler.convert(*frame, m_format, scaled); status != kOk)
            return status;
        scaled->pts = frame->pts;
        scaled->pict_type = AV_PICTURE_TYPE_NONE; // Or the source's key frames would be forced.
        scaled->sample_aspect_ratio = pixelAspect(*frame, m_format);
        // An RGB source's matrix does not describe the converted YUV picture, so it is not copied.
        if (frame->colorspace != AVCOL_SPC_RGB)
            scaled->colorspace = frame->colorspace;
    }
    return m_encoding.push(std::move(scaled), stop);
}

Status VideoEncoder::encode(const FramePtr& frame, std::stop_token)
{
    Status status = kOk;
    // Opening waits for the first frame, whose pixel shape and colour space configure() needs. If
    // the end comes without any frame, the encoder stays closed and only the end is delivered.
    if (frame && !m_encoder.isOpen()) {
        status = m_encoder.open(isH263() ? "h263" : "libx264", *m_origin,
                                [&](AVCodecContext& context) { configure(context, *frame); });
    }
    if (status == kOk && m_encoder.isOpen()) {
        status = m_encoder.encode(frame.get(), [this](std::shared_ptr<const CodedPacket> coded) {
            // One period in graph units, such as 40 ms at 25 frames a second, even when frames
            // keep their own times.
            coded->packet->duration = av_rescale_q(1, av_inv_q(m_frameRate), kGraphTimeBase);
            return deliverPacket(std::move(coded));
        });
    }
    return status == kOk && !frame ? output().DeliverEndOfStream() : status;
}

void VideoEncoder::configure(AVCodecContext& context, const AVFrame& first) const
{
    context.pix_fmt = m_format.pixels;
    context.width = m_format.width;
    context.height = m_format.height;
    context.framerate = m_frameRate;
    // Must match the unit of encoderTime(): fine ticks for kept times, otherwise one frame period.
    context.time_base = m_keepsTimes ? kFineTimeBase : av_inv_q(m_frameRate);
    context.bit_rate = std::int64_t(m_settings.bitRate);

    if (isH263()) {
        context.gop_size = kH263KeyFrameInterval;
        context.bit_rate_tolerance = int(context.bit_rate);
        return;
    }
    // An average alone lets a busy picture run far over the rate, most of all in a short clip:
    // a buffer of one second's bits keeps every stretch of the stream near it.
    context.rc_max_rate = context.bit_rate;
    context.rc_buffer_size = int(std::min<std::int64_t>(context.bit_rate, INT_MAX));
    // Zero lets FFmpeg choose the number of threads.
    context.thread_count = 0;
    context.sample_aspect_ratio = first.sample_aspect_ratio;
    context.colorspace = first.colorspace;
    av_opt_set(context.priv_data, "preset", "veryfast", 0);
    // Baseline has no B-frames, so packets come out in the order of their frames.
    av_opt_set(context.priv_data, "profile", "baseline", 0);
}

} // namespace mediafilters
