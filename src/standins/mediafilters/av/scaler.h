#pragma once

#include "mediafilters/av/handles.h"

#include <span>

struct SwsContext;

namespace mediafilters {

struct PictureFormat
{
    AVPixelFormat pixels = AV_PIX_FMT_NONE;
    int width = 0;
    int height = 0;

    /// Nothing unless `type` is YUY2 or RGB24 with a size.
    static std::optional<PictureFormat> of(const MediaType& type);
    static PictureFormat of(const AVFrame& frame);

    /// With unpadded rows.
    std::size_t byteSize() const;

    bool operator==(const PictureFormat&) const = default;
};

/// Brings pictures into another layout and size, also when the input changes on the way.
class Scaler
{
public:
    /// `output` shares the input's pixels when nothing has to change.
    Status convert(const AVFrame& input, const PictureFormat& format, FramePtr& output);

    /// Writes unpadded rows, the top one first.
    Status convert(const AVFrame& input, const PictureFormat& format,
                   std::span<std::uint8_t> output);

private:
    struct FreeContext
    {
        void operator()(SwsContext* context) const;
    };

    Status prepare(const AVFrame& input, const PictureFormat& format);

    PictureFormat m_from;
    PictureFormat m_to;
    std::unique_ptr<SwsContext, FreeContext> m_context;
};

} // namespace mediafilters
