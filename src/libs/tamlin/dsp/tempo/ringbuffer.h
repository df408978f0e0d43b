/*
 * Queues float samples separately for each channel and hands them out as double frames of
 * kFrameLength samples that do not overlap. Callers append blocks of whatever size, wait until
 * holdsFrame() is true, and then take one frame from each channel. Taking a frame advances that
 * channel alone, so skipping a channel would put it out of step with the others.
 */
#pragma once

#include "tamlin/dsp/tempo/audiostream.h"
#include "tamlin/dsp/tempo/tempogrid.h"

#include <algorithm>
#include <deque>
#include <span>
#include <vector>

namespace tonewell {

/// Cuts the signals of several channels into successive frames.
class RingBuffer final : public trellis::IAudioStream
{
public:
    explicit RingBuffer(std::size_t channels, int delay = 0)
        : m_channels(channels)
    {
        // A delay is reported and otherwise has no effect; the queues start empty.
        if (delay != 0)
            trellis::warning("tonewell.RingBuffer", "Delay ignored\n");
    }

    int inputCount() const override { return int(m_channels.size()); }
    int outputCount() const override { return int(m_channels.size()); }
    trellis::SampleFormat inputFormat() const override { return trellis::SampleFormat::Any; }
    trellis::SampleFormat outputFormat() const override { return trellis::SampleFormat::Any; }
    double sampleRate() const override { return m_sampleRate; }

    void setSampleRate(trellis::Error& error, double rate) override
    {
        // The rate is just recorded: samples already queued are neither converted nor dropped. A
        // rate that is not positive leaves the old one in place.
        if (error.require(rate > 0, trellis::Error::InputDomainError))
            m_sampleRate = rate;
    }

    void append(int channel, std::span<const float> samples)
    {
        m_channels[channel].insert(m_channels[channel].end(), samples.begin(), samples.end());
    }

    bool holdsFrame() const
    {
        // The channel that has received the least decides, so uneven appends are fine.
        return std::ranges::all_of(
            m_channels, [](const auto& stored) { return stored.size() >= kFrameLength; });
    }

    /// Removes the channel's oldest frame, which must be there.
    AccentFrame takeFrame(int channel)
    {
        std::deque<float>& stored = m_channels[channel];
        AccentFrame frame;
        // There is no size check here, so holdsFrame() has to be true beforehand.
        std::copy_n(stored.begin(), kFrameLength, frame.begin());
        stored.erase(stored.begin(), stored.begin() + kFrameLength);
        return frame;
    }

private:
    std::vector<std::deque<float>> m_channels;
    double m_sampleRate = kAccentRate;
};

} // namespace tonewell
