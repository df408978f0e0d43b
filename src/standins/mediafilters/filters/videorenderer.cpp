/*
 * Turns decoded pictures into 32-bit RGB frames and passes them to a surface when they are due.
 * For each sample, render drops a picture that is too late, converts the others, waits for their
 * time, presents them and notes when that happened. The noted time is empty after startStreaming,
 * which lets the first picture skip both the lateness test and the wait. The surface pointer is
 * shared by put_Owner and present, so both take the mutex.
 */
#include "mediafilters/filters/videorenderer.h"

#include "mediafilters/filters/picturefilter.h"
#include "platform/videosurface.h"

namespace mediafilters {
namespace {

/// A picture later than this is left out, so that the pictures catch up with the sound.
constexpr Time kToleratedLateness = 40 * kMillisecond;
/// A machine that never catches up still shows a picture this often.
constexpr Time kLongestStandstill = 200 * kMillisecond;

platform::VideoFrame surfaceFrame(std::shared_ptr<AVFrame> rgb, AVRational aspect, Time time)
{
    platform::VideoFrame frame;
    frame.pixels = {rgb, rgb->data[0]};
    frame.width = rgb->width;
    frame.height = rgb->height;
    frame.bytesPerLine = rgb->linesize[0];
    // An unknown aspect comes as 0/1, which would give a pixel no width, so it counts as square.
    frame.pixelAspect = aspect.num > 0 && aspect.den > 0 ? av_q2d(aspect) : 1.0;
    frame.timeMs = time / kMillisecond;
    return frame;
}

} // namespace

VideoRenderer::VideoRenderer(const Guid& classId)
    : Renderer(classId)
{}

void VideoRenderer::put_Owner(platform::IVideoSurface* surface)
{
    const std::lock_guard lock(m_surfaceMutex);
    // Setting the same surface again keeps its picture; another surface or null clears the old one
    // first.
    if (m_surface && m_surface != surface)
        m_surface->clear();
    m_surface = surface;
}

bool VideoRenderer::accepts(const MediaType& type) const
{
    return PictureFormat::of(type).has_value();
}

Status VideoRenderer::startStreaming()
{
    m_lastShownAt.reset();
    return Renderer::startStreaming();
}

Status VideoRenderer::render(const SamplePtr& sample, std::stop_token stop)
{
    const FramePtr picture = pictureOf(sample, inputType());
    if (!picture)
        return kInvalidMediaType;
    if (isTooLate(picture->pts))
        return kOk;

    FramePtr rgb;
    const PictureFormat format = {AV_PIX_FMT_RGB32, picture->width, picture->height};
    if (const Status status = m_scaler.convert(*picture, format, rgb); status != kOk)
        return status;
    // Waiting comes after the conversion, so the time spent converting does not delay the picture.
    // If the wait is broken off, nothing is presented.
    if (m_lastShownAt && !waitUntil(picture->pts, stop))
        return kFalse;

    const Time position = input().segmentStart() + picture->pts;
    present(surfaceFrame(std::move(rgb), picture->sample_aspect_ratio, position));
    m_lastShownAt = now();
    markReady();
    return kOk;
}

Time VideoRenderer::now() const
{
    const ReferenceClock* clock = GetSyncSource();
    // Without a clock the time stays 0, so pictures with a start of 0 or more never count as late.
    return clock ? clock->GetTime() : 0;
}

bool VideoRenderer::isTooLate(Time start) const
{
    const Time time = now();
    // A picture due at 1000 ms is 50 ms late at 1050 ms. It is dropped if the last one was shown
    // at 900 ms, but shown if that was at 840 ms, 210 ms ago.
    return m_lastShownAt && time - start > kToleratedLateness
           && time - *m_lastShownAt < kLongestStandstill;
}

void VideoRenderer::present(const platform::VideoFrame& frame)
{
    const std::lock_guard lock(m_surfaceMutex);
    if (m_surface)
        m_surface->present(frame);
}

} // namespace mediafilters
