#include "mediafilters/av/rotation.h"

#include "mediafilters/av/scaler.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mediafilters {
namespace {

constexpr int kFullTurn = 360;
constexpr int kQuarterTurn = 90;
constexpr int kDisplayMatrixSize = 9 * sizeof(std::int32_t);
/// Elements turned at a time across and down.
constexpr int kSquareSide = 32;
/// What a picture is brought into when its own layout cannot be turned as it stands.
constexpr AVPixelFormat kTurnableLayout = AV_PIX_FMT_YUV420P;

/// One plane of a picture, of width × height elements, each as wide as the plane's pixel step.
struct Plane
{
    std::uint8_t* data;
    int lineSize;
    int width;
    int height;
};

/// Where the element that lands at (x, y) of the turned plane comes from, and how far the next
/// one along the turned row lies from it, in bytes.
struct SourceWalk
{
    const std::uint8_t* start;
    std::ptrdiff_t step;
};

SourceWalk walkFor(const Plane& from, int degrees, int x, int y, std::ptrdiff_t size)
{
    const auto address = [&](int column, int row) {
        return from.data + std::ptrdiff_t(row) * from.lineSize + column * size;
    };
    if (degrees == kQuarterTurn)
        return {address(y, from.height - 1 - x), -std::ptrdiff_t(from.lineSize)};
    if (degrees == 2 * kQuarterTurn)
        return {address(from.width - 1 - x, from.height - 1 - y), -size};
    return {address(from.width - 1 - y, x), std::ptrdiff_t(from.lineSize)};
}

/// Copies `from` into `to`, turned; `to` has the turned plane's size. Each element of `Size`
/// bytes is copied in one move, a square of them at a time, so that the rows that a quarter turn
/// reads across stay in the cache.
template<std::size_t Size>
void turnPlane(const Plane& from, const Plane& to, int degrees)
{
    for (int top = 0; top < to.height; top += kSquareSide) {
        for (int left = 0; left < to.width; left += kSquareSide) {
            const int bottom = std::min(top + kSquareSide, to.height);
            const int right = std::min(left + kSquareSide, to.width);
            for (int y = top; y < bottom; ++y) {
                const auto [start, step] = walkFor(from, degrees, left, y, Size);
                const std::uint8_t* source = start;
                std::uint8_t* target = to.data + std::ptrdiff_t(y) * to.lineSize + left * Size;
                for (int x = left; x < right; ++x, source += step, target += Size)
                    std::memcpy(target, source, Size);
            }
        }
    }
}

using PlaneTurner = void (*)(const Plane&, const Plane&, int);

PlaneTurner turnerFor(int elementSize)
{
    switch (elementSize) {
    case 1:
        return turnPlane<1>;
    case 2:
        return turnPlane<2>;
    case 3:
        return turnPlane<3>;
    case 4:
        return turnPlane<4>;
    case 6:
        return turnPlane<6>;
    case 8:
        return turnPlane<8>;
    default:
        return nullptr;
    }
}

/// Whether each plane of the layout is a grid of whole elements that can be moved one by one:
/// not for bit fields or shared chroma in one plane, nor for a turn by a quarter when the
/// chroma is thinned in one direction only.
bool isTurnable(AVPixelFormat layout, int degrees)
{
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(layout);
    constexpr auto kUnsuitable =
        AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL;
    if (!description || description->flags & kUnsuitable)
        return false;
    const bool thinned = description->log2_chroma_w || description->log2_chroma_h;
    if (thinned && !(description->flags & AV_PIX_FMT_FLAG_PLANAR))
        return false;
    if (swapsSides(degrees) && description->log2_chroma_w != description->log2_chroma_h)
        return false;

    int steps[4] = {};
    av_image_fill_max_pixsteps(steps, nullptr, description);
    for (int plane = 0; plane < av_pix_fmt_count_planes(layout); ++plane) {
        if (!turnerFor(steps[plane]))
            return false;
    }
    return true;
}

Plane planeOf(const AVFrame& frame, int index, bool isChroma)
{
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    const int widthShift = isChroma ? description->log2_chroma_w : 0;
    const int heightShift = isChroma ? description->log2_chroma_h : 0;
    return {frame.data[index], frame.linesize[index], AV_CEIL_RSHIFT(frame.width, widthShift),
            AV_CEIL_RSHIFT(frame.height, heightShift)};
}

Status turnTurnable(const AVFrame& picture, int degrees, FramePtr& turned)
{
    turned = makeFrame();
    turned->format = picture.format;
    turned->width = swapsSides(degrees) ? picture.height : picture.width;
    turned->height = swapsSides(degrees) ? picture.width : picture.height;
    if (const int result = av_frame_get_buffer(turned.get(), 0); result < 0)
        return statusOf(result);
    if (const int result = av_frame_copy_props(turned.get(), &picture); result < 0)
        return statusOf(result);
    if (swapsSides(degrees) && picture.sample_aspect_ratio.num > 0)
        turned->sample_aspect_ratio = av_inv_q(picture.sample_aspect_ratio);

    const auto layout = AVPixelFormat(picture.format);
    int steps[4] = {};
    av_image_fill_max_pixsteps(steps, nullptr, av_pix_fmt_desc_get(layout));
    for (int index = 0; index < av_pix_fmt_count_planes(layout); ++index) {
        const bool isChroma = index == 1 || index == 2;
        turnerFor(steps[index])(planeOf(picture, index, isChroma),
                                planeOf(*turned, index, isChroma), degrees);
    }
    return kOk;
}

} // namespace

int uprightTurnOf(const AVStream& stream)
{
    std::size_t size = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < kDisplayMatrixSize)
        return 0;
    // The matrix gives the angle counter-clockwise.
    const double angle = -av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    if (std::isnan(angle))
        return 0;
    const long rounded = std::lround(angle);
    if (rounded % kQuarterTurn != 0)
        return 0;
    return int((rounded % kFullTurn + kFullTurn) % kFullTurn);
}

Status turnPicture(const AVFrame& picture, int degrees, Scaler& scaler, FramePtr& turned)
{
    if (isTurnable(AVPixelFormat(picture.format), degrees))
        return turnTurnable(picture, degrees, turned);

    FramePtr converted;
    const PictureFormat layout = {kTurnableLayout, picture.width, picture.height};
    if (const Status status = scaler.convert(picture, layout, converted); status != kOk)
        return status;
    if (const int result = av_frame_copy_props(converted.get(), &picture); result < 0)
        return statusOf(result);
    return turnTurnable(*converted, degrees, turned);
}

} // namespace mediafilters
