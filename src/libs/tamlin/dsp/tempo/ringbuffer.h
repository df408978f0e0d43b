#pragma once

#include "tamlin/dsp/tempo/tempogrid.h"

#include <algorithm>
#include <deque>
#include <span>
#include <vector>

namespace tonewell {

/// Cuts the signals of several channels into successive frames.
class RingBuffer
{
public:
    explicit RingBuffer(std::size_t channels)
        : m_channels(channels)
    {}

    void append(int channel, std::span<const float> samples)
    {
        m_channels[channel].insert(m_channels[channel].end(), samples.begin(), samples.end());
    }

    bool holdsFrame() const
    {
        return std::ranges::all_of(
            m_channels, [](const auto& stored) { return stored.size() >= kFrameLength; });
    }

    /// Removes the channel's oldest frame, which must be there.
    AccentFrame takeFrame(int channel)
    {
        std::deque<float>& stored = m_channels[channel];
        AccentFrame frame;
        std::copy_n(stored.begin(), kFrameLength, frame.begin());
        stored.erase(stored.begin(), stored.begin() + kFrameLength);
        return frame;
    }

private:
    std::vector<std::deque<float>> m_channels;
};

} // namespace tonewell
