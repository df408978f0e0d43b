/*
 * Gives raw video samples one form, an AVFrame, and sends finished pictures on by reference or as
 * bytes. pictureOf takes the attached frame or wraps the sample's own bytes. deliverPicture goes
 * by whether the next pin accepts attachments, and outputBuffers makes the same choice, so buffers
 * are asked for only where bytes will be written.
 */
#include "mediafilters/filters/picturefilter.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace mediafilters {
namespace {

constexpr std::size_t kBufferCount = 2;

/// A frame over the sample's bytes, which keeps the sample from its allocator while it lives.
FramePtr borrowPixels(const SamplePtr& sample, const PictureFormat& format)
{
    const auto release = [](void* held, std::uint8_t*) { delete static_cast<SamplePtr*>(held); };
    std::uint8_t* pixels = sample->buffer().data();
    // A reference to the sample on the heap, which `release` deletes when the last reference to
    // the buffer goes. The unique_ptr owns it until the buffer exists and must then let go, or it
    // would be deleted twice.
    auto held = std::make_unique<SamplePtr>(sample);

    FramePtr frame = makeFrame();
    // Read-only, so that av_frame_make_writable copies the pixels instead of letting a filter
    // change the sample's.
    frame->buf[0] = notNull(
        av_buffer_create(pixels, sample->length, release, held.get(), AV_BUFFER_FLAG_READONLY));
    held.release();

    frame->format = format.pixels;
    frame->width = format.width;
    frame->height = format.height;
    av_image_fill_arrays(frame->data, frame->linesize, pixels, format.pixels, format.width,
                         format.height, 1);
    return frame;
}

} // namespace

FramePtr pictureOf(const SamplePtr& sample, const MediaType& type)
{
    FramePtr frame;
    // The clone shares the pixels but has its own pts, so setting the time below leaves the
    // sender's frame as it was.
    if (const auto* picture = attachmentOf<Picture>(*sample))
        frame.reset(notNull(av_frame_clone(picture->frame.get())));
    else if (const auto format = PictureFormat::of(type); sample->length >= format->byteSize())
        frame = borrowPixels(sample, *format);

    if (frame)
        frame->pts = sample->start.value_or(0);
    return frame;
}

PictureFilter::PictureFilter(const Guid& classId, std::vector<Guid> subtypes)
    : TransformFilter(classId)
    , m_subtypes(std::move(subtypes))
{}

std::vector<MediaType> PictureFilter::outputTypes() const
{
    VideoInfo info = inputType().videoInfo().value();
    // The sign is not passed on: an input height of -480 is offered as 480.
    info.height = std::abs(info.height);

    std::vector<MediaType> types;
    for (const Guid& subtype : m_subtypes) {
        // Every subtype but YUY2 is offered at 24 bits, so m_subtypes must hold no others. At 640
        // by 480 that makes 614400 bytes for YUY2 and 921600 for the rest.
        info.bitCount = subtype == subtypes::kYuy2 ? 16 : 24;
        info.imageSize =
            std::uint32_t(PictureFormat::of(MediaType::video(subtype, info)).value().byteSize());
        types.push_back(MediaType::video(subtype, info));
    }
    return types;
}

AllocatorProperties PictureFilter::outputBuffers() const
{
    if (output().connectedInput()->acceptsAttachments())
        return {};
    return {.count = kBufferCount, .size = outputType().sampleSize};
}

Status PictureFilter::deliverPicture(FramePtr frame, Time start, Time end, std::stop_token stop)
{
    const CBaseInputPin* next = output().connectedInput();
    if (!next)
        return kFalse;
    if (next->acceptsAttachments()) {
        auto picture = std::make_shared<Picture>();
        picture->frame = std::move(frame);
        return deliverAttachment(std::move(picture), start, end);
    }

    SamplePtr sample;
    Status status = output().GetDeliveryBuffer(sample, stop);
    if (status == kOk)
        status =
            m_scaler.convert(*frame, PictureFormat::of(outputType()).value(), sample->buffer());
    if (status != kOk)
        return status;
    sample->start = start;
    sample->stop = end;
    return output().Deliver(sample);
}

} // namespace mediafilters
