#include "tamlin/builtin/videoroutine.h"

#include "tamlin/dsp/image/videoproc.h"

#include <memory>

namespace tamlin {
namespace {

using pixels::Input;
using pixels::Output;
using pixels::RgbLayout;

constexpr FourCC I420 = TAMLIN_FOURCC_I420;
constexpr FourCC YV12 = TAMLIN_FOURCC_YV12;
constexpr FourCC RGB24 = TAMLIN_FOURCC_RGB24;
constexpr FourCC XRGB = TAMLIN_FOURCC_XRGB;

struct DirectConversion
{
    FourCC from;
    FourCC to;
    void (*convert)(Input, Output, pixels::Size);
};

constexpr DirectConversion kDirectConversions[] = {
    {RGB24, XRGB, pixels::rgb24ToXrgb},
    {TAMLIN_FOURCC_RGBA, XRGB, pixels::rgbaToXrgb},
    {TAMLIN_FOURCC_BGRA, XRGB, pixels::bgraToXrgb},
    {I420, YV12, pixels::swapChromaPlanes},
    {YV12, I420, pixels::swapChromaPlanes},
    {TAMLIN_FOURCC_UYVY, I420, pixels::uyvyToI420},
};

constexpr std::pair<FourCC, RgbLayout> kRgbLayouts[] = {
    {XRGB, RgbLayout::Xrgb},
    {RGB24, RgbLayout::Rgb24},
    {TAMLIN_FOURCC_RGB565, RgbLayout::Rgb565},
    {TAMLIN_FOURCC_BGR565, RgbLayout::Bgr565},
};

bool isPlanar(FourCC format)
{
    return format == I420 || format == YV12 || format == TAMLIN_FOURCC_IYUV;
}

/// Of the first plane.
int bitsPerPixel(const VideoDescription& video)
{
    switch (video.format) {
    case XRGB:
    case TAMLIN_FOURCC_RGBA:
    case TAMLIN_FOURCC_BGRA:
        return 32;
    case RGB24:
        return 24;
    case TAMLIN_FOURCC_RGB565:
    case TAMLIN_FOURCC_BGR565:
    case TAMLIN_FOURCC_UYVY:
        return 16;
    default:
        return isPlanar(video.format) ? 8 : std::max(0, video.bitsPerPixel);
    }
}

VideoRoutine::Layout layoutOf(const VideoDescription& video)
{
    return {std::size_t(video.width) * bitsPerPixel(video) / 8, std::size_t(video.height),
            isPlanar(video.format)};
}

void useVideoProc(VideoRoutine& routine, const VideoDescription& in, const VideoDescription& out)
{
    const bool isRgb = in.format == RGB24;
    routine.input.isTight = !isRgb;
    routine.output.isTight = true;
    routine.convert = [processor = std::make_shared<CVideoProc>(in.width, in.height, out.width,
                                                                out.height, isRgb),
                       isRgb, in, out](Input from, Output to) {
        const ByteImage source(in.width, in.height, const_cast<std::uint8_t*>(from.data),
                               int(from.pitch) - 3 * in.width,
                               isRgb ? ImageType::Interleaved : ImageType::Planar);
        ByteImage destination(out.width, out.height, to.data, 0, ImageType::Planar);
        processor->convert(source, destination);
    };
}

void useCopy(VideoRoutine& routine, pixels::Size size)
{
    routine.convert = [size, layout = routine.input](Input from, Output to) {
        if (layout.isPlanar)
            pixels::copyPlanes(from, to, size);
        else
            pixels::copyRows(from, to, layout.rowBytes, layout.height);
    };
}

void chooseAtSameSize(VideoRoutine& routine, const VideoDescription& in,
                      const VideoDescription& out)
{
    const pixels::Size size{std::size_t(in.width), std::size_t(in.height)};
    for (const DirectConversion& direct : kDirectConversions) {
        if (direct.from == in.format && direct.to == out.format)
            routine.convert =
                std::bind(direct.convert, std::placeholders::_1, std::placeholders::_2, size);
    }
    for (const auto& [format, layout] : kRgbLayouts) {
        if (format != out.format || (in.format != I420 && in.format != YV12))
            continue;
        const auto order =
            in.format == I420 ? pixels::ChromaOrder::UFirst : pixels::ChromaOrder::VFirst;
        routine.input.isTight = true;
        routine.convert = [order, rgb = layout, size](Input from, Output to) {
            pixels::planarToRgb(from, order, to, rgb, size);
        };
    }

    if (in.format == RGB24 && out.format == I420) {
        useVideoProc(routine, in, out);
    } else if (in.format == out.format && routine.input.rowBytes != 0) {
        useCopy(routine, size);
        routine.isPlainCopy = in.format != I420 || in.pitch == out.pitch;
    }
}

} // namespace

std::size_t VideoRoutine::Layout::pitchFor(std::int64_t reportedPitch) const
{
    return isTight ? rowBytes : std::size_t(std::max(reportedPitch, std::int64_t(rowBytes)));
}

std::size_t VideoRoutine::Layout::sizeFor(std::size_t pitch) const
{
    return isPlanar ? pixels::planarSize(pitch, height) : pitch * (height - 1) + rowBytes;
}

std::optional<VideoRoutine> VideoRoutine::choose(const VideoDescription& in,
                                                 const VideoDescription& out)
{
    if (out.width <= 0 || out.height <= 0 || in.width < out.width || in.height < out.height)
        return std::nullopt;

    VideoRoutine routine{layoutOf(in), layoutOf(out)};
    if (in.width == out.width && in.height == out.height)
        chooseAtSameSize(routine, in, out);
    else if (out.format == I420 && (in.format == RGB24 || in.format == I420))
        useVideoProc(routine, in, out);

    if (!routine.convert)
        return std::nullopt;
    return routine;
}

} // namespace tamlin
