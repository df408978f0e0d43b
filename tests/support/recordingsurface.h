/*
 * Records the time, the size and two sampled pixels of each presented frame under a mutex, so that
 * a test can read copies of the records while another thread presents.
 */
#pragma once

#include "platform/videosurface.h"

#include <mutex>
#include <vector>

namespace support {

/// Keeps a few facts about every frame that it is shown.
class RecordingSurface : public platform::IVideoSurface
{
public:
    struct Frame
    {
        std::int64_t timeMs;
        int width;
        int height;
        std::uint32_t topPixel;
        std::uint32_t bottomPixel;
    };

    virtual ~RecordingSurface() = default;

    void present(const platform::VideoFrame& frame) override
    {
        // Steps by bytesPerLine, since a row may take more bytes than its pixels do; a pixel is
        // read as four bytes.
        const auto pixelInRow = [&](int row) {
            const std::uint8_t* line = frame.pixels.get() + row * frame.bytesPerLine;
            return reinterpret_cast<const std::uint32_t*>(line)[frame.width / 2];
        };
        const std::lock_guard lock(m_mutex);
        // Both rows lie two in from their edge: 2 and 477 for a height of 480. A frame needs at
        // least three rows, or these reads leave its pixels.
        m_frames.push_back(
            {frame.timeMs, frame.width, frame.height, pixelInRow(2), pixelInRow(frame.height - 3)});
    }

    // The records outlive a clear, so frames shown before it still count.
    void clear() override {}

    std::vector<Frame> frames() const
    {
        const std::lock_guard lock(m_mutex);
        return m_frames;
    }

    /// -1 before the first frame.
    std::int64_t lastTime() const
    {
        const std::lock_guard lock(m_mutex);
        return m_frames.empty() ? -1 : m_frames.back().timeMs;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Frame> m_frames;
};

} // namespace support
