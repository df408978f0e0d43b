#include "mediafilters/av/scaler.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <thread>

namespace mediafilters {
namespace {

/// For smaller pictures, handing out slices costs more than it saves.
constexpr int kPixelsPerThread = 640 * 480;
constexpr int kMaxThreads = 4;

int threadsFor(const PictureFormat& format)
{
    const int cores = int(std::thread::hardware_concurrency());
    const int useful = std::min(format.width * format.height / kPixelsPerThread, cores / 2);
    return std::clamp(useful, 1, kMaxThreads);
}

bool isRgb(AVPixelFormat pixels)
{
    return av_pix_fmt_desc_get(pixels)->flags & AV_PIX_FMT_FLAG_RGB;
}

void useColoursOf(const AVFrame& frame, SwsContext* context)
{
    constexpr int kUnchanged = 1 << 16;
    const int* matrix =
        sws_getCoefficients(frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    const bool fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    sws_setColorspaceDetails(context, matrix, fullRange, matrix, 1, 0, kUnchanged, kUnchanged);
}

} // namespace

std::optional<PictureFormat> PictureFormat::of(const MediaType& type)
{
    const auto info = type.videoInfo();
    if (type.majorType != majortypes::kVideo || !info || info->width <= 0 || info->height == 0)
        return std::nullopt;
    if (type.subtype != subtypes::kYuy2 && type.subtype != subtypes::kRgb24)
        return std::nullopt;
    const auto pixels = type.subtype == subtypes::kYuy2 ? AV_PIX_FMT_YUYV422 : AV_PIX_FMT_BGR24;
    return PictureFormat{pixels, info->width, std::abs(info->height)};
}

PictureFormat PictureFormat::of(const AVFrame& frame)
{
    return {AVPixelFormat(frame.format), frame.width, frame.height};
}

std::size_t PictureFormat::byteSize() const
{
    return std::size_t(std::max(av_image_get_buffer_size(pixels, width, height, 1), 0));
}

void Scaler::FreeContext::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

Status Scaler::convert(const AVFrame& input, const PictureFormat& format, FramePtr& output)
{
    output = makeFrame();
    if (PictureFormat::of(input) == format)
        return statusOf(av_frame_ref(output.get(), &input));

    if (const Status status = prepare(input, format); status != kOk)
        return status;
    output->format = format.pixels;
    output->width = format.width;
    output->height = format.height;
    return statusOf(sws_scale_frame(m_context.get(), output.get(), &input));
}

Status Scaler::convert(const AVFrame& input, const PictureFormat& format,
                       std::span<std::uint8_t> output)
{
    // The scaler writes past the end of a row, so it never gets unpadded memory itself.
    FramePtr padded;
    if (const Status status = convert(input, format, padded); status != kOk)
        return status;
    return statusOf(av_image_copy_to_buffer(output.data(), int(output.size()), padded->data,
                                            padded->linesize, format.pixels, format.width,
                                            format.height, 1));
}

Status Scaler::prepare(const AVFrame& input, const PictureFormat& format)
{
    if (m_context && m_from == PictureFormat::of(input) && m_to == format)
        return kOk;
    m_from = PictureFormat::of(input);
    m_to = format;
    m_context.reset(notNull(sws_alloc_context()));

    const std::pair<const char*, int> options[] = {
        {"srcw", m_from.width},
        {"srch", m_from.height},
        {"src_format", m_from.pixels},
        {"src_range", input.color_range == AVCOL_RANGE_JPEG},
        {"dstw", m_to.width},
        {"dsth", m_to.height},
        {"dst_format", m_to.pixels},
        {"sws_flags", SWS_BICUBIC},
        {"threads", threadsFor(m_from)},
    };
    for (const auto& [name, value] : options)
        av_opt_set_int(m_context.get(), name, value, 0);

    const int result = sws_init_context(m_context.get(), nullptr, nullptr);
    if (result < 0)
        m_context.reset();
    else if (isRgb(m_to.pixels) && !isRgb(m_from.pixels))
        useColoursOf(input, m_context.get());
    return statusOf(result);
}

} // namespace mediafilters
