#pragma once

#include <cstdint>
#include <memory>

namespace platform {

/// One picture, top row first, in 32-bit pixels 0xffRRGGBB (the layout of QImage::Format_RGB32).
struct VideoFrame
{
    /// Never written to again, so a surface may keep it in place of a copy.
    std::shared_ptr<const std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    /// Width of a pixel over its height.
    double pixelAspect = 1.0;
    /// Position in the clip.
    std::int64_t timeMs = 0;
};

/// Where the media engine shows video. Its calls come from any thread and must not block.
/// The surface fits the picture into its own area, and must outlive the engine's use of it.
class IVideoSurface
{
public:
    virtual void present(const VideoFrame& frame) = 0;
    /// Playback is over: show no picture.
    virtual void clear() = 0;

protected:
    ~IVideoSurface() = default;
};

} // namespace platform
